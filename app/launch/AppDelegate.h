#pragma once
// The game's application object: fixes the design resolution and the screen geometry, prepares
// the services every scene needs, and runs the first scene; pauses and resumes the frame loop
// and the sound when the window is minimised and restored.

#include <functional>

#include "eng/director/Application.h"
#include "eng/director/Scene.h"

class AppDelegate : public eng::Application {
public:
    // The first scene (the splash); set by the program before it runs the app.
    static std::function<eng::Ref<eng::Scene>()> firstScene;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
