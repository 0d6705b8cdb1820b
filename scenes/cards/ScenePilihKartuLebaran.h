#pragma once
// The card chooser: fifteen greeting phrases on small cards in one row inside a large panel. A
// drag scrolls the row (it springs back at either end); a tap on a card hands its index to the
// card editor through CustomVar::CURRENT_KARTU and opens it.

#include <vector>
#include "app/frame/SceneFrame.h"

#include "eng/director/Scene.h"

namespace eng {
class Label;
class RenderContext;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class ScenePilihKartuLebaran : public eng::Layer {
public:
    // One card of the row; `panel` is the parent of the other four.
    struct sKartu {
        eng::Sprite* arabic = nullptr;
        eng::Sprite* divider = nullptr;
        eng::Sprite* panel = nullptr;
        eng::Label* meaningLabel = nullptr;
        eng::Label* phraseLabel = nullptr;
    };

    // listPanel's tag while the row rests and while a finger drags it.
    static constexpr int kIdle = 1, kDragging = 99;

    // How the frame treats this screen: its name, banner, native ad and fade when leaving.
    static constexpr SceneTraits kRow{"ScenePilihKartuLebaran", BannerAtInit::None, true, 0.15f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void unfreeze();
    void playClosing();
    void afterClosing();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void ButtonBackCb(eng::MenuItem* sender);

    // Brings the row back inside its margins if it was dragged past an end.
    void snapBack();
    // Shows each edge marker exactly when cards lie beyond that edge.
    void updateMarkers();

    bool frozen = false;
    int nextScene = 0;  // 0 main menu, 1 card editor
    // Pictures under opaque ones are left out where they are covered (off: drawn whole, to compare).
    bool leaveOutCovered = true;

    int cardCount = 15;
    float cardMargin = 161;
    float lastTouchX = 0;
    float touchStartX = 0;

    std::vector<const char*> phrases;
    std::vector<const char*> meanings;
    // Greeting i as the cards write it (the first one for an index out of range).
    static const char* phrase(int i);
    std::vector<sKartu> cards;

    eng::Sprite* background = nullptr;
    eng::Sprite* listPanel = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* leftMarker = nullptr;
    eng::Sprite* rightMarker = nullptr;
    eng::MenuItemSprite* backButton = nullptr;

    // Before drawing: the background's part under the resting band and the band's parts under the
    // cards are not drawn, each from where the pictures are in this frame.
    void visit(eng::RenderContext& ctx) override;

private:
    void buildCard(int index);
    // The card to choose for a touch ending at p, or -1.
    int cardAt(eng::Vec2 p) const;
    void chooseCard(int index);
};
