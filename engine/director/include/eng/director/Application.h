#pragma once
// The program's application object: the engine calls it once the window exists and when the app
// goes to the background or comes back.

namespace eng {

class Application {
public:
    virtual ~Application() = default;
    // Sets up the geometry and runs the first scene; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised (or the platform sent the app to the background).
    virtual void applicationDidEnterBackground() {}
    // The window was restored.
    virtual void applicationWillEnterForeground() {}
};

}  // namespace eng
