/*
 * Drains SDL's event queue once per poll and passes the results to the event dispatcher, the
 * director, the gamepads and the application. Pointer positions go from window points to frame
 * pixels to design coordinates. The held mouse button and the finger map decide which moves and
 * releases belong to a touch that was begun, and losing the focus empties both. Window events
 * update two flags, from which one background state is derived. Pacing is separate and keeps only
 * the start time of the current frame.
 */
#include "PlatformEvents.h"

#include <SDL.h>

#include "Frame.h"
#include "Gamepads.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"

namespace eng {

namespace {

// Maps a key to the engine's code. Escape and the system back key share one code, as do the two
// Enter keys; a key without a case keeps its SDL symbol, offset by KEY_OTHER_BASE.
int keyCode(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KEY_BACK;
        case SDLK_MENU:
            return KEY_MENU;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KEY_ENTER;
        case SDLK_TAB:
            return (key.mod & KMOD_SHIFT) ? KEY_BACKTAB : KEY_TAB;
        case SDLK_SPACE:
            return KEY_SPACE;
        case SDLK_LEFT:
            return KEY_LEFT;
        case SDLK_RIGHT:
            return KEY_RIGHT;
        case SDLK_UP:
            return KEY_UP;
        case SDLK_DOWN:
            return KEY_DOWN;
        default:
            return KEY_OTHER_BASE + static_cast<int>(sym);
    }
}

}  // namespace

PlatformEvents::PlatformEvents(void* window, Application* app) : window_(window), app_(app) {
    if (!window_) return;
    SDL_StopTextInput();
    Gamepads::instance().start(false);
}

void PlatformEvents::poll() {
    if (!window_) return;
    auto* win = static_cast<SDL_Window*>(window_);
    auto& director = Director::instance();
    auto& input = EventDispatcher::instance();
    // Window points to frame pixels (they differ on high-density screens).
    auto toDesign = [&](int x, int y) {
        // Starting at 1 and clamping below keeps a zero window size out of the division. With a
        // window 800 points wide and a frame of 1600 pixels, x = 100 becomes pixel 200. Both sizes
        // are read on each call, so a resize handled earlier in the batch already counts.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(win, &ww, &wh);
        Size px = director.getFrameSize();
        Vec2 p{x * px.width / static_cast<float>(std::max(ww, 1)),
               y * px.height / static_cast<float>(std::max(wh, 1))};
        return director.pixelToDesign(p);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The application can refuse to quit; without one the director ends directly.
                if (!app_ || app_->applicationShouldQuit()) director.end();
                break;
            // The mouse SDL makes of a finger is left out: the finger is a touch of its own.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    input.touchBegan(0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Without a held button the motion is mere hovering and is dropped. The same test
                // silences the mouse after a focus loss until the next press.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    input.touchMoved(0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // Needs a recorded press, so a release that arrives after the touches were
                // cancelled ends nothing.
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = false;
                    input.touchEnded(0, toDesign(e.button.x, e.button.y));
                }
                break;
            // Each finger on a touchscreen is a touch: the first down takes the lowest free number
            // (0 when it is alone, as the mouse), so that two hands may drag at once.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(win, &ww, &wh);
                // SDL gives finger positions as fractions of the window, so they are scaled to
                // window points first: 0.25 of 800 is 200, which toDesign then treats like a mouse
                // position.
                const Vec2 p =
                    toDesign(static_cast<int>(e.tfinger.x * ww), static_cast<int>(e.tfinger.y * wh));
                auto it = fingers_.find(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    // A second down for a finger already held keeps its number and begins no new
                    // touch.
                    if (it != fingers_.end()) break;
                    int id = 0;
                    // A number is taken if a finger holds it, and 0 also while the mouse is down.
                    // With fingers on 0 and 2, the next finger gets 1.
                    const auto taken = [&](int n) {
                        if (n == 0 && mouseDown_) return true;
                        for (const auto& [finger, touch] : fingers_)
                            if (touch == n) return true;
                        return false;
                    };
                    while (taken(id)) ++id;
                    fingers_[e.tfinger.fingerId] = id;
                    input.touchBegan(id, p);
                } else if (it != fingers_.end()) {
                    if (e.type == SDL_FINGERMOTION) {
                        input.touchMoved(it->second, p);
                    } else {
                        // The touch number is read through the iterator, so the entry is erased
                        // only after the touch has ended.
                        input.touchEnded(it->second, p);
                        fingers_.erase(it);
                    }
                }
                break;
            }
            case SDL_KEYDOWN: {
                const int code = keyCode(e.key.keysym);
                // A held arrow or Tab goes on stepping; no other key repeats.
                const bool steps = code == KEY_LEFT || code == KEY_RIGHT || code == KEY_UP ||
                                   code == KEY_DOWN || code == KEY_TAB || code == KEY_BACKTAB;
                // This comes before the F11 test, so holding F11 switches the screen mode once
                // instead of flickering.
                if (e.key.repeat && !steps) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    toggleFullscreen(win);
                    break;
                }
                input.keyPressed(code);
                break;
            }
            case SDL_KEYUP:
                // The press of F11 was not passed on as a key, so its release is kept back too.
                if (e.key.keysym.sym != SDLK_F11) input.keyReleased(keyCode(e.key.keysym));
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                Gamepads::instance().handle(e);
                break;
            // Typed text comes whole from the layout and the input method (AltGr, dead keys,
            // compositions), never from key symbols.
            case SDL_TEXTINPUT:
                input.textInput(e.text.text);
                break;
            case SDL_TEXTEDITING:
                input.textEditing(e.edit.text, e.edit.start);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Clicks later in this batch map through the new frame.
                        frame::followFrameSize(app_);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // A minimised window may come back maximised, so this clears the flag as well.
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        unfocused_ = true;
                        // The release may never reach a window without the focus, so held touches
                        // are cancelled here. Forgetting the button and fingers makes their later
                        // moves and releases fall through the checks above.
                        if (mouseDown_ || !fingers_.empty()) {
                            mouseDown_ = false;
                            fingers_.clear();
                            input.cancelAllTouches();
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        unfocused_ = false;
                        break;
                    default:
                        break;
                }
                // Minimised or without the focus, the game pauses; it resumes only once it is
                // both shown and focused again, so the two events never pause it twice.
                if ((minimised_ || unfocused_) != inBackground_) {
                    inBackground_ = !inBackground_;
                    if (inBackground_)
                        frame::enterBackground(app_);
                    else
                        frame::enterForeground(app_);
                }
                break;
            default:
                break;
        }
    }
}

// The application may veto the switch beforehand and is told of it only after SDL has carried it
// out.
void PlatformEvents::toggleFullscreen(void* window) {
    if (app_ && !app_->applicationMayToggleFullscreen()) return;
    auto* win = static_cast<SDL_Window*>(window);
    // The state to switch to, not the present one: true when no full-screen bit is set now.
    const bool full = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (SDL_SetWindowFullscreen(win, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    if (app_) app_->applicationDidToggleFullscreen(full);
}

void PlatformEvents::pace(double interval, bool animating) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    // Zero marks the first call, which then counts no time as spent and waits the whole target.
    if (frameStart_ == 0) frameStart_ = now;
    const double spent = static_cast<double>(now - frameStart_) / static_cast<double>(freq);
    // While nothing animates, the loop slows to about ten rounds a second, which is also how often
    // events are then polled.
    const double target = animating ? interval : 0.1;
    if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
    // Read again after the delay, so the sleep is not counted as work of the next frame.
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace eng
