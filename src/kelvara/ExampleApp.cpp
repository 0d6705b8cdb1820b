/*
 * Sets up a display, builds one scene and runs it. The launch step fixes the frame interval and
 * the design resolution before it makes the scene, because the layer's init places its boxes from
 * the Director's window size. From then on the layer receives touches and keys itself, a scheduled
 * callback moves one box, and the background and foreground calls stop and start the Director's
 * animation.
 */
#include "ExampleApp.h"

#include <cmath>

#include "eng/core/Trace.h"
#include "eng/director/Director.h"
#include "eng/render/Renderer.h"
#include "eng/scene/RenderContext.h"

using namespace eng;

namespace {

class ColorBox : public Node {
public:
    ColorBox(Color4B c, Size s) : colour_(c) { setContentSize(s); }
    const char* typeName() const override { return "ColorBox"; }
    void draw(RenderContext& ctx) override {
        Color4B c = colour_;
        // The box's own alpha is scaled by the opacity of the context: alpha 200 under opacity 128
        // gives 200 * 128 / 255 = 100.
        c.a = static_cast<uint8_t>(unsigned(c.a) * ctx.opacity / 255);
        ctx.renderer.fillRect({{0, 0}, getContentSize()}, ctx.transform, c, BlendMode::Normal);
    }

private:
    Color4B colour_;
};

class ExampleLayer : public Layer {
public:
    static Ref<Scene> scene() {
        auto s = Scene::create();
        auto l = std::make_shared<ExampleLayer>();
        // A layer whose init fails is left out, so the caller still gets a scene, only an empty
        // one.
        if (l->init()) s->addChild(l, 0, 1);
        return s;
    }

    bool init() override {
        if (!Layer::init()) return false;
        enableTouchHandlers();
        enableKeyHandlers();
        Size win = Director::instance().getWinSize();
        addChild(std::make_shared<ColorBox>(Color4B{40, 90, 160, 255}, win), -1);
        auto ground = std::make_shared<ColorBox>(Color4B{60, 150, 70, 255}, Size(win.width, 200));
        addChild(ground);
        auto sun = std::make_shared<ColorBox>(Color4B{250, 210, 60, 255}, Size(120, 120));
        sun->setPosition(win.width - 200, win.height - 200);
        addChild(sun);
        auto mover = std::make_shared<ColorBox>(Color4B{220, 70, 70, 255}, Size(80, 80));
        mover->setAnchorPoint({0.5f, 0.5f});
        mover->setName("mover");
        mover->setPosition(win.width / 2, 260);
        addChild(mover, 1);
        // Slides left and right, two seconds a round.
        Node* m = mover.get();
        float cx = win.width / 2;
        // The elapsed time is shared on the heap because the callback holds its captures as
        // constants and could not change a float of its own.
        auto t = std::make_shared<float>(0.f);
        m->schedule(
            [m, cx, t](float dt) {
                *t += dt;
                // One round takes two seconds: at 0.5 s the box is 300 to the right of the centre,
                // at 1.5 s 300 to the left.
                m->setPositionX(cx + 300 * std::sin(*t * 3.14159265f));
            },
            "slide");
        return true;
    }

    bool onTouchBegan(Touch* t, Event*) override {
        Trace::event("example_touch",
                     {{"phase", "began"}, {"x", t->getLocation().x}, {"y", t->getLocation().y}});
        return true;
    }
    void onTouchEnded(Touch* t, Event*) override {
        Trace::event("example_touch",
                     {{"phase", "ended"}, {"x", t->getLocation().x}, {"y", t->getLocation().y}});
    }
    void onKeyPressed(int code) override {
        if (code == KEY_BACK) Director::instance().end();
    }
};

}  // namespace

bool ExampleApp::applicationDidFinishLaunching() {
    auto& d = Director::instance();
    d.setAnimationInterval(1.0 / 60);
    d.setDesignResolutionSize(1366, 768, ResolutionPolicy::FixedHeight);
    // The check reads the visible size that the call above has just produced. A window twice as
    // wide as high would show 1536 units at a height of 768, more than 1366, and so changes to
    // ShowAll.
    if (d.getVisibleSize().width > 1366) d.setDesignResolutionSize(1366, 768, ResolutionPolicy::ShowAll);
    d.runWithScene(ExampleLayer::scene());
    return true;
}

void ExampleApp::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
}

void ExampleApp::applicationWillEnterForeground() {
    Director::instance().startAnimation();
}
