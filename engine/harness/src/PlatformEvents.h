#pragma once
// The window's events turned into engine input: the mouse as touch 0, keys, minimise and restore
// as background and foreground, and the close button as the end of the program.

namespace eng {

class Application;

class PlatformEvents {
public:
    // window: the SDL window (null: nothing to poll).
    PlatformEvents(void* window, Application* app) : window_(window), app_(app) {}
    // Handles every pending event.
    void poll();
    // Waits out the rest of the frame interval (vsync usually does it already); waits longer
    // while nothing is drawn.
    void pace(double interval, bool animating);

private:
    void* window_;
    Application* app_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    unsigned long long frameStart_ = 0;
};

}  // namespace eng
