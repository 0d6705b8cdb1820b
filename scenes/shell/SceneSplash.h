#pragma once
// The first screen: the maker's animated logo with its jingle, then a loading bar while the
// game's fifteen picture packs come in, then the title screen. It takes no input.

#include <string>

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class ProgressTimer;
}

class SceneSplash : public eng::Layer {
public:
    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneSplash", BannerAtInit::Hide, false, 0};
    static eng::Ref<eng::Scene> scene();
    // Starts reading the splash's own pictures, so that the program can do it while its window opens.
    static void prepare();
    bool init() override;

    void playOrvikStudio();
    void loadAsset();
    void finish();

    static constexpr int kPackCount = 15;
    // The name of game pack i ("Kelvara-<i>").
    static std::string packName(int i);

private:
    // Pack i's turn: its frames go into the frame cache, and the bar moves on.
    void packTurn(int i);

    eng::ProgressTimer* bar_ = nullptr;
};
