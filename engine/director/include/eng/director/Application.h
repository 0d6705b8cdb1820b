#pragma once
// The program's application object: the engine calls it around opening the window, once the
// window exists, and when the app goes to the background or comes back.

namespace eng {

class Application {
public:
    virtual ~Application() = default;
    // Before the window opens (the asset roots and the data folder are set): work that needs no
    // window, such as reading the first screen's pictures on a worker, runs alongside its opening.
    virtual void applicationWillOpenWindow() {}
    // Sets up the geometry and runs the first scene; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised or lost the keyboard focus (or the platform sent the app to the
    // background).
    virtual void applicationDidEnterBackground() {}
    // The window was restored and has the focus again.
    virtual void applicationWillEnterForeground() {}
    // The window's close button (or the desktop's quit); false keeps the program running.
    virtual bool applicationShouldQuit() { return true; }
    // The full-screen key: false ignores it; otherwise the window switches and the program hears
    // the new state.
    virtual bool applicationMayToggleFullscreen() { return true; }
    virtual void applicationDidToggleFullscreen(bool /*fullscreen*/) {}
    // The frame's pixel size changed (a resize, full screen on or off); the director has the new
    // frame size. The screen on show stays as it was built, fitted into the new frame; the program
    // sets its geometry here for the screens built from now on.
    virtual void applicationDidChangeFrameSize() {}
    // The frame loop has ended (a quit, the script's end, a signal): the last moment to write
    // what the program keeps, before the scenes and the threads go.
    virtual void applicationWillTerminate() {}
    // The process's exit code once the frame loop has ended after a launch that succeeded.
    virtual int applicationExitCode() { return 0; }
};

}  // namespace eng
