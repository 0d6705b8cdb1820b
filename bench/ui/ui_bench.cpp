// Costs of the text and bar nodes a scene pays per change and per frame.

#include <benchmark/benchmark.h>

#include <string>

#include "eng/render/RenderDevice.h"
#include "eng/scene/RenderContext.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"
#include "eng/ui/ProgressTimer.h"

using namespace eng;

namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// With a scale of 1 and no offset, one design unit is one pixel, so the position 683, 384 used
// below is the middle of the 1366 x 768 target.
std::unique_ptr<RenderDevice> offscreen() {
    RenderDeviceOptions o;
    o.width = 1366;
    o.height = 768;
    o.headless = true;
    auto d = RenderDevice::create(o);
    d->setDesignToPixels(1, {0, 0});
    return d;
}
}  // namespace

// A counter label changing its number: layout plus a new picture.
static void BM_LabelCounterUpdate(benchmark::State& state) {
    auto l = Label::createWithTTF("00", kFont, 30, {100, 50}, HAlign::Center, VAlign::Center);
    int n = 0;
    for (auto _ : state) {
        // The text runs from "0" to "99" and round again, so it differs from the one before in
        // every iteration and an unchanged string can't make the update look cheap.
        l->setString(std::to_string(n++ % 100));
        // The picture is asked for inside the loop, so making it falls within the timed part.
        benchmark::DoNotOptimize(l->textImage().pixels.data());
    }
}
BENCHMARK(BM_LabelCounterUpdate);

// The two-line ad title: wrapping at 600 with outline and blurred shadow.
static void BM_LabelWrappedOutlineShadow(benchmark::State& state) {
    // The style is set once before the loop; from then on only the text changes.
    auto l = Label::create("", kFont, 30);
    l->setMaxLineWidth(600);
    l->enableOutline({0, 0, 0, 255}, 2);
    l->enableShadow({0, 0, 0, 255}, {2, -2}, 1);
    const std::string texts[2] = {"Belajar puasa dan doa berbuka bersama keluarga di bulan Ramadan",
                                  "Ayo bermain dan belajar tentang zakat fitrah dan takbir Idul Fitri"};
    int i = 0;
    for (auto _ : state) {
        // The lowest bit of i alternates between the two titles, so no call repeats the text
        // already set.
        l->setString(texts[i++ & 1]);
        benchmark::DoNotOptimize(l->textImage().pixels.data());
    }
}
BENCHMARK(BM_LabelWrappedOutlineShadow);

// Drawing an unchanged label: must not re-rasterize.
static void BM_LabelDrawUnchanged(benchmark::State& state) {
    auto device = offscreen();
    auto l = Label::create("Selamat Hari Raya Idul Fitri", kFont, 35);
    l->setPosition(683, 384);
    // One frame stays open around the whole loop, which keeps beginFrame and endFrame out of the
    // time per iteration: only the visits are measured.
    device->beginFrame({0, 0, 0, 255});
    for (auto _ : state) {
        RenderContext ctx(device->renderer());
        l->visit(ctx);
    }
    device->endFrame();
}
BENCHMARK(BM_LabelDrawUnchanged);

// A loading bar advancing every frame.
static void BM_ProgressBarAdvance(benchmark::State& state) {
    auto device = offscreen();
    // A blank picture made in memory, so the benchmark needs no image file.
    auto img = std::make_shared<Image>(Image::blank(600, 40));
    auto bar = ProgressTimer::create(Sprite::createWithSpriteFrame(SpriteFrame::createWithImage("bar", img)));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(683, 180);
    float p = 0;
    device->beginFrame({0, 0, 0, 255});
    for (auto _ : state) {
        bar->setPercentage(p);
        // Halves are exact in a float, so p reaches 100 exactly, is drawn there once and then
        // returns to 0: a cycle of 201 iterations, each with a percentage different from the last.
        p = p >= 100 ? 0 : p + 0.5f;
        RenderContext ctx(device->renderer());
        bar->visit(ctx);
    }
    device->endFrame();
}
BENCHMARK(BM_ProgressBarAdvance);
