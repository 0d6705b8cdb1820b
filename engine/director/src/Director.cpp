/*
 * Maps design units to frame pixels, moves scenes through three slots and runs the per-frame step.
 * replaceScene only fills pending_; applyPending later moves it into running_, either as a
 * straight cut or by parking the old scene in outgoing_ while fadeLength_ is above zero. step
 * updates the actions and the fade before it applies what is pending and draws. applyGeometry
 * computes the current scale and offset, and fitFor derives a separate fit for a scene built at
 * another size.
 */
#include "eng/director/Director.h"

#include <algorithm>
#include <cmath>

#include "eng/core/Log.h"
#include "eng/core/MemoryUse.h"
#include "eng/core/Trace.h"
#include "eng/input/EventDispatcher.h"
#include "eng/render/RenderDevice.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/RenderContext.h"

namespace eng {

Director& Director::instance() {
    static Director d;
    return d;
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    applyGeometry();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
    applyGeometry();
}

void Director::applyGeometry() {
    // A size that is not positive would divide by zero below, so the previous geometry stays in
    // force.
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || designSize_.width <= 0 || designSize_.height <= 0)
        return;
    if (policy_ == ResolutionPolicy::FixedHeight) {
        scale_ = frameSize_.height / designSize_.height;
        winSize_ = {frameSize_.width / scale_, designSize_.height};
        offset_ = {0, 0};
    } else {
        // The smaller ratio keeps the whole design visible. A 1024x768 design in a 1920x1080 frame
        // gets min(1.875, 1.40625) = 1.40625, is 1440 pixels wide and has bars of 240 on the left
        // and right.
        scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
        winSize_ = designSize_;
        offset_ = {(frameSize_.width - designSize_.width * scale_) * 0.5f,
                   (frameSize_.height - designSize_.height * scale_) * 0.5f};
    }
    if (device_) device_->setDesignToPixels(scale_, offset_);
}

Director::Fit Director::fitFor(const Scene* scene) const {
    const Size built = scene ? scene->getContentSize() : winSize_;
    // Differences under half a unit are treated as rounding, so such a scene uses the current
    // geometry instead of being refitted.
    if (built.width <= 0 || built.height <= 0 ||
        (std::abs(built.width - winSize_.width) < 0.5f && std::abs(built.height - winSize_.height) < 0.5f))
        return {scale_, offset_, winSize_};
    const float scale = std::min(frameSize_.width / built.width, frameSize_.height / built.height);
    return {
        scale,
        {(frameSize_.width - built.width * scale) * 0.5f, (frameSize_.height - built.height * scale) * 0.5f},
        built};
}

Vec2 Director::pixelToDesign(Vec2 p) const {
    const Fit f = fitFor(running_.get());
    // Inverts px = offset + design * scale; y is flipped first because the input counts down from
    // the top while the offset is measured from the bottom.
    return {(p.x - f.offset.x) / f.scale, (frameSize_.height - p.y - f.offset.y) / f.scale};
}

void Director::setRenderDevice(RenderDevice* device) {
    device_ = device;
    if (device_) device_->setDesignToPixels(scale_, offset_);
}

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) return;
    Trace::event("scene", {{"name", scene->screenName()}, {"fade", 0.0}});
    if (running_) {
        ENG_LOGW("director: runWithScene with a scene running; replacing it");
    }
    pending_ = std::move(scene);
    pendingFade_ = 0;
    hasPending_ = true;
    applyPending();
}

void Director::replaceScene(Ref<Scene> scene, float fadeSeconds) {
    if (!scene) return;
    fadeSeconds = std::max(0.f, fadeSeconds);
    Trace::event("scene", {{"name", scene->screenName()}, {"fade", fadeSeconds}});
    // A second request before the first is applied overwrites it, so the last one wins.
    pending_ = std::move(scene);
    pendingFade_ = fadeSeconds;
    hasPending_ = true;
}

void Director::applyPending() {
    // A replacement asked for during a fade waits for its end.
    if (!hasPending_ || fadeLength_ > 0) return;
    hasPending_ = false;
    Ref<Scene> next = std::move(pending_);
    auto& input = EventDispatcher::instance();
    // Without a running scene there is nothing to fade from, so the request falls through to the
    // straight cut.
    if (pendingFade_ > 0 && running_) {
        outgoing_ = std::move(running_);
        running_ = std::move(next);
        fadeLength_ = pendingFade_;
        fadeElapsed_ = 0;
        input.setEnabled(false);
        input.setRoot(nullptr);
    } else {
        input.cancelAllTouches();
        // The old scene is held in a local until running_ and the input root point at the new one,
        // so its destructor runs with the switch already made.
        Ref<Scene> old = std::move(running_);
        running_ = std::move(next);
        input.setRoot(running_);
        if (old) giveBackIn_ = kGiveBackFrames;
        old.reset();  // destroyed here unless someone else keeps it
    }
}

void Director::pause() {
    paused_ = true;
    ActionManager::instance().setPaused(true);
}

void Director::resume() {
    paused_ = false;
    ActionManager::instance().setPaused(false);
}

void Director::end() {
    if (!ending_) Trace::event("exit");
    ending_ = true;
}

bool Director::step(float dt) {
    if (ending_) return false;
    if (!animating_) return true;
    ActionManager::instance().update(dt);
    if (fadeLength_ > 0 && !paused_) {
        fadeElapsed_ += dt;
        // The small tolerance keeps rounding in the summed dt values from stretching the fade by
        // an extra frame.
        if (fadeElapsed_ + 1e-6f >= fadeLength_) {
            fadeLength_ = 0;
            fadeElapsed_ = 0;
            outgoing_.reset();
            giveBackIn_ = kGiveBackFrames;
            auto& input = EventDispatcher::instance();
            input.setRoot(running_);
            input.setEnabled(true);
        }
    }
    // Comes after the fade's end, so a replacement that waited for it starts in this same step. It
    // also runs while paused, though a fade's clock then stands still.
    applyPending();
    // A count of 3 set earlier in this step drops to 2 here, and giveBack runs two steps later.
    if (giveBackIn_ > 0 && --giveBackIn_ == 0) memory::giveBack();
    drawScene();
    return !ending_;
}

void Director::drawScene() {
    if (!device_) return;
    device_->beginFrame({0, 0, 0, 255});
    Renderer& r = device_->renderer();
    Scene* shown = running_.get();
    float black = 0;  // opacity of the fade's black cover, 0..1
    if (fadeLength_ > 0) {
        // With a fade of 1 second, 0.25 shows the old scene under half black, 0.5 the new scene
        // under full black, and 0.75 the new scene under half black again.
        float half = fadeLength_ * 0.5f;
        if (fadeElapsed_ < half) {
            shown = outgoing_.get();
            black = fadeElapsed_ / half;
        } else {
            black = 1 - (fadeElapsed_ - half) / half;
        }
    }
    // Nothing is drawn outside the visible window (the bars stay black).
    const Fit fit = fitFor(shown);
    device_->setDesignToPixels(fit.scale, fit.offset);
    const Rect visible{0, 0, fit.visible.width, fit.visible.height};
    r.pushClip(visible);
    if (shown) {
        RenderContext ctx(r);
        shown->visit(ctx);
    }
    if (black > 0) {
        auto a = static_cast<uint8_t>(std::clamp(black, 0.f, 1.f) * 255.f + 0.5f);
        r.fillRect(visible, Affine::identity(), {0, 0, 0, a}, BlendMode::Normal);
    }
    r.popClip();
    device_->endFrame();
    // Puts back the current geometry, since the fit set above may belong to a scene built for
    // another size.
    device_->setDesignToPixels(scale_, offset_);
}

void Director::reset() {
    EventDispatcher::instance().reset();
    outgoing_.reset();
    running_.reset();
    pending_.reset();
    hasPending_ = false;
    fadeLength_ = 0;
    fadeElapsed_ = 0;
    pendingFade_ = 0;
    paused_ = false;
    ActionManager::instance().setPaused(false);
    animating_ = true;
    ending_ = false;
    frameSize_ = kDefaultSize;
    designSize_ = kDefaultSize;
    policy_ = ResolutionPolicy::FixedHeight;
    interval_ = 1.0 / 60;
    device_ = nullptr;
    // Runs after device_ is cleared, so the default geometry is recomputed without being sent to
    // the old device.
    applyGeometry();
}

}  // namespace eng
