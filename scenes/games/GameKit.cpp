/*
 * Gives a game screen its common pieces, from the opening to the way out. openingCommon starts the
 * music, then the first prompt, then the back button's slide, and hands the prompt's handle to the
 * caller. hitIdle and Drag work as a pair: sendBack runs an action on the piece, and hitIdle
 * refuses a piece with a running action, so one on its way back cannot be caught. The header's
 * templates for leaving reach the ads, the map and the result screen through the small functions
 * near the end.
 */
#include "scenes/games/GameKit.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "ads/NativeAds.h"
#include "app/CustomVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/OrvikAudio.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/core/Log.h"
#include "eng/focus/Focus.h"
#include "eng/particles/ParticleSystem.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/SceneResult.h"

using namespace eng::act;

namespace games {

namespace {

eng::MenuItemSprite* addInMenu(eng::Layer* layer, eng::Ref<eng::MenuItemSprite> button) {
    button->setPosition(kBackButtonHome);
    auto menu = eng::Menu::createWithItems(button);
    menu->setPosition(0, 0);
    layer->addChild(menu, 1);
    return button.get();
}

}  // namespace

// --- back button --------------------------------------------------------------------------------

eng::MenuItemSprite* addBackButton(eng::Layer* layer, std::function<void()> onPress) {
    return addInMenu(layer, frame::makeBackButton(std::move(onPress)));
}

eng::MenuItemSprite* addBackButtonOfTwoPictures(eng::Layer* layer, std::function<void()> onPress) {
    return addInMenu(layer, eng::MenuItemSprite::create(OrvikRes::createSprite("ButtonBack.png"),
                                                        OrvikRes::createSprite("ButtonBack2.png"),
                                                        [fn = std::move(onPress)](eng::MenuItem*) { fn(); }));
}

// The button is moved to its entry point at once, so it does not show at home during the wait; it
// arrives 1 s after the call.
void enterBackButton(eng::Node* button, BackEntry from) {
    button->setPosition(from == BackEntry::FromAbove ? frame::kBackButtonFromAbove
                                                     : frame::kBackButtonFromCorner);
    button->runAction(seq(delay(0.5f), moveTo(0.5f, kBackButtonHome)));
}

// --- opening ------------------------------------------------------------------------------------

void playOpeningMusic(Music music) {
    switch (music) {
        case Music::GameTheme:
            OrvikAudio::playGameTheme();
            break;
        case Music::PrayerTune:
            if (OrvikAudio::isMusicEnabled()) OrvikAudio::playBackgroundMusic("sfx/gameplaydoa", true);
            break;
        case Music::TakbirTune:
            OrvikAudio::playBackgroundMusic("sfx/bstakbir", true);
            break;
        case Music::None:
            break;
    }
}

unsigned openingCommon(const GameRow& game, eng::Node* backButton) {
    playOpeningMusic(game.music);
    const unsigned quest = game.firstQuest ? CustomVar::playVoiceSFX(game.firstQuest) : OrvikAudio::kNoHandle;
    if (backButton) enterBackButton(backButton, game.backEntry);
    return quest;
}

eng::Sprite* Placer::operator()(const std::string& picture, float x, float y, int zOrder) const {
    auto sprite = OrvikRes::createSprite(picture.c_str());
    sprite->setPosition(x + offset, y);
    return layer->add(sprite, zOrder);
}

// The companions get the same shift as the piece, so their distances to it hold: with dx = 30, a
// shadow at x 100 goes to 130. Leave the piece itself out of `with`, or it would be shifted again.
float comeInside(eng::Node* piece, std::initializer_list<eng::Node*> with) {
    const float dx = screen::keepInside(*piece);
    for (eng::Node* n : with) n->setPositionX(n->getPositionX() + dx);
    return dx;
}

// --- bars -------------------------------------------------------------------------------------

eng::Ref<eng::ProgressTimer> emptyBar(const std::string& picture, eng::Vec2 rate) {
    auto bar = eng::ProgressTimer::create(OrvikRes::createSprite(picture.c_str()));
    bar->setType(eng::ProgressType::Bar);
    // The midpoint is the corner the bar grows from, and a rate of 0 keeps that axis whole: with
    // rate (1, 0), 25 percent shows the left quarter at full height.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate(rate);
    bar->setPercentage(0);
    return bar;
}

// --- hint hand ----------------------------------------------------------------------------------

eng::Sprite* addHintHand(eng::Node* parent, eng::Vec2 at, float rotation, int zOrder) {
    auto hand = OrvikRes::createSprite("Tangan.png");
    hand->setPosition(at);
    hand->setRotation(rotation);
    return parent->add(hand, zOrder);
}

eng::Ref<eng::RepeatForever> handBob() {
    // Both moves are relative and cancel out, so the hand bobs above wherever it stands when the
    // action starts.
    return forever(seq(moveBy(0.2f, {0, 20}), moveBy(0.2f, {0, -20})));
}

eng::Ref<eng::Sequence> handTrip(eng::Vec2 start, eng::Vec2 target, float moveSeconds, float waitAtTarget,
                                 float waitAtStart) {
    // The jump to `start` falls between the fades, while the hand cannot be seen. The first round
    // moves from wherever the hand is, so put it at `start` beforehand. A round lasts both waits
    // plus the move plus 0.4 s: 1 s of moving and two waits of 0.5 s make 2.4 s.
    return seq(moveTo(moveSeconds, target), delay(waitAtTarget), fadeOut(0.2f), place(start), fadeIn(0.2f),
               delay(waitAtStart));
}

// The hand stays a child of its parent, so the pointer remains usable and a second call changes
// nothing. Stopped in the middle of a fade, it keeps that opacity, which matters if it is to be
// shown again.
void hideHint(eng::Node* hand) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setVisible(false);
}

// --- pictures and frame animations ------------------------------------------------------------

eng::Ref<eng::SpriteFrame> stillFrame(const std::string& picture) {
    return OrvikRes::createSprite(picture.c_str())->getSpriteFrame();
}

eng::Ref<eng::Animate> numberedAnimation(std::string_view stem, std::span<const int> numbers,
                                         float delaySeconds) {
    auto animation = eng::Animation::create({}, delaySeconds, 1);
    for (int n : numbers) {
        auto frame = stillFrame(std::string(stem) + std::to_string(n) + ".png");
        // A missing picture is skipped, which shortens the animation: {1, 2, 2, 3} at 0.1 s lasts
        // 0.4 s, but 0.2 s without picture 2.
        if (frame) animation->addSpriteFrame(std::move(frame));
    }
    return animate(std::move(animation));
}

eng::Ref<eng::Animate> numberedAnimation(std::string_view stem, std::initializer_list<int> numbers,
                                         float delaySeconds) {
    return numberedAnimation(stem, std::span<const int>(numbers.begin(), numbers.size()), delaySeconds);
}

// --- voices -------------------------------------------------------------------------------------

unsigned playRightVoice() {
    char name[16];
    std::snprintf(name, sizeof name, "true%d", GlobalVar::getRandom(1, 4));
    return CustomVar::playVoiceSFX(name);
}

unsigned playWrongVoice() {
    return CustomVar::playVoiceSFX("salah");
}

bool CutShortPrompt::play(const char* voice) {
    // Anything but kNotYet refuses, so a prompt that was played while effects were off counts as
    // played too.
    if (handle_ != kNotYet) return false;
    handle_ = CustomVar::playVoiceSFX(voice);
    return true;
}

void CutShortPrompt::cut() {
    // Only a real handle is stopped. Cutting before the first play still sets 0, which makes a
    // later play() return false until reset().
    if (handle_ != kNotYet && handle_ != 0 && handle_ != OrvikAudio::kNoHandle)
        OrvikAudio::stop(static_cast<int>(handle_));
    handle_ = 0;
}

// --- hit tests and dragging -----------------------------------------------------------------------

bool hitIdle(const eng::Node* node, eng::Vec2 point) {
    return node != nullptr && !node->isRunningAnyAction() && node->getBoundingBox().containsPoint(point);
}

void Drag::pickUp(eng::Node* node, int itemIndex, int liftZ) {
    item = node;
    index = itemIndex;
    // This is where the item stands now, so picking it up in mid-flight would make that point its
    // home. The old z-order is not kept; the caller has to restore it.
    returnPoint = node->getPosition();
    dragging = true;
    node->setLocalZOrder(liftZ);
}

void Drag::follow(eng::Vec2 point) const {
    // `dragging` is not checked here, and `item` stays set after the finger lets go, so the caller
    // must test it first.
    if (item) item->setPosition(point);
}

void Drag::sendBack(float seconds, std::function<void()> then) {
    sendBack(moveTo(seconds, returnPoint), std::move(then));
}

void Drag::sendBack(eng::Ref<eng::ActionInterval> wayBack, std::function<void()> then, const char* sound) {
    dragging = false;
    if (!item) return;
    if (sound) OrvikAudio::playEffect(sound, false);
    // An empty function must not be wrapped in call(), since invoking it would throw. `item` and
    // `index` are still set when `then` runs, unless another pickUp came in between.
    if (then) {
        item->runAction(seq(std::move(wayBack), call(std::move(then))));
    } else {
        item->runAction(std::move(wayBack));
    }
}

eng::Ref<eng::Sequence> squashBack(eng::Vec2 point) {
    // Takes 0.6 s in all and ends at scale 1, so it suits pieces whose resting scale is 1.
    return seq(moveTo(0.25f, point), scaleTo(0.1f, 1.1f, 0.9f), backOut(scaleTo(0.25f, 1)));
}

// --- celebrating --------------------------------------------------------------------------------

void addBurst(eng::Layer* layer, const char* texture, float duration, float life, int particles, int zOrder,
              const std::string& name) {
    auto burst = eng::ParticleExplosion::create();
    burst->setTexture(texture);
    burst->setDuration(duration);
    burst->setLife(life);
    burst->setSpeed(150.5f);
    burst->setTotalParticles(particles);
    burst->setBlendAdditive(true);
    burst->setStartColor({3.5f, 3.5f, 3.5f, 3});
    burst->setStartColorVar({3.5f, 3.5f, 3.5f, 3});
    burst->setEndColor({3.1f, 3.1f, 3.1f, 3.2f});
    burst->setEndColorVar({3.1f, 3.1f, 3.1f, 3.2f});
    burst->setScale(2.5f);
    burst->setPosition(512 + GlobalVar::relativeSize.width, 384);
    burst->setAutoRemoveOnFinish(true);
    burst->setName(name);
    layer->addChild(burst, zOrder);
}

// --- leaving ------------------------------------------------------------------------------------

void removeNativeAd() {
    NativeAds::removeAds();
}

// Handing out the factory from here lets the header's templates name the map without including its
// scene.
SceneFactory mapScreen() {
    return &SceneMap::scene;
}

SceneFactory resultScreen() {
    return &SceneResult::scene;
}

void toMapSteps(bool interstitial) {
    // leaveToMap passes this as the step after the stops, so the touch sound is not among the
    // effects they silence.
    playTouch();
    if (interstitial) OrvikAds::showInterstitial(true);
}

namespace {
void mark(std::initializer_list<eng::Node*> nodes, eng::focus::Kind kind) {
    for (eng::Node* n : nodes) eng::focus::addTarget(n, kind);
    // A game opens with the focus on what it is played with, never on its back button.
    if (kind != eng::focus::Kind::Drop && nodes.size() > 0) eng::focus::setFirst(*nodes.begin());
}
}  // namespace

void pressable(std::initializer_list<eng::Node*> nodes) {
    mark(nodes, eng::focus::Kind::Press);
}

void draggable(std::initializer_list<eng::Node*> nodes) {
    mark(nodes, eng::focus::Kind::Drag);
}

void dropTargets(std::initializer_list<eng::Node*> nodes) {
    mark(nodes, eng::focus::Kind::Drop);
}

}  // namespace games
