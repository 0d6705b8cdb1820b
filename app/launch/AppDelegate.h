#pragma once
// The game's application object: fixes the design resolution and the screen geometry, prepares
// the services every scene needs, and runs the first scene; pauses and resumes the frame loop
// and the sound when the window is minimised and restored (or loses and regains the focus); keeps
// the kiosk mode's ways out behind the adult check.

#include <functional>
#include <memory>
#include <string>

#include "app/launch/PlayerOptions.h"
#include "eng/director/Application.h"
#include "eng/director/Scene.h"

namespace eng {
class FolderLock;
}

class AppDelegate : public eng::Application {
public:
    // The first scene (the splash); set by the program before it runs the app.
    static std::function<eng::Ref<eng::Scene>()> firstScene;
    // What the first scene can start before the window exists (reading its pictures); may be empty.
    static std::function<void()> prepareFirstScene;
    // The player's options (files and command line), set by the program before it runs the app.
    static PlayerOptions options;
    // Where the full-screen choice is remembered (the user's options file); empty: nowhere.
    static std::string rememberIn;

    void applicationWillOpenWindow() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    bool applicationShouldQuit() override;
    bool applicationMayToggleFullscreen() override;
    void applicationDidToggleFullscreen(bool fullscreen) override;
    void applicationDidChangeFrameSize() override;
    void applicationWillTerminate() override;
    int applicationExitCode() override { return exitCode_; }

    AppDelegate();
    ~AppDelegate() override;

private:
    // Held while the program runs: one copy per data folder (app/launch/SecondCopy.h).
    std::unique_ptr<eng::FolderLock> dataLock_;
    // Counts play time and watches for its end, whatever screen is on (a node of no scene).
    eng::Ref<eng::Node> playWatch_;
    int exitCode_ = 0;
    bool refuseSecondCopy();
};
