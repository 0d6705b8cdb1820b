#pragma once
// The rest screen, between two screens when play time is up: at the end of today's play a night
// sky, the two children and "time for a rest" said in the child's language, with a way to finish
// and a way through for an adult; at a break the same with "play on". Its buttons come once the
// line has been said. Which of the two it is comes from PlayTime::due() when it is built.

#include <array>

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace eng {
class Label;
class MenuItem;
class MenuItemSprite;
class Sprite;
}  // namespace eng

class SceneIstirahat : public eng::Layer {
public:
    static constexpr SceneTraits kRow{"SceneIstirahat", BannerAtInit::Hide, false, 0.5f};
    static eng::Ref<eng::Scene> scene();
    bool init() override;

    void playOpening();
    void afterOpening();
    void playClosing();
    void afterClosing();

    void onKeyPressed(int code) override;

    void ButtonByeCallback(eng::MenuItem* sender);
    void ButtonParentsCallback(eng::MenuItem* sender);
    void ButtonPlayOnCallback(eng::MenuItem* sender);

    // The end of today's play (true) or a break.
    bool endOfDay = false;
    bool frozen = false;
    // 0 goodbye, 1 on to the screen that was asked for before the rest.
    int nextScene = 0;

    eng::Sprite* night = nullptr;
    eng::Label* title = nullptr;
    eng::Label* text = nullptr;
    eng::MenuItemSprite* byeButton = nullptr;      // end of the day
    eng::MenuItemSprite* parentsButton = nullptr;  // end of the day
    eng::MenuItemSprite* playOnButton = nullptr;   // a break

private:
    std::array<eng::Node*, 3> buttons() const;
    float offset_ = 0;
};

namespace playtime_guard {

// Puts the rest screen between two screens when play time is up (frame::setLeaveGate), and
// counts time and watches for it with tick().
void install();
void uninstall();
// Counts play and, on a screen where nothing is under way (the menu, the map), shows the rest
// screen as soon as it is due. Called every frame or so.
void tick();
// The screen the rest screen leads on to when play goes on: the one asked for before it, or the
// menu.
SceneFactory onward();

}  // namespace playtime_guard
