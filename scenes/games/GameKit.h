#pragma once
// What every game screen shares, as small helpers the screens call so that a game's own code reads
// as its design: how the games differ in the shared pieces (their rows), the back button and its
// entry, the opening's music and first prompt, the pointing hand, pictures and frame animations
// from numbered pictures, the praise and "wrong" voices, dragging with the move back, the ending,
// and the common way out (map or result screen).
//
// A game screen derives from eng::Layer directly, with public `bool frozen; int nextScene;` and
// the frame's members (playOpening, afterOpening, playClosing, afterClosing); the templates below
// use exactly those. A game then reads:
//
//     header:        static constexpr games::GameRow kRow = games::gameRow("SceneBermain05");
//
//     init:          ...pictures...; back_ = games::addBackButton(this, [this] { ... });
//     playOpening:   frozen = true;
//                    games::openingCommon(kRow, back_);   // music, "game5tag1", back entry
//                    ...intro actions...; frame::afterDelay(this, 1, [this] { afterOpening(); });
//                    frame::addNativeAd(this);
//     ButtonBack..:  games::backPressed(*this);
//     playClosing:   games::closeGame(*this);
//     afterClosing:  games::leaveCommon(*this);
//     last drop:     games::endGame(*this, 1, 1.5f);

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "app/GlobalVar.h"
#include "app/frame/SceneFrame.h"
#include "eng/action/Actions.h"
#include "eng/director/Scene.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Animate.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/ProgressTimer.h"
#include "scenes/games/GameRow.h"

namespace games {

using frame::kBackButtonHome;
using frame::playTouch;

// --- back button --------------------------------------------------------------------------------

// The back button ("ButtonBack.png", pressed picture shrinking to the top left) at its resting
// place, alone in a menu at (0, 0) added to the layer with z-order 1.
eng::MenuItemSprite* addBackButton(eng::Layer* layer, std::function<void()> onPress);
// The same built from two pictures: "ButtonBack.png" normal and "ButtonBack2.png" pressed.
eng::MenuItemSprite* addBackButtonOfTwoPictures(eng::Layer* layer, std::function<void()> onPress);
// Puts the button at its entry point and slides it home: wait 0.5 s, move 0.5 s.
void enterBackButton(eng::Node* button, BackEntry from);

// --- opening ------------------------------------------------------------------------------------

// The opening's shared steps after `frozen` is set: the game's music, its first prompt and the back
// button's entry. Returns the prompt's effect handle (OrvikAudio::kNoHandle without one).
unsigned openingCommon(const GameRow& game, eng::Node* backButton);
// Plays the game's opening track (or none).
void playOpeningMusic(Music music);

// --- bars -------------------------------------------------------------------------------------

// A picture revealed by percentage as a bar, empty: growing from the left when `rate` is (1, 0),
// from the bottom when it is (0, 1).
eng::Ref<eng::ProgressTimer> emptyBar(const std::string& picture, eng::Vec2 rate);

// --- hint hand ----------------------------------------------------------------------------------

// A pointing hand ("Tangan.png") at a point, turned by `rotation` degrees, added to the parent.
eng::Sprite* addHintHand(eng::Node* parent, eng::Vec2 at, float rotation = 0, int zOrder = 0);
// Bobbing over the thing to touch: up 20 in 0.2 s, down 20 in 0.2 s, forever.
eng::Ref<eng::RepeatForever> handBob();
// One round of the hand showing a move: to `target` in `moveSeconds`, wait, fade out 0.2 s, jump
// back to `start`, fade in 0.2 s, wait. Chain rounds with seq(...) and repeat with forever(...).
eng::Ref<eng::Sequence> handTrip(eng::Vec2 start, eng::Vec2 target, float moveSeconds, float waitAtTarget,
                                 float waitAtStart);
// The hand stops and disappears (the first valid touch).
void hideHint(eng::Node* hand);

// --- pictures and frame animations ------------------------------------------------------------

// The picture frame of a packed picture, for showing a still: an empty sprite is initialised with
// it, or a sprite's frame is swapped. Null (the picture reported missing) when it is not packed.
eng::Ref<eng::SpriteFrame> stillFrame(const std::string& picture);
// A frame animation of the pictures stem + n + ".png" for n in `numbers` (repeats hold a picture
// longer), `delay` seconds per frame, played once.
eng::Ref<eng::Animate> numberedAnimation(std::string_view stem, std::initializer_list<int> numbers,
                                         float delay);
eng::Ref<eng::Animate> numberedAnimation(std::string_view stem, std::span<const int> numbers, float delay);

// Puts a play-area picture on a layer: a sprite of the packed picture at a design point whose x is
// moved by `offset` (the screen's horizontal offset, or 0 where the caller adds it), added at a
// z-order and returned for keeping:  const games::Placer put{this, offset_};  put("A.png", 512, 384);
struct Placer {
    eng::Layer* layer;
    float offset;
    eng::Sprite* operator()(const std::string& picture, float x, float y, int zOrder = 0) const;
    eng::Sprite* operator()(const std::string& picture, eng::Vec2 at, int zOrder = 0) const {
        return (*this)(picture, at.x, at.y, zOrder);
    }
};

// Brings a piece near an edge inside the visible width (on screens narrower than 4:3; elsewhere it
// stays) and moves the pieces that belong with it (a shadow, a front, a hint) by as much. Returns
// how far they moved.
float comeInside(eng::Node* piece, std::initializer_list<eng::Node*> with = {});

// --- voices -------------------------------------------------------------------------------------

// One of the four praise voices at random ("true1" .. "true4").
unsigned playRightVoice();
// The "wrong" voice.
unsigned playWrongVoice();

// A prompt that the child's first right move cuts short: it plays at most once, and once cut it
// stops if playing and never plays later in the timeline.
class CutShortPrompt {
public:
    // Plays the voice unless it has played or been cut; true when it started now.
    bool play(const char* voice);
    void cut();
    void reset() { handle_ = kNotYet; }

private:
    // Effect handles count up from 1 and OrvikAudio::kNoHandle is an effect switched off, so
    // neither marks "not yet"; 0 marks "cut".
    static constexpr unsigned kNotYet = 0xFFFFFFFEu;
    unsigned handle_ = kNotYet;
};

// --- hit tests and dragging -----------------------------------------------------------------------

// The node's bounding box contains the point and no action of the node is running.
bool hitIdle(const eng::Node* node, eng::Vec2 point);

// The thing being dragged: which one, where it came from, whether a finger holds it.
struct Drag {
    int index = -1;
    eng::Node* item = nullptr;
    eng::Vec2 returnPoint;
    bool dragging = false;

    // Takes hold of an item: remembers it and where it is, lifts it to `liftZ`.
    void pickUp(eng::Node* node, int itemIndex, int liftZ);
    // The item's anchor point follows the finger.
    void follow(eng::Vec2 point) const;
    // Dropped beside every target: "sfx/bendabalik" and back to the return point in `seconds`,
    // then `then` (restore the z-order, unfreeze). The finger lets go.
    void sendBack(float seconds, std::function<void()> then);
    // The same with the game's own way back (see squashBack) and sound (nullptr: silent).
    void sendBack(eng::Ref<eng::ActionInterval> wayBack, std::function<void()> then,
                  const char* sound = "sfx/bendabalik");
    // The finger lets go (the item stays wherever it is).
    void release() { dragging = false; }
};

// The springy way back: to the point in 0.25 s, squash to 1.1 x 0.9 in 0.1 s, spring back to
// scale 1 in 0.25 s with a back-out ease.
eng::Ref<eng::Sequence> squashBack(eng::Vec2 point);

// --- without a pointer ------------------------------------------------------------------------

// What keys and a game controller may press (the game's own touch code answers the press), pick
// up and carry, and drop things on (eng/focus/Focus.h). Menu items need no marking.
void pressable(std::initializer_list<eng::Node*> nodes);
void draggable(std::initializer_list<eng::Node*> nodes);
void dropTargets(std::initializer_list<eng::Node*> nodes);

// --- celebrating --------------------------------------------------------------------------------

// A burst of light over the middle of the play area when a task is done: an additive explosion of
// `particles` pictures of `texture`, emitting for `duration` s, each living `life` s, removed when
// it has burnt out. Added to the layer at `zOrder` under `name`.
void addBurst(eng::Layer* layer, const char* texture, float duration, float life, int particles, int zOrder,
              const std::string& name);

// --- leaving ------------------------------------------------------------------------------------

// Sends the native text ad of the screen away.
void removeNativeAd();

// Every way out of a game is frame::leave, through the fade of the game's row: it stops the
// layer's actions and every effect, and the music too unless the game has none of its own.
template <class Game>
frame::Leaving gameLeaving(std::function<void()> then = {});
// To the map: the stops, "sfx/touch", an interstitial first or not, then the map.
template <class Game>
void leaveToMap(Game& g, bool interstitial);
// To the result screen for this game (sets GlobalVar::resultsGame).
template <class Game>
void leaveToResult(Game& g);
// afterClosing's common form: nextScene 0 the map after an interstitial, 1 the result screen; any
// other value stops and stays frozen where it is.
template <class Game>
void leaveCommon(Game& g);

// --- the frame's members, shared ---------------------------------------------------------------

// ButtonBackCallback: (in the games that wait, nothing while frozen) "sfx/touch", nextScene 0,
// playClosing().
template <class Game>
void backPressed(Game& g);
// playClosing: the native ad goes (not in the game without one), frozen, afterClosing() at once.
template <class Game>
void closeGame(Game& g);
// The game is over: the result, nextScene 1, frozen, and playClosing() after `delaySeconds` on
// the layer (leaving earlier cancels it).
template <class Game>
void endGame(Game& g, int resultsType, float delaySeconds);

// --- implementation -----------------------------------------------------------------------------

SceneFactory mapScreen();
SceneFactory resultScreen();
// "sfx/touch" and, if asked, an interstitial: the way to the map after the stops.
void toMapSteps(bool interstitial);

template <class Game>
frame::Leaving gameLeaving(std::function<void()> then) {
    return {.stopMusic = Game::kRow.music != Music::None, .then = std::move(then)};
}

template <class Game>
void leaveToMap(Game& g, bool interstitial) {
    frame::leave(&g, mapScreen(), gameLeaving<Game>([interstitial] { toMapSteps(interstitial); }));
}

template <class Game>
void leaveToResult(Game& g) {
    frame::leave(&g, resultScreen(), gameLeaving<Game>([] { GlobalVar::resultsGame = Game::kRow.game; }));
}

template <class Game>
void leaveCommon(Game& g) {
    if (g.nextScene == 0) {
        leaveToMap(g, true);
    } else if (g.nextScene == 1) {
        leaveToResult(g);
    } else {
        frame::leave(&g, nullptr, gameLeaving<Game>());
    }
}

template <class Game>
void backPressed(Game& g) {
    if (Game::kRow.backWaitsWhileFrozen && g.frozen) return;
    playTouch();
    g.nextScene = 0;
    g.playClosing();
}

template <class Game>
void closeGame(Game& g) {
    if (Game::kRow.nativeAd) removeNativeAd();
    g.frozen = true;
    g.afterClosing();
}

template <class Game>
void endGame(Game& g, int resultsType, float delaySeconds) {
    GlobalVar::resultsType = resultsType;
    g.nextScene = 1;
    g.frozen = true;
    frame::afterDelay(&g, delaySeconds, [gp = &g] { gp->playClosing(); });
}

}  // namespace games
