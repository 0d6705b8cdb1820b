#include <emscripten/em_asm.h>
#include <emscripten/emscripten.h>

#include "FrameLoop.h"

namespace eng {

namespace {

struct Frames {
    std::function<bool()> frame;
    bool shown = false;
};

void oneFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    if (!frames->frame()) {
        // The program asked to end: the page stays, still and silent.
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onProgramEnd) Module.onProgramEnd();
        });
        return;
    }
    if (!frames->shown) {
        frames->shown = true;
        // The page takes its loading screen away once the first frame is on the canvas.
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}

}  // namespace

void repeatFrames(const std::function<bool()>& frame, const std::function<void()>&) {
    // Kept for as long as the page lives: the browser calls it at each of its frames.
    auto* frames = new Frames{frame};
    emscripten_set_main_loop_arg(oneFrame, frames, 0, 1);
}

}  // namespace eng
