/*
 * Stands in for a drawing back end so a test can draw a node tree and then compare what was asked
 * for. Draw calls and clips are appended to one list per kind, in call order, while clip pops and
 * texture creations are only counted. The order between different kinds is not kept, and nothing
 * here clears the records, so several drawTree calls add up.
 */
#pragma once
// A renderer for tests that draws nothing and records what nodes ask of it: texture draws, fills
// and gradients, clips, triangle batches, and how many textures were made.

#include <memory>
#include <vector>

#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"
#include "eng/scene/RenderContext.h"

namespace support {

class RecordingRenderer : public eng::Renderer {
public:
    // Holds a size and no pixels, which is enough for code that lays out by a texture's width and
    // height.
    class FakeTexture : public eng::Texture {
    public:
        FakeTexture(int w, int h) : w_(w), h_(h) {}
        int width() const override { return w_; }
        int height() const override { return h_; }

    private:
        int w_, h_;
    };
    struct TextureCall {
        eng::Rect src;
        bool rotated;
        eng::Rect dst;
        eng::Affine transform;
        eng::Color4B tint;
        bool flipX, flipY;
    };
    struct FillCall {
        eng::Rect dst;
        eng::Color4B colour;
        eng::Color4B right;  // gradients only
        bool gradient;
    };
    struct Batch {
        // Not owned: good for comparing identity, but to be read only while the texture lives.
        const eng::Texture* texture;
        std::vector<eng::Vertex> vertices;
        eng::BlendMode blend;
    };

    std::shared_ptr<eng::Texture> createTexture(const eng::Image& image) override {
        ++texturesCreated;
        return std::make_shared<FakeTexture>(image.width, image.height);
    }
    // The texture and the blend mode are not recorded, so a test tells draws apart by source,
    // destination, transform and tint.
    void drawTexture(const eng::Texture&, const eng::Rect& src, bool srcRotated, const eng::Rect& dst,
                     const eng::Affine& transform, eng::Color4B tint, eng::BlendMode, bool flipX,
                     bool flipY) override {
        textures.push_back({src, srcRotated, dst, transform, tint, flipX, flipY});
    }
    void fillRect(const eng::Rect& dst, const eng::Affine&, eng::Color4B colour, eng::BlendMode) override {
        // The one colour fills both ends; the false flag marks it as a plain fill.
        fills.push_back({dst, colour, colour, false});
    }
    void fillGradient(const eng::Rect& dst, const eng::Affine&, eng::Color4B left,
                      eng::Color4B right) override {
        fills.push_back({dst, left, right, true});
    }
    void drawTriangles(const eng::Texture* texture, const eng::Vertex* v, size_t count,
                       eng::BlendMode blend) override {
        // The vertices are copied, so the record holds even if the caller reuses its array.
        batches.push_back({texture, std::vector<eng::Vertex>(v, v + count), blend});
    }
    void pushClip(const eng::Rect& worldRect) override { clips.push_back(worldRect); }
    void popClip() override { ++pops; }

    // Draws a tree from its root, as a frame does.
    void drawTree(eng::Node& root) {
        eng::RenderContext ctx(*this);
        root.visit(ctx);
    }

    std::vector<TextureCall> textures;
    std::vector<FillCall> fills;
    std::vector<eng::Rect> clips;
    std::vector<Batch> batches;
    int pops = 0;
    int texturesCreated = 0;
};

}  // namespace support
