// How long starting an effect holds the main thread (the goal: well under 2 ms per call, also
// for a sound that is not decoded yet), and how long the worker takes to decode a 3 s effect.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "eng/audio/AudioEngine.h"
#include "eng/core/Files.h"
#include "eng/core/MainThread.h"
#include "support/OggWriter.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

const std::string& assetRoot() {
    static std::string root = [] {
        char tmpl[] = "/tmp/kelvara-audio-bench-XXXXXX";
        std::string dir = mkdtemp(tmpl);
        std::filesystem::create_directories(dir + "/sfx");
        support::writeToneOgg(dir + "/sfx/voice3s.ogg", 3.0, 44100, 2);
        support::writeToneOgg(dir + "/sfx/touch.ogg", 0.3, 44100, 2);
        return dir;
    }();
    return root;
}

// arg 0: silent backend, 1: the device (SDL's dummy driver unless SDL_AUDIODRIVER says otherwise).
void start(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Files::setAssetRoots({assetRoot()});
    bool device = AudioEngine::instance().init(state.range(0) == 0);
    state.SetLabel(device ? "device" : "silent");
}

void finish(benchmark::State& state, double maxSeconds) {
    state.counters["max_us"] = maxSeconds * 1e6;
    AudioEngine::instance().shutdown();
}

// playEffect of a decoded sound, then stopEffect; the time of playEffect alone is measured.
void BM_StartCachedEffect(benchmark::State& state) {
    start(state);
    auto& audio = AudioEngine::instance();
    audio.preloadEffect("sfx/touch.ogg");
    audio.waitForWorker();
    double worst = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        unsigned id = audio.playEffect("sfx/touch.ogg");
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        worst = std::max(worst, s);
        audio.stopEffect(id);
    }
    finish(state, worst);
}
BENCHMARK(BM_StartCachedEffect)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// playEffect of a sound that is not decoded: the call only queues the decode.
void BM_StartUndecodedEffect(benchmark::State& state) {
    start(state);
    auto& audio = AudioEngine::instance();
    double worst = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        unsigned id = audio.playEffect("sfx/voice3s.ogg");
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        worst = std::max(worst, s);
        audio.stopEffect(id);
        audio.waitForWorker();
        audio.unloadEffect("sfx/voice3s.ogg");
    }
    finish(state, worst);
}
BENCHMARK(BM_StartUndecodedEffect)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The first frame after a decode lands: the main thread applies it and starts the waiting effect.
void BM_ApplyDecodedEffect(benchmark::State& state) {
    start(state);
    auto& audio = AudioEngine::instance();
    double worst = 0;
    for (auto _ : state) {
        unsigned id = audio.playEffect("sfx/voice3s.ogg");
        // Wait for the worker without applying: waitForWorker would apply the result itself.
        while (!audio.isCached("sfx/voice3s.ogg")) {
            auto t0 = Clock::now();
            main_thread::drain();
            double s = std::chrono::duration<double>(Clock::now() - t0).count();
            if (audio.isCached("sfx/voice3s.ogg")) {
                state.SetIterationTime(s);
                worst = std::max(worst, s);
            }
        }
        audio.stopEffect(id);
        audio.unloadEffect("sfx/voice3s.ogg");
    }
    finish(state, worst);
}
BENCHMARK(BM_ApplyDecodedEffect)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Decoding a 3 s effect on the worker (off the main thread): request to cached.
void BM_DecodeOnWorker(benchmark::State& state) {
    start(state);
    auto& audio = AudioEngine::instance();
    for (auto _ : state) {
        audio.preloadEffect("sfx/voice3s.ogg");
        audio.waitForWorker();
        audio.unloadEffect("sfx/voice3s.ogg");
    }
    finish(state, 0);
}
BENCHMARK(BM_DecodeOnWorker)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

// Starting a background track (opened on the main thread; the mixer streams it).
void BM_StartMusic(benchmark::State& state) {
    start(state);
    auto& audio = AudioEngine::instance();
    for (auto _ : state) audio.playBackgroundMusic("sfx/voice3s.ogg", true);
    audio.stopBackgroundMusic();
    finish(state, 0);
}
BENCHMARK(BM_StartMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
