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
#include "support/RecordingRenderer.h"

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

using support::RecordingRenderer;

}  // namespace uitest
