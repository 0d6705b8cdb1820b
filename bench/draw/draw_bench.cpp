// Drawing N sprites of one atlas through the node tree, against the same quads issued as raw SDL
// calls (the cheapest exact call per quad, computed once). Reports ours/raw per frame as "ratio"
// and, for the CPU time spent issuing the draws before the frame is finished, "submit_ratio".
// Targets: the offscreen software renderer, and a real window when a display is there
// (run under `xvfb-run -a` for OpenGL on a virtual display).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "eng/render/RenderDevice.h"
#include "eng/scene/RenderContext.h"
#include "eng/sprite/Sprite.h"

namespace {

using namespace eng;

constexpr int kW = 1366, kH = 768;

// A 1024 x 1024 atlas of 24 soft discs (alpha edges), every third stored turned.
struct Atlas {
    std::shared_ptr<const Image> image;
    std::vector<Ref<SpriteFrame>> frames;
};

Atlas makeAtlas() {
    Image img = Image::blank(1024, 1024);
    Atlas a;
    int x = 1, y = 1, rowH = 0;
    std::vector<std::tuple<Rect, bool>> places;
    for (int i = 0; i < 24; ++i) {
        const int w = 48 + (i * 37) % 96, h = 40 + (i * 53) % 100;
        const bool rotated = i % 3 == 2;
        const int aw = rotated ? h : w, ah = rotated ? w : h;
        if (x + aw + 1 > 1024) x = 1, y += rowH + 1, rowH = 0;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) {
                const float dx = (u + 0.5f) / w - 0.5f, dy = (v + 0.5f) / h - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy) * 2;
                const uint8_t alpha = r >= 1 ? 0 : uint8_t(255 * std::min(1.f, (1 - r) * 4));
                const Color4B c{uint8_t(40 + i * 9), uint8_t(200 - i * 7), uint8_t(u * 255 / w), alpha};
                if (rotated)
                    img.set(x + h - 1 - v, y + u, c);
                else
                    img.set(x + u, y + v, c);
            }
        places.emplace_back(Rect(float(x), float(y), float(w), float(h)), rotated);
        x += aw + 1;
        rowH = std::max(rowH, ah);
    }
    a.image = std::make_shared<const Image>(std::move(img));
    for (auto& [r, rot] : places)
        a.frames.push_back(SpriteFrame::create("disc", a.image, r, rot, {}, r.size));
    return a;
}

// One quad as raw SDL draws it.
struct RawQuad {
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    bool plain;  // no turn: SDL_RenderCopyF
};

struct Scene {
    Ref<Node> root = Node::create();
    std::vector<RawQuad> raw;
};

Scene makeScene(const Atlas& atlas, int n) {
    Scene s;
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> ux(0, kW), uy(0, kH), angle(0, 360), scale(0.5f, 1.6f), pick(0, 1);
    for (int i = 0; i < n; ++i) {
        auto& frame = atlas.frames[size_t(i) % atlas.frames.size()];
        auto sp = Sprite::createWithSpriteFrame(frame);
        const Vec2 p{ux(rng), uy(rng)};
        const float rot = pick(rng) < 0.25f ? angle(rng) : 0.f;
        const float k = pick(rng) < 0.3f ? scale(rng) : 1.f;
        sp->setPosition(p);
        sp->setRotation(rot);
        sp->setScale(k);
        s.root->addChild(sp);

        const Rect& r = frame->rect();
        const float w = r.size.width * k, h = r.size.height * k;
        RawQuad q;
        const float cx = p.x, cy = float(kH) - p.y;  // pixels, y down
        if (frame->isRotated()) {
            q.src = {int(r.origin.x), int(r.origin.y), int(r.size.height), int(r.size.width)};
            q.dst = {cx - h * 0.5f, cy - w * 0.5f, h, w};
            q.angle = rot - 90.0;
            q.plain = false;
        } else {
            q.src = {int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)};
            q.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
            q.angle = rot;
            q.plain = rot == 0;
        }
        s.raw.push_back(q);
    }
    return s;
}

// Waits for the drawing to finish (a one-pixel read) so that frame times include the GPU's work.
void sync(SDL_Renderer* r) {
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Whole frame time; `submit` gets the part spent issuing the draws (CPU only).
double oursFrame(RenderDevice& device, Node& root, double& submit) {
    const auto t0 = Clock::now();
    device.beginFrame({20, 30, 40, 255});
    RenderContext ctx(device.renderer());
    root.visit(ctx);
    SDL_RenderFlush(static_cast<SDL_Renderer*>(device.nativeRenderer()));
    submit += seconds(t0, Clock::now());
    sync(static_cast<SDL_Renderer*>(device.nativeRenderer()));
    device.endFrame();
    return seconds(t0, Clock::now());
}

double rawFrame(SDL_Renderer* r, SDL_Texture* tex, const std::vector<RawQuad>& quads, double& submit) {
    const auto t0 = Clock::now();
    SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
    SDL_RenderClear(r);
    for (const auto& q : quads) {
        if (q.plain)
            SDL_RenderCopyF(r, tex, &q.src, &q.dst);
        else
            SDL_RenderCopyExF(r, tex, &q.src, &q.dst, q.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(r);
    submit += seconds(t0, Clock::now());
    sync(r);
    SDL_RenderPresent(r);
    return seconds(t0, Clock::now());
}

SDL_Texture* rawTexture(SDL_Renderer* r, const Image& img) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    std::vector<uint8_t> argb(img.pixels.size());
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), img.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Ours and raw frames interleaved, so that both see the same machine state.
void drawBench(benchmark::State& state, bool window) {
    const int n = int(state.range(0));
    auto device = RenderDevice::create(
        {.width = kW, .height = kH, .headless = !window, .vsync = false, .title = "bench_draw"});
    if (!device || device->isHeadless() == window) {
        state.SkipWithError(window ? "no window (run under xvfb-run -a)" : "no offscreen device");
        return;
    }
    static Atlas atlas = makeAtlas();
    Scene scene = makeScene(atlas, n);
    auto* r = static_cast<SDL_Renderer*>(device->nativeRenderer());
    SDL_Texture* tex = rawTexture(r, *atlas.image);
    double ours = 0, raw = 0, oursSubmit = 0, rawSubmit = 0;
    for (int i = 0; i < 3; ++i) {  // warm up: textures created, caches filled
        oursFrame(*device, *scene.root, oursSubmit);
        rawFrame(r, tex, scene.raw, rawSubmit);
    }
    oursSubmit = rawSubmit = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        ours += oursFrame(*device, *scene.root, oursSubmit);
        raw += rawFrame(r, tex, scene.raw, rawSubmit);
        ++frames;
    }
    SDL_DestroyTexture(tex);
    state.counters["ours_ms"] = ours / double(frames) * 1e3;
    state.counters["raw_ms"] = raw / double(frames) * 1e3;
    state.counters["ratio"] = ours / raw;
    // Issuing the draws alone (CPU): where the node tree's own cost shows.
    state.counters["submit_ratio"] = oursSubmit / rawSubmit;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) state.SetLabel(info.name);
}

void BM_DrawOffscreen(benchmark::State& state) {
    drawBench(state, false);
}
void BM_DrawWindow(benchmark::State& state) {
    drawBench(state, true);
}

BENCHMARK(BM_DrawOffscreen)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawWindow)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

namespace {

// Handing a decoded atlas to the renderer: the texture made and the pixels uploaded (a draw and a
// flush make the driver really take them). This is what a pack's turn on the splash costs.
void uploadBench(benchmark::State& state, bool window) {
    const int h = int(state.range(0));
    auto device = RenderDevice::create(
        {.width = kW, .height = kH, .headless = !window, .vsync = false, .title = "bench_upload"});
    if (!device || device->isHeadless() == window) {
        state.SkipWithError(window ? "no window (run under xvfb-run -a)" : "no offscreen device");
        return;
    }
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

void BM_UploadAtlasOffscreen(benchmark::State& state) {
    uploadBench(state, false);
}
void BM_UploadAtlasWindow(benchmark::State& state) {
    uploadBench(state, true);
}

}  // namespace

BENCHMARK(BM_UploadAtlasOffscreen)->Arg(850)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadAtlasWindow)->Arg(850)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
