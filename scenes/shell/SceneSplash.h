#pragma once
// The first screen: the maker's animated logo with its jingle, then a loading bar while the
// game's fifteen picture packs come in, then the title screen. It takes no input.

#include "eng/director/Scene.h"

namespace eng {
class ProgressTimer;
}

class SceneSplash : public eng::Layer {
public:
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOrvikStudio();
    void loadAsset();
    void finish();

    static constexpr int kPackCount = 15;

private:
    // A pack's turn on the bar: it goes in once its atlas is decoded (waiting for it if need be).
    void packTurn(int i);
    void packArrived(int i);

    eng::ProgressTimer* bar_ = nullptr;
    bool decoded_[kPackCount] = {};
    bool turnReached_[kPackCount] = {};
    bool counted_[kPackCount] = {};
};
