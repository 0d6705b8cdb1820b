#pragma once
// The director: screen geometry (design resolution and policy), the running scene and scene
// replacement with an optional fade through black, and one step of the main loop (update the
// actions, apply a pending replacement, draw). The platform loop (events, clock, presenting) is
// runApplication in the harness module; tests drive step() directly.

#include <functional>
#include <memory>

#include "eng/core/Math.h"
#include "eng/director/Scene.h"

namespace eng {

class RenderDevice;
class EventDispatcher;

enum class ResolutionPolicy {
    // The design height fills the frame; the visible width follows the frame's aspect ratio.
    FixedHeight,
    // The whole design area is visible, scaled to fit; bars fill the rest of the frame.
    ShowAll,
};

class Director {
public:
    static Director& instance();

    // --- geometry ------------------------------------------------------------------------------
    // The frame (window or offscreen surface) size in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The window in design units after the policy: FixedHeight (frameW * designH / frameH, designH);
    // ShowAll: the design size.
    Size getVisibleSize() const { return winSize_; }
    // Design units to pixels: px = offset + design * scale (y measured up from the frame's bottom).
    float getDesignScale() const { return scale_; }
    Vec2 getDesignOffset() const { return offset_; }
    // A point of the frame in pixels (top-down, as the platform reports it) to design units of the
    // running scene (see Fit).
    Vec2 pixelToDesign(Vec2 pixelTopDown) const;

    // Where a scene is drawn in the frame. A scene keeps the visible size it was built for (its
    // content size); when the frame has changed since (a resize, full screen), it is shown whole,
    // scaled to fit and centred, with black bars, until the next scene is built for the new shape.
    struct Fit {
        float scale = 1;
        Vec2 offset;  // pixels, from the frame's bottom-left
        Size visible;
    };
    Fit fitFor(const Scene* scene) const;

    // --- timing --------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // --- scenes --------------------------------------------------------------------------------
    // The first scene, shown at once. Trace "scene" {name, fade: 0}.
    void runWithScene(Ref<Scene> scene);
    // Asks for a replacement, applied between the update and the drawing of the next step (never
    // inside a listener or an action). With fadeSeconds > 0 the old scene fades to black during the
    // first half (still updating), the new one fades in during the second half, and the old scene is
    // released at the end. Input is off during the fade. Trace "scene" {name, fade} on every ask.
    void replaceScene(Ref<Scene> scene, float fadeSeconds = 0);
    // The scene on screen; during a fade, the incoming one.
    Scene* getRunningScene() const { return running_.get(); }
    // The scene fading out, or null.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return fadeLength_ > 0; }

    // --- loop ------------------------------------------------------------------------------------
    // Pauses the action manager (timers and actions stop; drawing goes on).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops updating and drawing altogether (the app went to the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the main loop to finish after this step. Trace "exit".
    void end();
    bool isEnding() const { return ending_; }

    void setHeadless(bool h) { headless_ = h; }
    bool isHeadless() const { return headless_; }

    // The device drawn into (not owned); null draws nothing.
    void setRenderDevice(RenderDevice* device);
    RenderDevice* getRenderDevice() const { return device_; }

    // One frame of dt seconds: update the actions, apply a pending replacement, advance the fade,
    // draw. Returns false once end() was called.
    bool step(float dt);
    // Draws the current frame into the device (step calls it).
    void drawScene();

    // Drops every scene and returns to the defaults (tests, shutdown).
    void reset();

private:
    Director() = default;
    void applyGeometry();
    void applyPending();

    // Until the program sets its own: the frame from the device, the design from the application.
    static constexpr Size kDefaultSize{1024, 768};
    Size frameSize_ = kDefaultSize;
    Size designSize_ = kDefaultSize;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    Size winSize_ = kDefaultSize;
    float scale_ = 1;
    Vec2 offset_;
    double interval_ = 1.0 / 60;

    Ref<Scene> running_;
    Ref<Scene> outgoing_;
    Ref<Scene> pending_;
    float pendingFade_ = 0;
    bool hasPending_ = false;
    float fadeLength_ = 0;  // > 0 while a fade runs
    float fadeElapsed_ = 0;
    // Frames until the heap's free pages go back to the system, after a scene has gone (0: none
    // due): long enough for its pictures' textures to be let go first.
    int giveBackIn_ = 0;
    static constexpr int kGiveBackFrames = 3;

    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    bool headless_ = false;
    RenderDevice* device_ = nullptr;
};

}  // namespace eng
