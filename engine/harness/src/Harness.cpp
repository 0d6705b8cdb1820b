/*
 * Drives the engine with no window, sound or real clock, so that a test can play a program frame
 * by frame and look at the result. Input goes straight to the event dispatcher, and time moves
 * only as frames are stepped by the director's fixed interval. Scripts and drags take turns with
 * those frames through a script runner. The director, the audio engine and the clock are shared by
 * the whole process, so building or destroying a harness resets the director for everyone.
 */
#include "eng/harness/Harness.h"

#include <cmath>
#include <functional>

#include "Frame.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Clock.h"
#include "eng/director/Application.h"
#include "eng/director/Director.h"
#include "eng/harness/NodeDump.h"
#include "eng/input/EventDispatcher.h"
#include "eng/render/Png.h"
#include "eng/render/RenderDevice.h"

namespace eng {

Harness::Harness(int width, int height) {
    auto& d = Director::instance();
    d.reset();
    Clock::useSimulatedTime(true);
    AudioEngine::instance().init(true);
    RenderDeviceOptions o;
    o.width = width;
    o.height = height;
    o.headless = true;
    o.vsync = false;
    device_ = RenderDevice::create(o);
    d.setHeadless(true);
    d.setRenderDevice(device_.get());
    d.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    d.setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                              ResolutionPolicy::FixedHeight);
}

// The director holds a bare pointer to the device, so it is reset in this body, before the device
// member is destroyed.
Harness::~Harness() {
    // As the program ends: the application hears of it while its scenes are still there.
    if (app_) app_->applicationWillTerminate();
    Director::instance().reset();
    AudioEngine::instance().shutdown();
    Clock::wakeAll();
}

// The application is kept before it starts, so the destructor tells it of the end even when the
// launch returns false. It must outlive the harness.
bool Harness::launch(Application& app) {
    app_ = &app;
    return app.applicationDidFinishLaunching();
}

void Harness::run(Ref<Scene> scene) {
    Director::instance().runWithScene(std::move(scene));
}

void Harness::stepFrames(int n) {
    const auto dt = static_cast<float>(Director::instance().getAnimationInterval());
    for (int i = 0; i < n; ++i) frame::run(dt, nullptr);
}

void Harness::advance(double seconds) {
    if (seconds <= 0) return;
    const double dt = Director::instance().getAnimationInterval();
    stepFrames(std::max(1, static_cast<int>(std::lround(seconds / dt))));
}

double Harness::time() const {
    return Clock::now();
}

void Harness::down(float x, float y) {
    EventDispatcher::instance().touchBegan(0, {x, y});
}
void Harness::move(float x, float y) {
    EventDispatcher::instance().touchMoved(0, {x, y});
}
void Harness::up(float x, float y) {
    EventDispatcher::instance().touchEnded(0, {x, y});
}

// The frame between the two lets the scene run with the finger down. None follows the release, so
// step again to see what it sets going.
void Harness::tap(float x, float y) {
    down(x, y);
    stepFrames(1);
    up(x, y);
}

void Harness::drag(float x1, float y1, float x2, float y2, double seconds) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Drag;
    c.from = {x1, y1};
    c.to = {x2, y2};
    c.seconds = static_cast<float>(seconds);
    ScriptRunner r({c}, host());
    const auto dt = static_cast<float>(Director::instance().getAnimationInterval());
    r.frame(dt);
    while (!r.finished()) {
        frame::run(dt, nullptr);
        r.frame(dt);
    }
}

void Harness::key(int code) {
    EventDispatcher::instance().keyPressed(code);
    stepFrames(1);
    EventDispatcher::instance().keyReleased(code);
}

void Harness::background() {
    frame::enterBackground(app_);
}
void Harness::foreground() {
    frame::enterForeground(app_);
}

ScriptHost Harness::host() {
    return frame::host(app_);
}

// A script with mistakes returns them before any command is played. An empty list means that it
// parsed, even if the director ended before its last command.
std::vector<std::string> Harness::runScript(std::string_view text) {
    ScriptParse p = parseScript(text);
    if (!p.ok()) return p.errors;
    ScriptRunner r(std::move(p.commands), host());
    const auto dt = static_cast<float>(Director::instance().getAnimationInterval());
    // Ends right after the last command's input; its effects show from the next frame on.
    r.frame(dt);
    while (!r.finished() && !Director::instance().isEnding()) {
        frame::run(dt, nullptr);
        r.frame(dt);
    }
    return {};
}

rapidjson::Document Harness::dump() const {
    rapidjson::Document doc;
    doc.Parse(dumpRunningScene().c_str());
    return doc;
}

std::string Harness::dumpText() const {
    return dumpRunningScene();
}

Image Harness::shot() {
    Director::instance().drawScene();
    return device_->readPixels();
}

bool Harness::shot(const std::string& path) {
    return frame::shot(path);
}

std::vector<std::string> Harness::trace() const {
    return recorder_.lines();
}
std::vector<std::string> Harness::trace(std::string_view ev) const {
    return recorder_.events(ev);
}
void Harness::clearTrace() {
    recorder_.clear();
}

Scene* Harness::runningScene() const {
    return Director::instance().getRunningScene();
}

// Depth first, each node before its children, so among nodes of the same name the first one met
// wins. Null when no scene runs or none matches.
Node* Harness::find(std::string_view name) const {
    std::function<Node*(Node*)> walk = [&](Node* n) -> Node* {
        if (n->getName() == name) return n;
        for (auto& c : n->getSortedChildren())
            if (Node* hit = walk(c.get())) return hit;
        return nullptr;
    };
    Scene* s = runningScene();
    return s ? walk(s) : nullptr;
}

}  // namespace eng
