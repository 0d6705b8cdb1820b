// One screen drawn through our node tree against the same screen drawn the way a careful
// hand-written SDL program would: the opaque background copied without blending, the sprites'
// atlas blended, whole-pixel rectangles for upright copies, nearest filtering for unscaled ones
// and linear filtering only for scaled or rotated ones. Reports ours/raw per frame as "ratio", the CPU time
// spent issuing the draws as "submit_ratio", and on the software renderer how many pixels of the
// two frames differ ("differing_px", 0 when they are byte for byte the same).
// Cases: the background alone, 200 and 1000 sprites (some scaled), 200 rotated sprites.
// Targets: the offscreen software renderer, and a real window when a display is there (run under
// `xvfb-run -a` for OpenGL on a virtual display).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchDevice.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/RenderContext.h"
#include "eng/sprite/Sprite.h"

namespace {

using namespace eng;
using namespace bench;

// A 1024 x 1024 atlas of 24 soft discs (alpha edges), and an opaque screen-sized background.
struct Pictures {
    std::shared_ptr<const Image> atlas, background;
    std::vector<Ref<SpriteFrame>> frames;
    Ref<SpriteFrame> backgroundFrame;
};

Pictures makePictures() {
    Image img = Image::blank(1024, 1024);
    Pictures a;
    int x = 1, y = 1, rowH = 0;
    std::vector<Rect> places;
    for (int i = 0; i < 24; ++i) {
        const int w = 48 + (i * 37) % 96, h = 40 + (i * 53) % 100;
        if (x + w + 1 > 1024) x = 1, y += rowH + 1, rowH = 0;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) {
                const float dx = (u + 0.5f) / w - 0.5f, dy = (v + 0.5f) / h - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy) * 2;
                const uint8_t alpha = r >= 1 ? 0 : uint8_t(255 * std::min(1.f, (1 - r) * 4));
                img.set(x + u, y + v,
                        {uint8_t(40 + i * 9), uint8_t(200 - i * 7), uint8_t(u * 255 / w), alpha});
            }
        places.emplace_back(float(x), float(y), float(w), float(h));
        x += w + 1;
        rowH = std::max(rowH, h);
    }
    a.atlas = std::make_shared<const Image>(std::move(img));
    for (auto& r : places) a.frames.push_back(SpriteFrame::create("disc", a.atlas, r, false, {}, r.size));

    Image bg = Image::blank(kW, kH);
    for (int v = 0; v < kH; ++v)
        for (int u = 0; u < kW; ++u) bg.set(u, v, {uint8_t(u * 255 / kW), uint8_t(v * 255 / kH), 90, 255});
    a.background = std::make_shared<const Image>(std::move(bg));
    a.backgroundFrame = SpriteFrame::createWithImage("background", a.background);
    return a;
}

// One sprite as the hand-written program draws it.
struct RawQuad {
    SDL_Rect src;
    SDL_Rect dst;    // upright: whole pixels, edges rounded
    SDL_FRect fdst;  // rotated
    double angle;
    bool filtered;
};

struct Scene {
    Ref<Node> root = Node::create();
    std::vector<RawQuad> raw;
};

enum class Kind { Background, Sprites, Rotated };

Scene makeScene(const Pictures& pics, Kind kind, int n) {
    Scene s;
    auto bg = Sprite::createWithSpriteFrame(pics.backgroundFrame);
    bg->setPosition(kW * 0.5f, kH * 0.5f);
    s.root->addChild(bg);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> ux(0, kW), uy(0, kH), angle(1, 359), scale(0.5f, 1.6f), pick(0, 1);
    for (int i = 0; i < n; ++i) {
        auto& frame = pics.frames[size_t(i) % pics.frames.size()];
        auto sp = Sprite::createWithSpriteFrame(frame);
        // Whole design units, as the game places its pictures.
        const Vec2 p{std::round(ux(rng)), std::round(uy(rng))};
        const float rot = kind == Kind::Rotated ? angle(rng) : 0.f;
        const float k = kind == Kind::Sprites && pick(rng) < 0.3f ? scale(rng) : 1.f;
        sp->setPosition(p);
        sp->setRotation(rot);
        sp->setScale(k);
        s.root->addChild(sp);

        const Rect& r = frame->rect();
        const float w = r.size.width * k, h = r.size.height * k;
        const float cx = p.x, cy = float(kH) - p.y;  // pixels, y down
        RawQuad q{};
        q.src = {int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)};
        const float x0 = cx - w * 0.5f, y0 = cy - h * 0.5f;
        q.dst = {int(std::round(x0)), int(std::round(y0)), int(std::round(x0 + w) - std::round(x0)),
                 int(std::round(y0 + h) - std::round(y0))};
        q.fdst = {x0, y0, w, h};
        q.angle = rot;
        q.filtered = rot != 0 || k != 1;
        s.raw.push_back(q);
    }
    return s;
}

// The hand-written program's textures: RGBA pixels as they are, blending only for the atlas.
struct RawTextures {
    SDL_Texture* background = nullptr;
    SDL_Texture* atlas = nullptr;
    SDL_ScaleMode atlasMode = SDL_ScaleModeNearest;
    bool batching = true;
};

// In the renderer's first (fastest) texture format, the pixels converted once.
SDL_Texture* rawTexture(SDL_Renderer* r, const Image& img, SDL_BlendMode blend) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const Uint32 format =
        info.num_texture_formats > 0 ? info.texture_formats[0] : Uint32(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    std::vector<uint8_t> converted(img.pixels.size());
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), img.width * 4,
                      format, converted.data(), img.width * 4);
    SDL_UpdateTexture(t, nullptr, converted.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

void drawOurs(RenderDevice& device, Node& root) {
    device.beginFrame({20, 30, 40, 255});
    RenderContext ctx(device.renderer());
    root.visit(ctx);
    SDL_RenderFlush(static_cast<SDL_Renderer*>(device.nativeRenderer()));
}

void drawRaw(SDL_Renderer* r, RawTextures& t, const std::vector<RawQuad>& quads) {
    SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
    SDL_RenderClear(r);
    const SDL_Rect screen{0, 0, kW, kH};
    SDL_RenderCopy(r, t.background, &screen, &screen);
    for (const auto& q : quads) {
        const SDL_ScaleMode m = q.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (m != t.atlasMode) {
            if (t.batching) SDL_RenderFlush(r);  // the filter is read when queued copies run
            SDL_SetTextureScaleMode(t.atlas, m);
            t.atlasMode = m;
        }
        if (q.angle != 0)
            SDL_RenderCopyExF(r, t.atlas, &q.src, &q.fdst, q.angle, nullptr, SDL_FLIP_NONE);
        else
            SDL_RenderCopy(r, t.atlas, &q.src, &q.dst);
    }
    SDL_RenderFlush(r);
}

// Ours and raw frames interleaved, so that both see the same machine state.
void drawBench(benchmark::State& state, bool window, Kind kind) {
    const int n = int(state.range(0));
    auto device = openDevice(state, window, "bench_draw");
    if (!device) return;
    static Pictures pics = makePictures();
    Scene scene = makeScene(pics, kind, n);
    auto* r = static_cast<SDL_Renderer*>(device->nativeRenderer());
    RawTextures tex;
    tex.background = rawTexture(r, *pics.background, SDL_BLENDMODE_NONE);
    tex.atlas = rawTexture(r, *pics.atlas, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    tex.batching = (info.flags & SDL_RENDERER_SOFTWARE) == 0;

    auto ours = [&] { drawOurs(*device, *scene.root); };
    auto raw = [&] { drawRaw(r, tex, scene.raw); };
    if (!window) state.counters["differing_px"] = double(differingPixels(r, ours, raw));
    interleave(state, r, ours, raw, [] {});
    SDL_DestroyTexture(tex.background);
    SDL_DestroyTexture(tex.atlas);
    state.SetLabel(info.name ? info.name : "");
}

// BM_<target>_<case>/<sprites> for each target and case.
const bool registered = [] {
    struct Case {
        const char* name;
        Kind kind;
        std::vector<int64_t> sprites;
    };
    const Case cases[] = {{"Background", Kind::Background, {0}},
                          {"Sprites", Kind::Sprites, {200, 1000}},
                          {"Rotated", Kind::Rotated, {200}}};
    for (bool window : {false, true})
        for (const Case& c : cases) {
            const std::string name = std::string(window ? "BM_Window_" : "BM_Offscreen_") + c.name;
            auto* b = benchmark::RegisterBenchmark(
                name.c_str(), [window, kind = c.kind](benchmark::State& st) { drawBench(st, window, kind); });
            for (int64_t n : c.sprites) b->Arg(n);
            b->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    return true;
}();

}  // namespace

namespace {

// Handing a decoded atlas to the renderer: the texture made and the pixels uploaded (a draw and a
// flush make the driver really take them). This is what a pack's turn on the splash costs.
void uploadBench(benchmark::State& state, bool window) {
    const int h = int(state.range(0));
    auto device = openDevice(state, window, "bench_upload");
    if (!device) return;
    Image img = Image::blank(2048, h);
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 2654435761u >> 24);
    auto* r = static_cast<SDL_Renderer*>(device->nativeRenderer());
    for (auto _ : state) {
        state.PauseTiming();
        auto image = std::make_shared<const Image>(img);  // a new image each time: no cached texture
        state.ResumeTiming();
        auto texture = device->renderer().textureFor(image);
        device->renderer().drawTexture(*texture, Rect(0, 0, 4, 4), false, Rect(0, 0, 4, 4), Affine(),
                                       Color4B{255, 255, 255, 255}, BlendMode::Normal, false, false);
        SDL_RenderFlush(r);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) state.SetLabel(info.name);
}

// The same atlas made ahead a frame's share at a time, as the splash does while its logo plays
// (a 4 ms share): the slowest share and the pack's turn afterwards are what a frame pays.
void aheadBench(benchmark::State& state, bool window) {
    auto device = openDevice(state, window, "bench_ahead");
    if (!device) return;
    Image img = Image::blank(2048, 2048);
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 2654435761u >> 24);
    auto* r = static_cast<SDL_Renderer*>(device->nativeRenderer());
    double making = 0, slowestUpload = 0, turns = 0;
    int64_t shares = 0, packs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A source path, so that the pixels go once the texture is complete.
        auto pic = std::make_shared<FramePicture>(std::make_shared<const Image>(img), "/nonexistent.png");
        state.ResumeTiming();
        double slowest = 0;
        for (int share = 0, done = false; !done; ++share) {
            const auto t0 = Clock::now();
            done = pic->prepare(device->renderer(), t0 + std::chrono::milliseconds(4));
            SDL_RenderFlush(r);
            const double t = seconds(t0, Clock::now());
            if (share == 0)
                making += t;
            else
                slowest = std::max(slowest, t);
            ++shares;
        }
        slowestUpload += slowest;
        const auto t0 = Clock::now();
        const Texture* texture = pic->texture(device->renderer());  // the pack's turn
        device->renderer().drawTexture(*texture, Rect(0, 0, 4, 4), false, Rect(0, 0, 4, 4), Affine(),
                                       Color4B{255, 255, 255, 255}, BlendMode::Normal, false, false);
        SDL_RenderFlush(r);
        turns += seconds(t0, Clock::now());
        ++packs;
    }
    // Means over the packs: the share that makes the texture, the slowest share of uploads.
    state.counters["make_ms"] = making / double(packs) * 1e3;
    state.counters["slowest_upload_ms"] = slowestUpload / double(packs) * 1e3;
    state.counters["shares_per_pack"] = double(shares) / double(packs);
    state.counters["turn_ms"] = turns / double(packs) * 1e3;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) state.SetLabel(info.name);
}

void BM_AtlasAheadOffscreen(benchmark::State& state) {
    aheadBench(state, false);
}
void BM_AtlasAheadWindow(benchmark::State& state) {
    aheadBench(state, true);
}

void BM_UploadAtlasOffscreen(benchmark::State& state) {
    uploadBench(state, false);
}
void BM_UploadAtlasWindow(benchmark::State& state) {
    uploadBench(state, true);
}

}  // namespace

BENCHMARK(BM_UploadAtlasOffscreen)->Arg(850)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadAtlasWindow)->Arg(850)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AtlasAheadOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AtlasAheadWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A case refused for the wrong device fails the run. The video subsystem stays up for the whole
// run: taken down after one case's window and brought up again for the next, it came back on
// another video driver (the second window fell back to offscreen drawing).
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return bench::wrongDevice() ? 1 : 0;
}
