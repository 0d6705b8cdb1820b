#pragma once
// The animated title screen: the two children rise and greet, the title swings in and bounces
// to the product jingle, then the screen closes by itself into the first-run notice (while it is
// still due) or the main menu. It takes no input. It also brings the stored language into force.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class Sprite;
class SkeletonAnimation;
}  // namespace eng

class SceneLoading : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneLoading", BannerAtInit::Hide, false, 0.15f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool frozen = false;
    int nextScene = 0;  // 0 first-run notice, 1 main menu, 2 "who is playing?"

private:
    float offset_ = 0;
    eng::Sprite* title_ = nullptr;
    eng::SkeletonAnimation* boy_ = nullptr;
    eng::SkeletonAnimation* girl_ = nullptr;
};
