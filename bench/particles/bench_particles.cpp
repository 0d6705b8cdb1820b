// Per-frame cost of a full glitter rain (1000 particles): the simulation alone, and the simulation
// plus drawing on the offscreen software renderer at the design size.

#include <benchmark/benchmark.h>

#include "eng/core/Random.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/RenderContext.h"

using namespace eng;

namespace {
constexpr float kFrame = 1.f / 60.f;

// A rain with the eid-morning settings, run until all 1000 particles are alive.
Ref<ParticleRain> fullRain() {
    seedRandom(1);
    auto rain = ParticleRain::create();
    rain->setPosition(10, 800);
    rain->setSpeed(20);
    rain->setLife(2);
    rain->setEmissionRate(1000);
    rain->setRotationIsDir(true);
    rain->setStartSpin(360);
    rain->setScale(4);
    rain->setStartColor({3.5f, 3.5f, 3.5f, 3});
    rain->setStartColorVar({3.5f, 3.5f, 3.5f, 3});
    rain->setEndColor({3.1f, 3.1f, 3.1f, 3.2f});
    rain->setEndColorVar({3.1f, 3.1f, 3.1f, 3.2f});
    rain->setBlendAdditive(true);
    rain->setTotalParticles(1000);
    while (rain->getParticleCount() < 1000) rain->update(kFrame);
    return rain;
}
}  // namespace

static void BM_RainUpdate(benchmark::State& state) {
    auto rain = fullRain();
    for (auto _ : state) rain->update(kFrame);
    state.counters["particles"] = rain->getParticleCount();
}
BENCHMARK(BM_RainUpdate)->Unit(benchmark::kMicrosecond);

// Building the batch only: a renderer that takes the triangles and does nothing with them.
namespace {
class DiscardingRenderer final : public Renderer {
    struct Tex final : Texture {
        int width() const override { return 1; }
        int height() const override { return 1; }
    };

public:
    size_t vertices = 0;
    std::shared_ptr<Texture> createTexture(const Image&) override { return std::make_shared<Tex>(); }
    void drawTexture(const Texture&, const Rect&, bool, const Rect&, const Affine&, Color4B, BlendMode, bool,
                     bool) override {}
    void fillRect(const Rect&, const Affine&, Color4B, BlendMode) override {}
    void fillGradient(const Rect&, const Affine&, Color4B, Color4B) override {}
    void drawTriangles(const Texture*, const Vertex*, size_t count, BlendMode) override { vertices += count; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
};
}  // namespace

static void BM_RainBuildBatch(benchmark::State& state) {
    DiscardingRenderer r;
    auto root = Node::create();
    auto rain = fullRain();
    root->addChild(rain);
    for (auto _ : state) {
        RenderContext ctx(r);
        root->visit(ctx);
    }
    benchmark::DoNotOptimize(r.vertices);
}
BENCHMARK(BM_RainBuildBatch)->Unit(benchmark::kMicrosecond);

static void BM_RainUpdateAndDraw(benchmark::State& state) {
    RenderDeviceOptions o;
    o.width = 1366;
    o.height = 768;
    o.headless = true;
    auto device = RenderDevice::create(o);
    device->setDesignToPixels(1, {0, 0});
    auto root = Node::create();
    auto rain = fullRain();
    rain->setPosition(683, 700);  // on screen, so the drawing is real work
    root->addChild(rain);
    for (auto _ : state) {
        rain->update(kFrame);
        device->beginFrame({0, 0, 0, 255});
        RenderContext ctx(device->renderer());
        root->visit(ctx);
        device->endFrame();
    }
    state.counters["particles"] = rain->getParticleCount();
    state.counters["draw_calls"] = static_cast<double>(device->drawCallCount());
}
BENCHMARK(BM_RainUpdateAndDraw)->Unit(benchmark::kMillisecond);

// The same frame without particles: what clearing and presenting alone cost.
static void BM_EmptyFrame(benchmark::State& state) {
    RenderDeviceOptions o;
    o.width = 1366;
    o.height = 768;
    o.headless = true;
    auto device = RenderDevice::create(o);
    for (auto _ : state) {
        device->beginFrame({0, 0, 0, 255});
        device->endFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
