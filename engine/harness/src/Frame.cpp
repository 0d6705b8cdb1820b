/*
 * Implements the frame step, the file outputs and the script callbacks that the program loop and
 * the test harness have in common. Scripted input goes to the event dispatcher, while quitting and
 * drawing go through the director.
 */
#include "Frame.h"

#include "eng/core/Clock.h"
#include "eng/core/Trace.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/harness/NodeDump.h"
#include "eng/input/EventDispatcher.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"

namespace eng::frame {

// The order matters: input is issued first, then simulated time moves on, so the director's update
// already sees the new time. A caller that drives its own ScriptRunner passes null here.
bool run(float dt, ScriptRunner* script) {
    if (script) script->frame(dt);
    if (Clock::isSimulated()) Clock::advance(dt);
    return Director::instance().step(dt);
}

bool shot(const std::string& path) {
    auto& d = Director::instance();
    bool ok = false;
    // Without a device nothing is written, but the trace event still reports the attempt with ok
    // false.
    if (RenderDevice* dev = d.getRenderDevice()) {
        d.drawScene();
        ok = savePng(dev->readPixels(), path);
    }
    Trace::event("shot", {{"file", path}, {"ok", ok}});
    return ok;
}

bool dump(const std::string& path) {
    bool ok = writeSceneDump(path);
    Trace::event("dump", {{"file", path}, {"ok", ok}});
    return ok;
}

void enterBackground(Application* app) {
    Trace::event("app", {{"state", "background"}});
    if (app) app->applicationDidEnterBackground();
}

void enterForeground(Application* app) {
    Trace::event("app", {{"state", "foreground"}});
    if (app) app->applicationWillEnterForeground();
}

// The callbacks keep the app pointer, so a non-null app must outlive the host. Results of shot and
// dump are dropped; a failure shows only in the trace.
ScriptHost host(Application* app) {
    auto& input = EventDispatcher::instance();
    ScriptHost h;
    h.down = [&input](Vec2 p) { input.touchBegan(0, p); };
    h.move = [&input](Vec2 p) { input.touchMoved(0, p); };
    h.up = [&input](Vec2 p) { input.touchEnded(0, p); };
    h.keyPress = [&input](int code) { input.keyPressed(code); };
    h.keyRelease = [&input](int code) { input.keyReleased(code); };
    h.shot = [](const std::string& f) { shot(f); };
    h.dump = [](const std::string& f) { dump(f); };
    h.background = [app] { enterBackground(app); };
    h.foreground = [app] { enterForeground(app); };
    h.quit = [] { Director::instance().end(); };
    return h;
}

}  // namespace eng::frame
