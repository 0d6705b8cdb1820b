#pragma once
// Shared helpers of the ui tests: drawing a node tree into the offscreen device, a renderer that
// records calls, and small pixel queries.

#include <algorithm>
#include <memory>
#include <vector>

#include "eng/render/RenderDevice.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"
#include "eng/scene/RenderContext.h"

namespace uitest {

inline const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Draws `root` on a cleared offscreen frame of w x h pixels (`scale` pixels per design unit)
// and returns it.
inline eng::Image render(eng::Node& root, int w, int h, eng::Color4B clear = {0, 0, 0, 0}, float scale = 1) {
    static std::unique_ptr<eng::RenderDevice> device;
    if (!device || device->pixelSize() != eng::Size(float(w), float(h))) {
        device.reset();
        eng::RenderDeviceOptions o;
        o.width = w;
        o.height = h;
        o.headless = true;
        device = eng::RenderDevice::create(o);
    }
    device->setDesignToPixels(scale, {0, 0});
    device->beginFrame(clear);
    eng::RenderContext ctx(device->renderer());
    root.visit(ctx);
    device->endFrame();
    return device->readPixels();
}

// Pixel at design point (x, y) of a frame drawn with scale 1 (y up).
inline eng::Color4B at(const eng::Image& img, int x, int y) {
    return img.at(x, img.height - 1 - y);
}

// Bounding box (design space, y up) of the pixels for which `pick` holds; empty if none.
template <class Pred>
eng::Rect inkBox(const eng::Image& img, Pred pick) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (pick(img.at(x, y))) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // rows are top-down; turn them into y-up design units
    return eng::Rect(float(x0), float(img.height - 1 - y1), float(x1 - x0 + 1), float(y1 - y0 + 1));
}

template <class Pred>
int count(const eng::Image& img, Pred pick) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += pick(img.at(x, y)) ? 1 : 0;
    return n;
}

// Records what nodes ask of the renderer.
class RecordingRenderer : public eng::Renderer {
public:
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
    class FakeTexture : public eng::Texture {
    public:
        FakeTexture(int w, int h) : w_(w), h_(h) {}
        int width() const override { return w_; }
        int height() const override { return h_; }

    private:
        int w_, h_;
    };

    std::shared_ptr<eng::Texture> createTexture(const eng::Image& image) override {
        ++texturesCreated;
        return std::make_shared<FakeTexture>(image.width, image.height);
    }
    void drawTexture(const eng::Texture&, const eng::Rect& src, bool srcRotated, const eng::Rect& dst,
                     const eng::Affine& transform, eng::Color4B tint, eng::BlendMode, bool flipX,
                     bool flipY) override {
        textures.push_back({src, srcRotated, dst, transform, tint, flipX, flipY});
    }
    void fillRect(const eng::Rect& dst, const eng::Affine&, eng::Color4B colour, eng::BlendMode) override {
        fills.push_back({dst, colour, colour, false});
    }
    void fillGradient(const eng::Rect& dst, const eng::Affine&, eng::Color4B left,
                      eng::Color4B right) override {
        fills.push_back({dst, left, right, true});
    }
    void drawTriangles(const eng::Texture*, const eng::Vertex*, size_t, eng::BlendMode) override {}
    void pushClip(const eng::Rect& worldRect) override { clips.push_back(worldRect); }
    void popClip() override { ++pops; }

    void drawTree(eng::Node& root) {
        eng::RenderContext ctx(*this);
        root.visit(ctx);
    }

    std::vector<TextureCall> textures;
    std::vector<FillCall> fills;
    std::vector<eng::Rect> clips;
    int pops = 0;
    int texturesCreated = 0;
};

}  // namespace uitest
