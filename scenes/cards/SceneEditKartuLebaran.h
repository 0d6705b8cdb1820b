#pragma once
// The card editor: the chosen greeting's lettering over one of fifteen backgrounds, in one of
// seven colours, saved as a PNG picture that the host copies to the user's pictures. The saved
// picture is the card background's unscaled area with a small watermark in its corner.

#include <string>
#include <vector>
#include "app/frame/SceneFrame.h"
#include "app/state/RecordKeys.h"

#include "eng/director/Scene.h"

namespace eng {
class Label;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class SceneEditKartuLebaran : public eng::Layer {
public:
    static constexpr int kBackgroundCount = 15;
    static constexpr int kColourCount = 7;
    // Colour of the lettering for each swatch.
    static const eng::Color3B kColours[kColourCount];
    // The record holding the number of the next saved card.
    static constexpr const char* kCounterKey = keys::kCardCounter;
    // How long the child reads that a card could not be written.
    static constexpr float kNotSavedSeconds = 4;

    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"SceneEditKartuLebaran", BannerAtInit::None, true, 0.15f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void ButtonBackCb(eng::MenuItem* sender);
    void ButtonDownloadCallback(eng::MenuItem* sender);
    // Tells the child, on screen and with a sound, that the last card was not saved.
    void showNotSaved();

    // The file name a card with number n is saved under ("Sorelda-<n>.png").
    static std::string cardFileName(int n);
    // The name for the next card: the counter (read from the records the first time) moved past
    // any number whose file is already in the writable directory, and that name claimed there (an
    // empty file made with O_EXCL), so an earlier card is never replaced, whoever else saves. The
    // counter then points after it and is stored.
    static std::string takeCardFileName();
    // Forgets the counter read from the records, as a new process would.
    static void forgetCounter();

    bool frozen = false;
    int nextScene = 0;  // 0 card chooser

    eng::Sprite* outerPanel = nullptr;
    eng::Sprite* cardFrame = nullptr;
    eng::Sprite* cardBackground = nullptr;
    eng::Sprite* letteringShadow = nullptr;
    eng::Sprite* lettering = nullptr;
    eng::Sprite* backgroundTitle = nullptr;
    eng::Sprite* colourTitle = nullptr;
    // Their tags hold the chosen thumbnail and swatch.
    eng::Sprite* backgroundMarker = nullptr;
    eng::Sprite* colourMarker = nullptr;
    std::vector<eng::Sprite*> thumbnails;
    std::vector<eng::Sprite*> swatches;
    eng::Sprite* watermark = nullptr;
    eng::Sprite* backdrop_ = nullptr;  // the sky and mosque behind everything
    eng::MenuItemSprite* backButton = nullptr;
    eng::MenuItemSprite* saveButton = nullptr;
    eng::Label* notSavedLabel = nullptr;  // made on the first failed save

private:
    static int counter_;
    static bool counterLoaded_;

    void buildWatermark();
    bool chooseColour(eng::Vec2 p);
    bool chooseBackground(eng::Vec2 p);
};
