#pragma once
// A small stand-in application: coloured panels, a node sliding to and fro, and a touch listener
// that writes every touch to the trace. The back key ends the program.

#include "eng/director/Application.h"

class ExampleApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
