#pragma once
// The window's events turned into engine input: the mouse as touch 0, each finger on a touchscreen
// as a touch of its own, keys, minimise or focus lost and restore or focus back as background and
// foreground, F11 as the full-screen switch, and the close button as the end of the program (each
// as the application allows).

#include <map>

namespace eng {

class Application;

class PlatformEvents {
public:
    // window: the SDL window (null: nothing to poll).
    // SDL starts with text input on; it stays off until a text field asks for it. With a window,
    // game controllers are listened for from now on.
    PlatformEvents(void* window, Application* app);
    // Handles every pending event.
    void poll();
    // Waits out the rest of the frame interval (vsync usually does it already); waits longer
    // while nothing is drawn.
    void pace(double interval, bool animating);

private:
    void toggleFullscreen(void* window);
    void* window_;
    Application* app_;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;  // SDL's finger id -> the engine's touch id
    bool inBackground_ = false;
    bool minimised_ = false, unfocused_ = false;
    unsigned long long frameStart_ = 0;
};

}  // namespace eng
