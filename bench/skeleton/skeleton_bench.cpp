// Per-frame cost of an animated character: 20 bones, one picture each, three timelines per bone.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "eng/scene/RenderContext.h"
#include "eng/skeleton/SkeletonAnimation.h"

using namespace eng;

namespace {

// The size matches the "256,256" page that character() writes into its atlas text.
class NullTexture : public Texture {
public:
    int width() const override { return 256; }
    int height() const override { return 256; }
};

// Counts what would reach the backend, so the vertex work is not optimised away.
class CountingRenderer : public Renderer {
public:
    // The picture is ignored, so no pixel data is uploaded and the timings hold no graphics driver
    // work.
    std::shared_ptr<Texture> createTexture(const Image&) override { return std::make_shared<NullTexture>(); }
    void drawTexture(const Texture&, const Rect&, bool, const Rect&, const Affine&, Color4B, BlendMode, bool,
                     bool) override {}
    void fillRect(const Rect&, const Affine&, Color4B, BlendMode) override {}
    void fillGradient(const Rect&, const Affine&, Color4B, Color4B) override {}
    // The only drawing call that is counted; the other overrides drop their work without a trace.
    // The pointer goes to DoNotOptimize so the vertices behind it have to be really computed.
    void drawTriangles(const Texture*, const Vertex* v, size_t n, BlendMode) override {
        vertices += n;
        benchmark::DoNotOptimize(v);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    size_t vertices = 0;
};

// Writes an atlas and a skeleton as text and parses both. The names tie them together: slot "s3"
// sits on bone "b3" and shows region "r3". Bone b0 is written without a check, so boneCount must
// be at least 1.
std::shared_ptr<SkeletonData> character(int boneCount) {
    // Bone i hangs from bone (i - 1) / 2: a small tree, as a body with limbs is.
    std::ostringstream atlas, json;
    atlas << "page.png\nsize: 256,256\n";
    // Regions lie in rows of eight, 30 pixels apart and 28 wide: r19 is at 90, 60. The page holds
    // 64 of them, since r63 ends at 238, while a ninth row would start at 240 and run past 256.
    for (int i = 0; i < boneCount; ++i)
        atlas << 'r' << i << "\n  xy: " << i % 8 * 30 << ", " << i / 8 * 30 << "\n  size: 28, 28\n";
    json << R"({"bones": [{"name": "b0"})";
    // The parent's index is lower than the bone's own (b5 hangs from b2), so each parent is listed
    // before its children.
    for (int i = 1; i < boneCount; ++i)
        json << R"(, {"name": "b)" << i << R"(", "parent": "b)" << (i - 1) / 2
             << R"(", "x": 20, "rotation": 15})";
    json << R"(], "slots": [)";
    for (int i = 0; i < boneCount; ++i)
        json << (i ? ", " : "") << R"({"name": "s)" << i << R"(", "bone": "b)" << i
             << R"(", "attachment": "r)" << i << R"("})";
    json << R"(], "skins": {"default": {)";
    for (int i = 0; i < boneCount; ++i)
        json << (i ? ", " : "") << R"("s)" << i << R"(": {"r)" << i << R"(": {"width": 28, "height": 28}})";
    json << R"(}}, "animations": {"Idle": {"bones": {)";
    // The first and last keys of a timeline are alike, so the looped animation joins without a
    // jump after one second.
    for (int i = 0; i < boneCount; ++i)
        json << (i ? ", " : "") << R"("b)" << i << R"(": {
            "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 0}],
            "translate": [{"time": 0}, {"time": 0.5, "y": 3}, {"time": 1}],
            "scale": [{"time": 0}, {"time": 0.5, "x": 1.1, "y": 0.9}, {"time": 1}]})";
    json << "}}}}";
    return SkeletonData::parse(json.str(), Atlas::parse(atlas.str(), ""), 1);
}

void BM_SkeletonFrame(benchmark::State& state) {
    auto data = character(static_cast<int>(state.range(0)));
    if (!data) {
        state.SkipWithError("fixture did not parse");
        return;
    }
    // Nothing here creates page.png, so each page gets a single pixel of four bytes, all 255.
    for (auto& page : data->atlas->pages()) {
        page.image.width = page.image.height = 1;
        page.image.pixels.assign(4, 255);
    }
    auto node = SkeletonAnimation::createWithData(data);
    node->setAnimation(0, "Idle", true);
    CountingRenderer renderer;
    // Steps of 1/60 second take 60 iterations to go once round the animation, so the average
    // covers all its phases.
    for (auto _ : state) {
        node->update(1 / 60.f);
        RenderContext ctx(renderer);
        node->visit(ctx);
    }
    // The count runs over the whole loop, hence the division. The renderer is local, so another
    // run of this function starts again from zero.
    state.counters["vertices/frame"] =
        benchmark::Counter(static_cast<double>(renderer.vertices) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SkeletonFrame)->Arg(20)->Arg(60);

// The same 20 bones without visit(): set against BM_SkeletonFrame/20, it shows how much of a frame
// goes to drawing. Pages need no pixels here, as nothing is drawn.
void BM_SkeletonUpdateOnly(benchmark::State& state) {
    auto data = character(20);
    auto node = SkeletonAnimation::createWithData(data);
    node->setAnimation(0, "Idle", true);
    for (auto _ : state) {
        node->update(1 / 60.f);
        benchmark::DoNotOptimize(node->skeleton()->bones().data());
    }
}
BENCHMARK(BM_SkeletonUpdateOnly);

}  // namespace
