#pragma once
// The goodbye: a waving child on white and a goodbye sound, then the app ends by itself. It
// takes no input.

#include "eng/director/Scene.h"

namespace eng {
class SkeletonAnimation;
}

class SceneBye : public eng::Layer {
public:
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch*, eng::Event*) override;
    void onKeyPressed(int) override {}
    void onKeyReleased(int) override {}

    bool frozen = false;

private:
    eng::SkeletonAnimation* waving_ = nullptr;
};
