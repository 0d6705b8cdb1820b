#pragma once
// Pieces shared by the program loop and the test harness.

#include <string>

#include "eng/harness/Script.h"

namespace eng {

class Application;

namespace frame {

// One frame: the script's input for it, the simulated clock (when simulated), then the director.
bool run(float dt, ScriptRunner* script);
// Draws the current state afresh and writes it as a PNG. Trace "shot" {file, ok}.
bool shot(const std::string& path);
// Writes the scene dump. Trace "dump" {file, ok}.
bool dump(const std::string& path);
// A script host that feeds the input dispatcher and the director; app may be null.
ScriptHost host(Application* app);
void enterBackground(Application* app);
void enterForeground(Application* app);
// When the drawing device's pixel size differs from the director's frame: the director takes the
// new size and the application hears of it. Trace "resize" {width, height}.
void followFrameSize(Application* app);

}  // namespace frame
}  // namespace eng
