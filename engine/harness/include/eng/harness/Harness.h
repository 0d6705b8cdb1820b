#pragma once
// Drives the engine from a test: a headless device, the simulated clock, and frames stepped one
// by one. Only one Harness should live at a time (the director and the dispatcher are shared).
//
//   Harness h(1024, 768);
//   h.run(MyScene::scene());
//   h.advance(1.0);
//   h.tap(512, 384);
//   auto doc = h.dump();   // RapidJSON document of the running scene

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Math.h"
#include "eng/core/Trace.h"
#include "eng/director/Scene.h"
#include "eng/harness/Script.h"
#include "eng/render/Renderer.h"

namespace eng {

class RenderDevice;
class Application;

class Harness {
public:
    // A headless frame of width x height pixels; the design resolution starts equal to it (the
    // application may set its own). Resets the director, the input and the clock, and starts the
    // silent sound player (stopped again when the harness goes).
    Harness(int width = 1024, int height = 768);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Launches an application object as the program would (it usually runs its first scene).
    bool launch(Application& app);
    // Runs a first scene directly.
    void run(Ref<Scene> scene);
    // One frame of 1/60 s (the animation interval): script input, clock, actions, drawing.
    void stepFrames(int n = 1);
    // As many frames as make up `seconds` (rounded to the nearest frame, at least one when > 0).
    void advance(double seconds);
    double time() const;

    // Touch input in design units. tap: down, one frame, up. drag: down, a move every frame over
    // `seconds`, up at the end point.
    void tap(float x, float y);
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void drag(float x1, float y1, float x2, float y2, double seconds);
    // Press, one frame, release.
    void key(int code);
    // The application goes to the background / comes back (needs launch()).
    void background();
    void foreground();

    // Plays a whole script (see Script.h) until it ends; returns its parse errors (empty: it ran).
    std::vector<std::string> runScript(std::string_view text);

    // The running scene's node tree (NodeDump.h's format).
    rapidjson::Document dump() const;
    std::string dumpText() const;
    // The current frame, drawn afresh.
    Image shot();
    bool shot(const std::string& path);

    // Trace lines since the harness was made; with ev, only those events.
    std::vector<std::string> trace() const;
    std::vector<std::string> trace(std::string_view ev) const;
    void clearTrace();

    RenderDevice& device() { return *device_; }
    Scene* runningScene() const;
    // The first node (depth first, drawing order) of the running scene with this name, or null.
    Node* find(std::string_view name) const;

private:
    ScriptHost host();
    std::unique_ptr<RenderDevice> device_;
    TraceRecorder recorder_;
    Application* app_ = nullptr;
};

}  // namespace eng
