// A downloaded 1024 x 1024 picture (the largest a house ad may send) on its way to a screen.
// Decoding: ours (libpng's simplified reader into straight RGBA) against the plainest path of a
// hand-written SDL program (IMG_Load, then the surface converted to RGBA). The main thread's
// share: a sprite of the file as screens made it before (decoded where it is asked for), against
// PictureDecoder::frame (the header read, the decoding handed to its thread). "ratio" is ours/raw.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "eng/core/MainThread.h"
#include "eng/render/Png.h"
#include "eng/sprite/PictureDecoder.h"
#include "eng/sprite/Sprite.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 1024;
constexpr PictureLimits kLimits{1024 * 1024, kSide, kSide};

// A picture that compresses like an icon's artwork: smooth gradients with some noise.
const std::string& picturePath() {
    static const std::string path = [] {
        Image img = Image::blank(kSide, kSide);
        std::mt19937 rng(7);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                img.set(x, y,
                        {uint8_t(x / 4), uint8_t(y / 4), uint8_t((x + y) / 8 + rng() % 8),
                         uint8_t(255 - (rng() % 4))});
        const std::string p = (std::filesystem::temp_directory_path() /
                               ("kelvara-bench-" + std::to_string(::getpid()) + ".png"))
                                  .string();
        savePng(img, p);
        return p;
    }();
    return path;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double rawDecode(const std::string& path) {
    const auto t0 = Clock::now();
    SDL_Surface* s = IMG_Load(path.c_str());
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    benchmark::DoNotOptimize(rgba);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return ms(Clock::now() - t0);
}

void BM_DecodePicture(benchmark::State& state) {
    const std::string& path = picturePath();
    IMG_Init(IMG_INIT_PNG);
    double ours = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto image = loadPngFile(path);
        benchmark::DoNotOptimize(image);
        ours += ms(Clock::now() - t0);
        raw += rawDecode(path);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n;
    state.counters["raw_ms"] = raw / n;
    state.counters["ratio"] = ours / raw;
}

// The main thread's work when a screen asks for a freshly downloaded picture.
void BM_MainThreadShareOfADownloadedPicture(benchmark::State& state) {
    const std::string& path = picturePath();
    double before = 0, now = 0;
    for (auto _ : state) {
        // A new version of the file each time, as a download leaves it: nothing is kept.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
        PictureDecoder::clearForTests();
        auto t0 = Clock::now();
        auto sprite = Sprite::create(path);
        before += ms(Clock::now() - t0);
        benchmark::DoNotOptimize(sprite);
        t0 = Clock::now();
        auto frame = PictureDecoder::frame(path, kLimits);
        now += ms(Clock::now() - t0);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        PictureDecoder::waitIdle();
        main_thread::drain();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["decoded_here_ms"] = before / n;
    state.counters["handed_over_ms"] = now / n;
    state.counters["ratio"] = now / before;
}

}  // namespace

BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainThreadShareOfADownloadedPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(picturePath());
    return 0;
}
