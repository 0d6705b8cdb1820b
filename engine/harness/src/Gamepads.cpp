#include "Gamepads.h"

#include <cmath>
#include <string>

#include "eng/core/Log.h"
#include "eng/core/Trace.h"
#include "eng/focus/Focus.h"
#include "eng/input/EventDispatcher.h"

namespace eng {

namespace {

// Past half way the stick holds an arrow; it lets go under a quarter, so a hand resting near the
// edge does not flicker between the two.
constexpr int kStickOn = 16384, kStickOff = 8192;

int keyFor(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            return KEY_ENTER;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return KEY_BACK;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KEY_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KEY_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KEY_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KEY_RIGHT;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KEY_BACKTAB;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KEY_TAB;
        default:
            return KEY_NONE;
    }
}

int arrow(bool horizontal, int sign) {
    if (horizontal) return sign < 0 ? KEY_LEFT : KEY_RIGHT;
    return sign < 0 ? KEY_DOWN : KEY_UP;
}

}  // namespace

Gamepads& Gamepads::instance() {
    static auto* g = new Gamepads;
    return *g;
}

void Gamepads::start(bool onlyVirtual) {
    if (started_) return;
    onlyVirtual_ = onlyVirtual;
    // A headless run has no window to hold the keyboard focus, which the library otherwise
    // wants before it passes a button on.
    if (onlyVirtual) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ENG_LOGW("game controllers: %s", SDL_GetError());
        return;
    }
    started_ = true;
}

void Gamepads::open(int deviceIndex) {
    if (onlyVirtual_ && !SDL_JoystickIsVirtual(deviceIndex)) return;
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        ENG_LOGW("game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) {
        SDL_GameControllerClose(c);  // opened twice: the library counts, we keep one
        return;
    }
    pads_[id] = Pad{c};
    const char* name = SDL_GameControllerName(c);
    Trace::event("pad", {{"op", "added"}, {"name", name ? name : ""}});
}

void Gamepads::close(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    Pad pad = it->second;
    pads_.erase(it);
    auto& input = EventDispatcher::instance();
    // What it held is let go: the arrows its stick held, and a thing it was carrying is put back.
    if (pad.stickX) input.keyReleased(arrow(true, pad.stickX));
    if (pad.stickY) input.keyReleased(arrow(false, pad.stickY));
    focus::Navigator::instance().cancel();
    SDL_GameControllerClose(pad.controller);
    Trace::event("pad", {{"op", "removed"}});
}

void Gamepads::stickAxis(Pad& pad, bool horizontal, int value) {
    int& held = horizontal ? pad.stickX : pad.stickY;
    // The library's y grows downwards; ours upwards.
    const int v = horizontal ? value : -value;
    int now = held;
    if (std::abs(v) > kStickOn)
        now = v < 0 ? -1 : 1;
    else if (std::abs(v) < kStickOff)
        now = 0;
    if (now == held) return;
    auto& input = EventDispatcher::instance();
    if (held) input.keyReleased(arrow(horizontal, held));
    held = now;
    if (held) input.keyPressed(arrow(horizontal, held));
}

void Gamepads::handle(const SDL_Event& e) {
    auto& input = EventDispatcher::instance();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!pads_.count(e.cbutton.which)) break;
            const int key = keyFor(e.cbutton.button);
            if (key == KEY_NONE) break;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                input.keyPressed(key);
            else
                input.keyReleased(key);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end()) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickAxis(it->second, true, e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickAxis(it->second, false, e.caxis.value);
            break;
        }
        default:
            break;
    }
}

void Gamepads::pump() {
    if (!started_) return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0)
        handle(e);
    // The raw joystick events behind them are not ours to keep.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

bool Gamepads::plugVirtual() {
    start(true);
    if (!started_) return false;
    if (virtualIndex_ >= 0) return true;
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "virtual pad";
    virtualIndex_ = SDL_JoystickAttachVirtualEx(&d);
    if (virtualIndex_ < 0) {
        ENG_LOGW("virtual pad: %s", SDL_GetError());
        return false;
    }
    pump();  // it is opened now, not a frame later
    return true;
}

namespace {
SDL_Joystick* virtualJoystick(int index) {
    if (index < 0) return nullptr;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    return id < 0 ? nullptr : SDL_JoystickFromInstanceID(id);
}
}  // namespace

void Gamepads::setVirtualButton(int button, bool down) {
    if (!plugVirtual()) return;
    if (SDL_Joystick* j = virtualJoystick(virtualIndex_))
        SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
    // Heard now, as a script's key is: a release and the next press in one frame stay two events.
    pump();
}

void Gamepads::setVirtualStick(Vec2 v) {
    if (!plugVirtual()) return;
    SDL_Joystick* j = virtualJoystick(virtualIndex_);
    if (!j) return;
    auto axis = [](float f) { return static_cast<Sint16>(std::lround(std::clamp(f, -1.f, 1.f) * 32767)); };
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, axis(v.x));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, axis(-v.y));
    pump();
}

void Gamepads::unplugVirtual() {
    if (virtualIndex_ < 0) return;
    SDL_JoystickDetachVirtual(virtualIndex_);
    virtualIndex_ = -1;
    pump();
}

}  // namespace eng
