#pragma once
// The parents' page's extras: the child whose records are in use (avatar and name, opening the
// profile chooser), the progress panel and the captions switch, with the two overlays they open.
// The page adds one of these and hands it its keys first.

#include <functional>

#include "eng/director/Scene.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class MenuItemToggle;
}  // namespace eng

namespace parents {

class Overlay;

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

class ProfileChooser : public Overlay {
public:
    static eng::Ref<ProfileChooser> create(float offset);
    bool onKey(int code) override;

    // Starts typing a new child's name / the current child's new name.
    void startAdding();
    void startRenaming();
    // What Enter does: adds or renames; false (and a message) when the name does not check.
    bool confirm();
    std::function<void()> onPicked;

    eng::Label* field = nullptr;    // the name being typed
    eng::Label* message = nullptr;  // the hint or why a name was refused
    bool editing() const { return mode_ != Mode::None; }
    const std::string& typed() const { return typed_; }

private:
    enum class Mode { None, Adding, Renaming };
    void refreshField();
    void chooseAvatar(int avatar);
    Mode mode_ = Mode::None;
    std::string typed_;
    int avatar_ = 1;
    std::vector<eng::Node*> avatarRings_;
};

}  // namespace parents
