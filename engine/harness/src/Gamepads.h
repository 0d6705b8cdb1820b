#pragma once
// Game controllers as keys: each controller is opened when the system reports it and closed when
// it goes; A and Start press, B and Back go back, the d-pad and the left stick (past its dead
// zone) are the arrows, the shoulder buttons Tab and Shift+Tab. A window run takes every
// controller; a headless run only the virtual one its script plugs in, so that a pad on the
// machine running tests changes nothing.

#include <SDL.h>

#include <map>

#include "eng/core/Math.h"

namespace eng {

class Gamepads {
public:
    // Made on first use, never destroyed (the video library closes its devices at exit).
    static Gamepads& instance();

    // Starts listening for controllers (once): every one, or only virtual ones.
    void start(bool onlyVirtual);
    bool isStarted() const { return started_; }
    // One controller event of the window's (the others are ignored).
    void handle(const SDL_Event& e);
    // Headless runs: the controllers' events since the last frame, the rest left alone.
    void pump();

    // The script's virtual pad: plugged in on first use; buttons by SDL_GameControllerButton,
    // the stick in [-1, 1] with y up.
    void setVirtualButton(int button, bool down);
    void setVirtualStick(Vec2 v);
    void unplugVirtual();

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        int stickX = 0, stickY = 0;  // -1, 0, 1: which arrow the stick holds
    };
    bool plugVirtual();
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void stickAxis(Pad& pad, bool horizontal, int value);

    bool started_ = false;
    bool onlyVirtual_ = false;
    int virtualIndex_ = -1;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace eng
