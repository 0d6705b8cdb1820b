#pragma once
// The card editor: the chosen greeting's lettering over one of fifteen backgrounds, in one of
// seven colours, saved as a PNG picture that the host copies to the family's card folder, or
// printed after an adult's answer. The picture is the card background's unscaled area with a
// small watermark in its corner, named after the greeting and the day.

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "app/frame/SceneFrame.h"

#include "eng/director/Scene.h"

namespace eng {
class Label;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class SceneEditKartuLebaran : public eng::Layer {
public:
    SceneEditKartuLebaran();
    ~SceneEditKartuLebaran() override;
    static constexpr int kBackgroundCount = 15;
    static constexpr int kColourCount = 7;
    // Colour of the lettering for each swatch.
    static const eng::Color3B kColours[kColourCount];
    // How long the child reads what became of a card.
    static constexpr float kNoticeSeconds = 4;
    // A print command that has not ended by then is stopped and the printer said not to answer.
    static constexpr float kPrintSeconds = 20;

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
    // Asks the adult, then prints the card with the print command; never waits for it.
    void ButtonPrintCallback(eng::MenuItem* sender);
    // The "saved" moment: a flash over the card, a sound and the name it was saved under.
    void showSaved(const std::string& name);
    // Tells the child, on screen and with a sound, that the last card was not saved.
    void showNotSaved();
    // A line under the card for a few seconds.
    void showNotice(const std::string& text);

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
    eng::MenuItemSprite* printButton = nullptr;
    eng::Label* noticeLabel = nullptr;  // made the first time there is something to tell
    bool printing() const { return print_ != nullptr; }
    int printsEnded = 0;  // well or not, each told

private:
    // Draws the card into a new file of the writable folder, named after its greeting and today;
    // `written` gets whether it was, the full path and the name.
    void drawCard(std::function<void(bool ok, const std::string& path, const std::string& name)> written);
    void startPrint(const std::string& path);
    void watchPrint(float dt);
    void endPrint(const std::string& text);

    struct Print;
    std::unique_ptr<Print> print_;

    void buildWatermark();
    bool chooseColour(eng::Vec2 p);
    bool chooseBackground(eng::Vec2 p);
};
