#pragma once
// What every screen does the same way: its factory, the frame's part of the layer's
// initialisation (screen logged, banner call, input routed to the layer's handlers), the end of
// the opening, and leaving through the fade of its row. Screens derive
// from eng::Layer directly and call these helpers, so that their own code reads as their design:
//
//     bool SceneMap::init() {
//         if (!Layer::init()) return false;
//         frame::initLayer(this);
//         ...content...
//         playOpening();
//         return true;
//     }
//     void SceneMap::playOpening() {
//         frozen = true;
//         ...
//         frame::afterDelay(this, 1.5f, [this] { afterOpening(); });
//     }
//     void SceneMap::afterClosing() { frame::leave(this, &SceneMenu::scene, {.stopMusic = true}); }

#include <functional>

#include "eng/core/Math.h"
#include "eng/director/Scene.h"

namespace eng {
class MenuItemSprite;
}

// The banner call a screen makes when its layer is initialised.
enum class BannerAtInit { None, Hide, InterstitialThenHide };

// A screen's factory: its static scene().
using SceneFactory = eng::Ref<eng::Scene> (*)();

// How the frame treats a screen. Every screen class holds its own as `static constexpr SceneTraits
// kRow`; a game screen's is a games::GameRow, its row in the catalogue of games.
struct SceneTraits {
    const char* name;  // the screen name logged, the class name
    BannerAtInit banner;
    bool nativeAd;  // the native text ad is placed in the opening and removed when leaving
    float fade;     // seconds of the fade when leaving; 0: an immediate replacement
};

namespace frame {

// The factory every screen's scene() is: a new scene holding a new layer of class L, tag 1,
// z-order 0. Null (and a log line) if the layer's initialisation fails.
template <class L>
eng::Ref<eng::Scene> makeScene();
// The shape a screen is laid out for (GlobalVar::winSize and relativeSize) follows the window when
// a screen is built, not when the window changes: the screen on show keeps reading the shape it
// was built for (it is drawn fitted into the new frame), so what it adds later lands in its place.
void screenShapeForNewScreen();

// Logs the screen, makes the banner call of its row, and attaches the swallowing touch listener
// that calls the layer's touch handlers. Keys: with `onBackKey`, a press of the back key calls it
// (the screen's back or close button handler) and nothing else reaches the screen; without it,
// the layer's own key handlers get every key.
template <class L>
void initLayer(L* layer, std::function<void()> onBackKey = {});
// The same without input listeners (the splash has none).
template <class L>
void initLayerWithoutInput(L* layer);

// Runs on the layer a delay followed by fn: the end of an opening, or any "wait, then" step.
void afterDelay(eng::Node* layer, float seconds, std::function<void()> fn);

// The native text ad of the screen's row, if it has one (end of playOpening).
template <class L>
void addNativeAd(L* layer);

// What a screen does as it leaves besides the stops every screen makes.
struct Leaving {
    bool stopMusic = false;      // the background music stops with the effects
    std::function<void()> then;  // after the stops, before the next screen is built (the touch
                                 // sound, an interstitial, a record); run with or without a next
    bool immediately = false;    // no fade: the screen starts over at once (a reloaded page)
};

// The one way to leave a screen (afterClosing's common part): stops the layer's actions and every
// effect (and, with `how.stopMusic`, the music), runs `how.then`, and only then builds the next
// screen with `next` and replaces the running scene with it through the fade of the screen's row.
// Taking the factory rather than a built scene keeps that order: a screen starts its music and
// first voice while it is built, and the leaving screen's stops must come before.
// A null `next` leaves the screen frozen where it is.
template <class L>
void leave(L* layer, SceneFactory next, Leaving how = {});

// A screen that may take the place of the next one as a screen is left (the end of today's
// play comes between two screens, never inside one): given the name of the screen being left and
// the factory it asked for, the factory to build instead, or `next` itself. Empty: none.
using LeaveGate = std::function<SceneFactory(const char* from, SceneFactory next)>;
void setLeaveGate(LeaveGate gate);

// The back button of the map, the games and the cards: "ButtonBack.png", its pressed picture
// shrinking to its top left (position code 8), calling onPress; where it rests, and the two
// places off screen its entrance starts from.
eng::Ref<eng::MenuItemSprite> makeBackButton(std::function<void()> onPress);
inline constexpr eng::Vec2 kBackButtonHome{60, 710};
inline constexpr eng::Vec2 kBackButtonFromCorner{-40, 810};  // slides in diagonally
inline constexpr eng::Vec2 kBackButtonFromAbove{60, 810};    // drops straight down

// The touch sound ("sfx/touch"), for `Leaving::then` where a screen's own touch must follow the
// stops to be heard.
void playTouch();

void logFactoryFailure(const char* what);

// --- implementation -----------------------------------------------------------------------------

void initLayerOf(eng::Layer* layer, const SceneTraits& row, bool input, std::function<void()> onBackKey);
void addNativeAdOf(eng::Layer* layer, const SceneTraits& row);

template <class L>
void initLayer(L* layer, std::function<void()> onBackKey) {
    initLayerOf(layer, L::kRow, true, std::move(onBackKey));
}

template <class L>
void initLayerWithoutInput(L* layer) {
    initLayerOf(layer, L::kRow, false, {});
}

template <class L>
void addNativeAd(L* layer) {
    addNativeAdOf(layer, L::kRow);
}

// leave's part that knows no row: the screen's name and the fade are given.
void leaveWithFade(eng::Layer* layer, const char* from, SceneFactory next, float fade, const Leaving& how);

template <class L>
void leave(L* layer, SceneFactory next, Leaving how) {
    leaveWithFade(layer, L::kRow.name, next, how.immediately ? 0.0f : L::kRow.fade, how);
}

}  // namespace frame

template <class L>
eng::Ref<eng::Scene> frame::makeScene() {
    screenShapeForNewScreen();
    auto scene = eng::Scene::create();
    auto layer = std::make_shared<L>();
    if (!layer->init()) {
        logFactoryFailure(L::kRow.name);
        return nullptr;
    }
    layer->setTag(1);
    scene->addChild(layer, 0);
    return scene;
}
