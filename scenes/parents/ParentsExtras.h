#pragma once
// The parents' page's extras: the child whose records are in use (avatar and name, opening the
// children's panel, scenes/parents/ChildrenPanel.h), the progress panel, the captions switch and
// the prompts' language, with the two overlays they open. The page adds one of these and hands it
// its keys first.

#include <functional>
#include <string>
#include <vector>

#include "eng/director/Scene.h"
#include "eng/ui/Label.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class MenuItemToggle;
}  // namespace eng

namespace parents {

class Overlay;

// The overlays' look: their fonts and inks, and their white headings outlined in brown.
inline constexpr const char* kHeadingFont = "fonts/Hobo Std.ttf";
inline constexpr const char* kTextFont = "fonts/Curse Casual.ttf";
inline constexpr eng::Color4B kInk{58, 36, 24, 255};
inline constexpr eng::Color4B kBrownDeep{91, 58, 34, 255};
inline constexpr eng::Color4B kRefused{200, 40, 30, 255};
eng::Ref<eng::Label> heading(const std::string& text, float size);
// A line of text in the text font, anchored at its left end or its middle as it is aligned; and
// the same placed on a parent.
eng::Ref<eng::Label> line(const std::string& text, float size, eng::Color4B colour = kInk,
                          eng::HAlign align = eng::HAlign::Left);
eng::Label* addLine(eng::Node* parent, const std::string& text, float size, eng::Color4B colour, eng::Vec2 at,
                    eng::HAlign align = eng::HAlign::Center);

class Extras : public eng::Node {
public:
    // offset: the page's horizontal offset; busy: true while the page refuses input.
    static eng::Ref<Extras> create(float offset, std::function<bool()> busy);

    // The entrance, with the page's opening.
    void playOpening();
    // A key for an open overlay (the name being typed, back closing it); false when none is open.
    bool onKey(int code);

    // The switch's pictures: captions off, on.
    static constexpr int kCaptionsOff = 0, kCaptionsOn = 1;

    eng::MenuItemSprite* profileButton = nullptr;
    eng::Label* profileName = nullptr;
    eng::MenuItemSprite* progressButton = nullptr;
    eng::MenuItemToggle* captionsSwitch = nullptr;
    eng::MenuItemSprite* playTimeButton = nullptr;
    eng::MenuItemToggle* voicesSwitch = nullptr;  // the prompts' language

    void openProgress();
    void openProfiles();
    void openHistory();
    // Behind the adult check: the child's limits and volumes are not the child's to change.
    void openPlayTime();
    // The open overlay, or null.
    Overlay* overlay() const { return overlay_; }

private:
    void show(eng::Ref<Overlay> overlay);
    void closeOverlay();
    // A child was picked or added: the page starts again with their records and language.
    void restartPage();

    float offset_ = 0;
    std::function<bool()> busy_;
    Overlay* overlay_ = nullptr;
};

// A panel over the page that takes every touch until it is closed.
class Overlay : public eng::Layer {
public:
    bool onTouchBegan(eng::Touch*, eng::Event*) override { return true; }
    virtual bool onKey(int code);
    std::function<void()> onClose;
    eng::MenuItemSprite* closeButton = nullptr;

protected:
    // The dimmed screen, the panel and the close button; returns the menu buttons go into.
    eng::Menu* build(float offset);
    float offset_ = 0;
};

class ProgressPanel : public Overlay {
public:
    static eng::Ref<ProgressPanel> create(float offset);
    // The history button; a locked game opened for a lesson (after the adult check).
    std::function<void()> onHistory, onOpened;
};

}  // namespace parents
