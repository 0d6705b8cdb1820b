#include <emscripten/em_asm.h>
#include <emscripten/emscripten.h>

#include <atomic>

#include "FrameLoop.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"

namespace eng {

void pressBack();

namespace {

// Back presses of the browser's own back button, waiting for the next frame.
std::atomic<int> gBackPresses{0};

struct Frames {
    std::function<bool()> frame;
    bool shown = false;
    bool backDown = false;
};

void oneFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    // A back press takes a frame, then its release, as the back key does.
    auto& input = EventDispatcher::instance();
    if (frames->backDown) {
        input.keyReleased(KEY_BACK);
        frames->backDown = false;
    } else if (gBackPresses.load() > 0) {
        --gBackPresses;
        input.keyPressed(KEY_BACK);
        frames->backDown = true;
    }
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

void pressBack() {
    ++gBackPresses;
}

void repeatFrames(const std::function<bool()>& frame, const std::function<void()>&) {
    // Kept for as long as the page lives: the browser calls it at each of its frames.
    auto* frames = new Frames{frame};
    emscripten_set_main_loop_arg(oneFrame, frames, 0, 1);
}

}  // namespace eng

// The page calls this when the browser's back button is pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void eng_web_back() {
    eng::pressBack();
}
