#pragma once
// What the recitation games' tests share: the scene under the harness, the times at which sounds
// started (counted from the start of the screen), the sound button, and the frames shown.

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"

class PrayerGameFixture : public SceneFixture {
protected:
    static constexpr float kOffset = 171;
    // The sound button at the right edge.
    static constexpr float kSoundX = 965 + 2 * kOffset, kSoundY = 710;

    void start(std::function<eng::Ref<eng::Scene>()> first) {
        launch(std::move(first));
        t0_ = now();
    }
    // Seconds since the screen was built.
    double since() const { return now() - t0_; }
    // Start times of an effect, from the screen's start.
    std::vector<double> startsOf(const std::string& path) const {
        std::vector<double> out;
        for (double t : effectTimes(path)) out.push_back(t - t0_);
        return out;
    }
    // Moves the clock on to `t` seconds after the screen's start.
    void until(double t) { h().advance(t - since()); }
    bool soundButtonShown() const {
        auto* b = h().find("soundButton");
        return b && b->isVisible();
    }
    void tapSound() { h().tap(kSoundX, kSoundY); }
    std::string frameOf(const char* node) const {
        auto* s = dynamic_cast<eng::Sprite*>(h().find(node));
        return s ? s->frameName() : "(none)";
    }
    // The time the result or the map was asked for, from the screen's start; -1 if not yet.
    double leftAt(const char* screen) const {
        for (const auto& l : lines("scene"))
            if (l.str("name") == screen) return l.t - t0_;
        return -1;
    }

private:
    double t0_ = 0;
};
