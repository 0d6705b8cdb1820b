#pragma once
// The goodbye: a waving child on white and a goodbye sound, then the app ends by itself. It
// takes no input.

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class SkeletonAnimation;
}

class SceneBye : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneBye", BannerAtInit::Hide, false, 0};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch*, eng::Event*) override;

    bool frozen = false;

private:
    eng::SkeletonAnimation* waving_ = nullptr;
};
