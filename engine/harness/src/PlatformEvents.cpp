#include "PlatformEvents.h"

#include <SDL.h>

#include "Frame.h"
#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"

namespace eng {

namespace {

int keyCode(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KEY_BACK;
        case SDLK_MENU:
            return KEY_MENU;
        case SDLK_RETURN:
            return KEY_ENTER;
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

void PlatformEvents::poll() {
    if (!window_) return;
    auto* win = static_cast<SDL_Window*>(window_);
    auto& director = Director::instance();
    auto& input = EventDispatcher::instance();
    // Window points to frame pixels (they differ on high-density screens).
    auto toDesign = [&](int x, int y) {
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
                director.end();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    input.touchBegan(0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) input.touchMoved(0, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    input.touchEnded(0, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) input.keyPressed(keyCode(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.keyReleased(keyCode(e.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground_) {
                    inBackground_ = true;
                    frame::enterBackground(app_);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && inBackground_) {
                    inBackground_ = false;
                    frame::enterForeground(app_);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    mouseDown_ = false;
                    input.cancelAllTouches();
                }
                break;
            default:
                break;
        }
    }
}

void PlatformEvents::pace(double interval, bool animating) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (frameStart_ == 0) frameStart_ = now;
    const double spent = static_cast<double>(now - frameStart_) / static_cast<double>(freq);
    const double target = animating ? interval : 0.1;
    if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace eng
