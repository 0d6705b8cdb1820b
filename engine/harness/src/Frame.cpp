/*
 * Carries out one frame and the side effects a script can ask for, such as input, pictures, dumps,
 * background changes and window changes. A frame runs from script input through controllers and
 * focus to the clock and the director. The host built here is a set of callbacks that a
 * ScriptRunner calls from inside that frame, so scripted input lands before the director steps.
 * Shared state sits in the singletons for the director, dispatcher and controllers; the
 * application is passed in and may be null.
 */
#include "Frame.h"

#include "Gamepads.h"
#include "eng/focus/Focus.h"

#include <SDL.h>

#include <algorithm>

#include "eng/core/Clock.h"
#include "eng/core/Log.h"
#include "eng/core/Trace.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/harness/NodeDump.h"
#include "eng/input/EventDispatcher.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"

namespace eng::frame {

namespace {

// Null when the director has no device; callers take null to mean that there is no window to act
// on.
SDL_Window* window() {
    RenderDevice* d = Director::instance().getRenderDevice();
    return d ? static_cast<SDL_Window*>(d->nativeWindow()) : nullptr;
}

// A mouse button event at a point of the frame (pixels), in the window's own points.
bool pushMouse(Uint32 type, Vec2 px) {
    SDL_Window* win = window();
    if (!win) return false;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    const Size frame = Director::instance().getFrameSize();
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(win);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // Scales frame pixels to window points: with a 2048-pixel frame in a 1024-point window, x =
    // 512 becomes 256. The lower bound of 1 keeps an empty frame from dividing by zero.
    e.button.x = static_cast<int>(px.x * static_cast<float>(ww) / std::max(frame.width, 1.f));
    e.button.y = static_cast<int>(px.y * static_cast<float>(wh) / std::max(frame.height, 1.f));
    // SDL returns 1 only when the event was queued; a filtered or failed push gives false, and the
    // caller then sends the touch directly.
    return SDL_PushEvent(&e) == 1;
}

}  // namespace

bool run(float dt, ScriptRunner* script) {
    if (script) script->frame(dt);
    // A window's controllers arrive with its events; a headless run reads them here.
    if (Director::instance().isHeadless()) Gamepads::instance().pump();
    focus::Navigator::instance().frame();
    // Must come before step(), so that whatever reads the clock during this frame sees the time at
    // its end.
    if (Clock::isSimulated()) Clock::advance(dt);
    return Director::instance().step(dt);
}

bool shot(const std::string& path) {
    auto& d = Director::instance();
    bool ok = false;
    // Without a device nothing is drawn or written, but the trace line still appears, with ok
    // false.
    if (RenderDevice* dev = d.getRenderDevice()) {
        d.drawScene();
        ok = savePng(dev->readPixels(), path);
    }
    Trace::event("shot", {{"file", path}, {"ok", ok}});
    return ok;
}

bool dump(const std::string& path) {
    bool ok = writeSceneDump(path);
    Trace::event("dump", {{"file", path}, {"ok", ok}});
    return ok;
}

void enterBackground(Application* app) {
    Trace::event("app", {{"state", "background"}});
    if (app) app->applicationDidEnterBackground();
}

void enterForeground(Application* app) {
    Trace::event("app", {{"state", "foreground"}});
    if (app) app->applicationWillEnterForeground();
}

void followFrameSize(Application* app) {
    auto& director = Director::instance();
    RenderDevice* device = director.getRenderDevice();
    if (!device) return;
    const Size px = device->pixelSize();
    const Size old = director.getFrameSize();
    // An empty size is ignored and the old frame kept. An unchanged size returns too, so calling
    // this repeatedly traces and notifies once per change.
    if (px.width <= 0 || px.height <= 0 || (px.width == old.width && px.height == old.height)) return;
    // Set before the application is told, so that its callback finds the new size in the director.
    director.setFrameSize(px);
    Trace::event("resize", {{"width", static_cast<int>(px.width)}, {"height", static_cast<int>(px.height)}});
    if (app) app->applicationDidChangeFrameSize();
}

// The callbacks keep the raw app pointer, so the application must outlive the host. Every touch
// uses id 0, which limits a script to one finger at a time.
ScriptHost host(Application* app) {
    auto& input = EventDispatcher::instance();
    ScriptHost h;
    h.down = [&input](Vec2 p) { input.touchBegan(0, p); };
    h.move = [&input](Vec2 p) { input.touchMoved(0, p); };
    h.up = [&input](Vec2 p) { input.touchEnded(0, p); };
    h.keyPress = [&input](int code) { input.keyPressed(code); };
    h.keyRelease = [&input](int code) { input.keyReleased(code); };
    h.padButton = [](int button, bool down) { Gamepads::instance().setVirtualButton(button, down); };
    h.padStick = [](Vec2 v) { Gamepads::instance().setVirtualStick(v); };
    h.padUnplug = [] { Gamepads::instance().unplugVirtual(); };
    h.shot = [](const std::string& f) { shot(f); };
    h.dump = [](const std::string& f) { dump(f); };
    h.background = [app] { enterBackground(app); };
    h.foreground = [app] { enterForeground(app); };
    h.quit = [] { Director::instance().end(); };
    h.settledScreen = []() -> std::string {
        const auto& d = Director::instance();
        return d.getRunningScene() && !d.isInTransition() ? d.getRunningScene()->screenName() : "";
    };
    h.untilEnded = [](const std::string& screen, bool reached) {
        Trace::event("until", {{"screen", screen}, {"reached", reached}});
        if (!reached) ENG_LOGW("until: %s did not come in time", screen.c_str());
    };
    // With a window these go through the system, as a person's would: the window's events are
    // mapped by the same code as the mouse and the keyboard.
    h.pixelDown = [&input](Vec2 p) {
        if (!pushMouse(SDL_MOUSEBUTTONDOWN, p)) input.touchBegan(0, Director::instance().pixelToDesign(p));
    };
    h.pixelUp = [&input](Vec2 p) {
        if (!pushMouse(SDL_MOUSEBUTTONUP, p)) input.touchEnded(0, Director::instance().pixelToDesign(p));
    };
    h.resize = [](int w, int hgt) {
        SDL_Window* win = window();
        if (win) SDL_SetWindowSize(win, w, hgt);
        // Here ok says only that a window was there to ask; the size actually reached is traced by
        // followFrameSize() as "resize".
        Trace::event("resize_asked", {{"width", w}, {"height", hgt}, {"ok", win != nullptr}});
        if (!win) ENG_LOGW("resize: only a window can be resized");
    };
    h.fullscreen = [] {
        if (!window()) {
            ENG_LOGW("fullscreen: only a window can go full screen");
            return;
        }
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window());
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        // SDL copies an event as it queues it, so the same struct can be altered and pushed again
        // as the release.
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    };
    return h;
}

}  // namespace eng::frame
