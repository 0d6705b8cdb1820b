/*
 * Builds the game map, slides it into view, scrolls it and turns a tap into the next screen.
 * init() takes a snapshot of the games' states, and pictures, popups, badges and touch tests all
 * go by it. Whatever scrolls is placed as its home position plus scrollOffset, and the slide-in,
 * its skipping and the scrolling reach those nodes through forEachScrolled(). A touch presses a
 * button on the way down, scrolls while it moves and is judged a tap or not on release. Taps and
 * the back button set nextScene before playClosing(), which afterClosing() reads.
 */
#include "scenes/shell/SceneMap.h"

#include <cstdio>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Log.h"
#include "eng/focus/Focus.h"
#include "eng/ui/Label.h"
#include "scenes/shell/SceneMenu.h"
#include "scenes/shell/ShellKit.h"

using namespace eng::act;

namespace {

// Where game n stands on the unscrolled map (before the horizontal offset), from its row in the
// catalogue of games: its button, and its popup and clear star lowered from where they are drawn
// to sit on the path.
const catalogue::Screen& place(int n) {
    // n counts from 1 and must be a game the catalogue has, since the result is dereferenced. The
    // arrays in this class are indexed n - 1.
    return *catalogue::game(n);
}
eng::Vec2 point(catalogue::Point p, float lower = 0) {
    return {p.x, p.y - lower};
}

constexpr const char* kBackgrounds[3] = {"BackgroundBawah.png", "BackgroundTengah.png", "BackgroundAtas.png"};
// The three parts stand 768 apart, from the bottom up. Scrolled fully, by kTopOffset, the top
// part's centre comes to 1850 - 1462 = 388, close to the middle of the screen at 384.
constexpr float kBackgroundY[3] = {314, 1082, 1850};

// The whole map slides up this far as it opens.
constexpr float kSlide = 731;
// Marks the slide-in action, so that skipSlide() can stop it without touching other actions on the
// same node. It is a tag, and need not follow kSlide if that changes.
constexpr int kSlideTag = 731;

// The format must hold exactly one %d. A result of more than 63 characters would be cut short.
std::string frameName(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

bool contains(eng::Node* node, eng::Vec2 p) {
    return node->getBoundingBox().containsPoint(p);
}

// The threshold badge's idle: it pops up, then squashes and stretches now and then.
eng::Ref<eng::RepeatForever> badgeEntrance() {
    // Expects the badge at scale 0, which init() sets just before running it; the first second is
    // a wait during which nothing shows.
    return seq(delay(1), elasticOut(scaleTo(0.75f, 1), 0.3f), delay(0.5f),
               forever(seq(scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f), scaleTo(0.2f, 0.9f, 1.1f),
                           scaleTo(0.2f, 1.1f, 0.9f), scaleTo(0.2f, 0.9f, 1.1f), scaleTo(0.2f, 1.1f, 0.9f),
                           elasticOut(scaleTo(0.75f, 1), 0.3f), delay(1.5f))));
}

}  // namespace

eng::Ref<eng::Scene> SceneMap::scene() {
    return frame::makeScene<SceneMap>();
}

eng::Vec2 SceneMap::buttonHome(int n) const {
    return point(place(n).button) + eng::Vec2{offset_, 0};
}
eng::Vec2 SceneMap::popupHome(int n) const {
    return point(place(n).popup, place(n).lower) + eng::Vec2{offset_, 0};
}
eng::Vec2 SceneMap::clearStarHome(int n) const {
    return point(place(n).clearStar, place(n).lower) + eng::Vec2{offset_, 0};
}
eng::Vec2 SceneMap::backgroundHome(int part) const {
    return {512 + offset_, kBackgroundY[part]};
}

bool SceneMap::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(nullptr); });  // hides the banner
    frozen = false;
    nextScene = 0;
    introRunning = true;
    touching = false;
    scrollOffset = 0;
    offset_ = GlobalVar::relativeSize.width;
    CustomVar::indexGosokGigi = -1;
    CustomVar::jumlahGosokGigi = 0;

    // Every game whose stars suffice opens as the map is entered.
    CustomVar::openGamesForStars();
    // Read after openGamesForStars(), so a game that has just opened is shown open on this visit.
    // Below, 0 is treated as locked, 1 as open and 2 as cleared.
    for (int n = 1; n <= kGames; ++n) gameStates[n - 1] = CustomVar::getState(n);

    auto panel = OrvikRes::createSprite("PanelBintang.png");
    // Twice the offset keeps the panel at a fixed distance from the right edge, while the map,
    // moved by one offset, stays centred. With offset_ at 100 the view is 1224 wide and the panel
    // stands at 1107, still 117 from the edge.
    panel->setPosition(907 + 2 * offset_, 700);
    panel->setScale(0);
    panel->setName("starPanel");
    starPanel_ = add(panel, 10);
    shell::addStarCounter(starPanel_, CustomVar::getUserXp());

    for (int part = 0; part < 3; ++part) {
        auto background = OrvikRes::createSprite(kBackgrounds[part]);
        background->setPosition(backgroundHome(part));
        backgrounds_[part] = add(background);
    }

    // Holds the buttons until they are added to the layer in reverse order further down. Until
    // then these references keep alive the sprites that the plain pointers in games_ refer to.
    std::array<eng::Ref<eng::Sprite>, kGames> buttons;
    for (int n = 1; n <= kGames; ++n) {
        Game& g = games_[n - 1];
        auto popup = OrvikRes::createSprite(frameName("SceneMap/ButtonPopUpBermain%d.png", n).c_str());
        popup->setPosition(popupHome(n));
        popup->setVisible(false);
        popup->setName(frameName("popup%d", n));
        g.popup = add(popup, 2);
        auto star = eng::Sprite::create("particle/StarClear.png");
        star->setPosition(clearStarHome(n));
        star->setVisible(false);
        star->setName(frameName("clearStar%d", n));
        g.clearStar = add(star, 3);

        buttons[n - 1] = eng::Sprite::create();
        buttons[n - 1]->setName(frameName("game%d", n));
        g.button = buttons[n - 1].get();
        // Open and cleared games show their popup; so does game 1 before its first opening.
        const int state = gameStates[n - 1];
        g.popup->setVisible(state != 0 || n == 1);
        g.clearStar->setVisible(state == 2);
        showButton(n, false);
        g.button->setPosition(buttonHome(n));
    }

    auto back = frame::makeBackButton([this] { ButtonBackCallback(nullptr); });
    back->setPosition(frame::kBackButtonHome);
    back->setName("back");
    back_ = back.get();
    auto menu = eng::Menu::createWithItems(back);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // Buttons lower on the map are drawn over the ones above them.
    for (int n = kGames; n >= 1; --n) addChild(buttons[n - 1], 0);
    // Keys press an open game's popup; the map scrolls it to the middle when it gets the focus.
    // The newest open game has it first.
    for (int n = 1; n <= kGames; ++n) {
        eng::Sprite* popup = games_[n - 1].popup;
        // The slide must be ended first, or its moves would go on after the popup has been
        // centred. A popup whose middle is at 900 asks for a scroll of 384 - 900 = -516;
        // scrollBy() cuts that short near either end of the map.
        eng::focus::addTarget(popup, eng::focus::Kind::Press, [this, popup] {
            if (introRunning) skipSlide();
            scrollBy(384 - popup->getWorldBoundingBox().midY());
        });
        if (popup->isVisible()) eng::focus::setFirst(popup);
    }

    // The next game to open shows how many stars it needs.
    for (int n = 1; n <= kGames; ++n) {
        Game& g = games_[n - 1];
        auto number = eng::Label::createWithTTF("", "fonts/CantedFX Bold.ttf", 50, {100, 100},
                                                eng::HAlign::Center, eng::VAlign::Center);
        number->setTextColor({50, 4, 0, 255});
        number->setName(frameName("threshold%d", n));
        GlobalVar::setLabelWithValue(number.get(), CustomVar::JML_SYARAT[n - 1], 1);
        auto star = OrvikRes::createSprite("Bintang.png");
        GlobalVar::addChildFromParent(number.get(), star.get(), 0, 0);
        auto badge = OrvikRes::createSprite("SceneMap/BintangBayang.png");
        GlobalVar::addChildFromParent(star.get(), badge.get(), 0, 75);
        // The number sits in the star, the star in the badge and the badge in the button. The
        // badge thus scrolls with its button and must not be listed in forEachScrolled() as well,
        // or it would move twice.
        GlobalVar::addChildFromParent(badge.get(), g.button, 0, 20);
        badge->setName(frameName("badge%d", n));
        g.badge = badge.get();

        // With states 2, 1, 0, 0 the popups of games 1 and 2 show, so game 3 gets the badge and
        // game 4, whose predecessor is locked, does not. The test for n == 1 comes first because
        // game 1 has no predecessor to look up.
        const bool previousShown = n == 1 || games_[n - 2].popup->isVisible();
        g.badge->setVisible(previousShown && !g.popup->isVisible());
        if (previousShown) {
            g.badge->setScale(0);
            g.badge->runAction(badgeEntrance());
        }
    }

    playOpening();
    return true;
}

// Game 1 looks open even in state 0. A locked game has a single picture, so pressed makes no
// difference to it.
void SceneMap::showButton(int n, bool pressed) {
    const int state = gameStates[n - 1];
    std::string name;
    if (state == 2) {
        name = frameName(
            pressed ? "SceneMap/ButtonBermain%dClear2.png" : "SceneMap/ButtonBermain%dClear1.png", n);
    } else if (state == 1 || n == 1) {
        name =
            frameName(pressed ? "SceneMap/ButtonBermain%dOpen2.png" : "SceneMap/ButtonBermain%dOpen1.png", n);
    } else {
        name = frameName("SceneMap/ButtonBermainClose%d.png", n);
    }
    // onTouchMoved() calls this for each open game on every movement, so the picture is only set
    // again when it really changes.
    if (games_[n - 1].button->frameName() != name) OrvikRes::initSprite(games_[n - 1].button, name.c_str());
}

// The homes handed to fn are the unscrolled ones; the current scroll is not added. The back button
// and the star panel are left out and stay put on the screen. A new node that should move with the
// map has to be added here.
void SceneMap::forEachScrolled(const std::function<void(eng::Node*, eng::Vec2)>& fn) {
    for (int part = 0; part < 3; ++part) fn(backgrounds_[part], backgroundHome(part));
    for (int n = 1; n <= kGames; ++n) {
        fn(games_[n - 1].popup, popupHome(n));
        fn(games_[n - 1].clearStar, clearStarHome(n));
        fn(games_[n - 1].button, buttonHome(n));
    }
}

void SceneMap::playOpening() {
    OrvikAudio::playMainTheme();
    frozen = true;

    back_->setPosition(frame::kBackButtonFromCorner);
    back_->runAction(seq(delay(0.5f), moveTo(0.5f, frame::kBackButtonHome)));

    // Everything starts 731 below its home and rises to it in 1.5 seconds: the lowest background
    // goes from -417 to 314. scrollOffset stays 0 meanwhile, which is right once the nodes are
    // home.
    forEachScrolled([](eng::Node* node, eng::Vec2 home) {
        node->setPosition(home - eng::Vec2{0, kSlide});
        node->runAction(moveBy(1.5f, {0, kSlide}))->setTag(kSlideTag);
    });

    starPanel_->runAction(seq(delay(0.15f), elasticOut(scaleTo(0.75f, 1), 0.3f), shell::starPanelWobble()));

    // Must match the length of the slide. skipSlide() does not cancel this timer, so frozen lasts
    // the full 1.5 seconds even when the slide is cut short.
    frame::afterDelay(this, 1.5f, [this] { afterOpening(); });
}

void SceneMap::afterOpening() {
    frozen = false;
    introRunning = false;
}

void SceneMap::unfreeze() {
    frozen = false;
}

bool SceneMap::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (introRunning) {
        // A touch during the slide-in puts the map in place at once; the map still waits for the
        // end of its opening before it reacts.
        skipSlide();
        return false;
    }
    // After a skipped slide introRunning is already false, and this test is what holds further
    // touches back until afterOpening().
    if (frozen) return false;

    const eng::Vec2 p = touch->getLocation();
    // touchStart stays fixed for the tap test on release, while touchLast follows the finger and
    // gives the length of each scroll step.
    touchStart = touchLast = p;
    touching = true;
    for (int n = 1; n <= kGames; ++n) {
        if (gameStates[n - 1] != 0 && contains(games_[n - 1].button, p)) {
            showButton(n, true);
            break;
        }
    }
    return true;  // a touch anywhere may become a drag
}

void SceneMap::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!touching) return;
    const eng::Vec2 p = touch->getLocation();
    // The map moves before the buttons are tested, so that the pressed look goes by where they now
    // stand. touchLast follows the finger even when the map is at its end, so turning back scrolls
    // at once.
    scrollBy(p.y - touchLast.y);
    touchLast = p;
    for (int n = 1; n <= kGames; ++n) {
        if (gameStates[n - 1] != 0) showButton(n, contains(games_[n - 1].button, p));
    }
}

void SceneMap::skipSlide() {
    forEachScrolled([](eng::Node* node, eng::Vec2 home) {
        node->stopActionByTag(kSlideTag);
        node->setPosition(home);
    });
    introRunning = false;
}

// The step is trimmed before the nodes move, which keeps them at home plus scrollOffset. From -30
// a step of 50 would reach 20, so dy becomes 30 and the offset 0; from -1450 a step of -40 would
// reach -1490, so dy becomes -12 and the offset -1462.
float SceneMap::scrollBy(float dy) {
    const float s = scrollOffset + dy;
    if (s > 0) {
        dy -= s;
        scrollOffset = 0;
    } else if (s < kTopOffset) {
        dy -= s - kTopOffset;
        scrollOffset = kTopOffset;
    } else {
        scrollOffset = s;
    }
    forEachScrolled([dy](eng::Node* node, eng::Vec2) {
        node->setPosition(node->getPosition() + eng::Vec2{0, dy});
    });
    return dy;
}

void SceneMap::onTouchEnded(eng::Touch* touch, eng::Event*) {
    for (int n = 1; n <= kGames; ++n) {
        if (gameStates[n - 1] != 0) showButton(n, false);
    }
    const eng::Vec2 p = touch->getLocation();
    const eng::Vec2 d = p - touchStart;
    // Compares the release with the first contact, on each axis by itself: 9 units off still
    // counts as a tap, 10 does not.
    const bool tap = touching && d.x > -10 && d.x < 10 && d.y > -10 && d.y < 10;
    touching = false;
    if (!tap) return;

    // Popups and clear stars go by what is visible, so game 1 can be started from its popup even
    // in state 0; the buttons below go by state. If boxes overlap, the lowest game number wins.
    for (int n = 1; n <= kGames; ++n) {
        Game& g = games_[n - 1];
        if ((g.popup->isVisible() && contains(g.popup, p)) ||
            (g.clearStar->isVisible() && contains(g.clearStar, p))) {
            nextScene = n;
            for (eng::Node* node : {static_cast<eng::Node*>(g.popup), static_cast<eng::Node*>(g.clearStar)})
                node->runAction(seq(scaleTo(0.15f, 1.0f), scaleTo(0.1f, 0.8f), scaleTo(0.075f, 1.0f)));
            // Leaves time for the bounce to be seen, which takes 0.325 seconds. A tap on the
            // button itself has no bounce and closes at once.
            frame::afterDelay(this, 0.3f, [this] { playClosing(); });
            OrvikAudio::playEffect("sfx/touch", false);
            return;
        }
    }
    for (int n = 1; n <= kGames; ++n) {
        if (gameStates[n - 1] != 0 && contains(games_[n - 1].button, p)) {
            nextScene = n;
            playClosing();
            OrvikAudio::playEffect("sfx/touch", false);
            return;
        }
    }
}

// Serves both the back button and the handler given to frame::initLayer(), and is called with
// nullptr, so the sender must not be used. While the opening runs or once closing has begun, it
// does nothing.
void SceneMap::ButtonBackCallback(eng::MenuItem*) {
    if (frozen) return;
    OrvikAudio::playEffect("sfx/touch", false);
    nextScene = 0;
    playClosing();
}

void SceneMap::playClosing() {
    frozen = true;
    afterClosing();
}

// nextScene must be 0 or a game number by now, since any other value would go straight to
// gameFactory().
void SceneMap::afterClosing() {
    frame::leave(this, nextScene == 0 ? &SceneMenu::scene : shell::gameFactory(nextScene),
                 {.stopMusic = true});
}
