/*
 * Renders a node tree into an image on the calling thread; saving then moves only the PNG writing
 * to a job thread and reports back through the main-thread queue.
 */
#include "eng/sprite/RenderTexture.h"

#include <memory>

#include "eng/core/Files.h"
#include "eng/core/JobThreads.h"
#include "eng/core/MainThread.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/RenderContext.h"

namespace eng {

Image renderNode(Node& node, int w, int h, const Affine& view) {
    if (w <= 0 || h <= 0) return {};
    RenderDevice* device = RenderDevice::current();
    // Declared outside the branch so that the temporary device lives until endTarget has given
    // back the pixels.
    std::unique_ptr<RenderDevice> temporary;
    if (!device) {
        temporary = RenderDevice::create({.width = w, .height = h, .headless = true});
        device = temporary.get();
        if (!device) return {};
    }
    device->beginTarget(w, h, {0, 0, 0, 0});
    RenderContext ctx(device->renderer());
    ctx.transform = view;
    node.visit(ctx);
    return device->endTarget();
}

void saveNodeToPng(Node& node, int w, int h, const std::string& path,
                   std::function<void(bool ok, std::string path)> done) {
    std::string full = path;
    if (full.empty() || full[0] != '/') full = Files::writablePath() + "/" + path;
    // Rendered before the job starts, so the thread works on a finished image and never touches
    // the node tree.
    auto image = std::make_shared<Image>(renderNode(node, w, h));
    // A save under way at exit is finished, not cut short: the picture is the child's.
    static JobThreads* saves = new JobThreads(threads::Stage::Jobs, "picture saves");
    saves->start([image, full, done = std::move(done)]() mutable {
        // An empty image, as from a zero width, counts as a failed save, and done still hears of
        // it.
        const bool ok = !image->empty() && savePng(*image, full);
        releasePngThreadState();
        main_thread::post([ok, full, done = std::move(done)] {
            if (done) done(ok, full);
        });
    });
}

}  // namespace eng
