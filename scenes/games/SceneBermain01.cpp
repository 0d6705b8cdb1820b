/*
 * Builds the bedroom from pictures, runs the opening and turns each touch into the reaction of
 * whatever lies under it. A ring raises the count of that clock's child and passes it to
 * showState(), which picks sound, still and animation and then tests whether both counts have
 * reached 4. Each toy clears its own flag when it starts, and the end of its action sets the flag
 * again, while the two children share bAnak. init() has to create the sprites before
 * playOpening(), which animates them through the stored pointers.
 */
#include "scenes/games/SceneBermain01.h"

#include <string>

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "scenes/games/GameKit.h"

using namespace eng::act;

namespace {

// The numbered pictures of a child's state: "SceneBermain01/AniKarakterAdikCowokTidur" + n.
std::string stem(int who, const char* state) {
    // Only 0 selects the brother's pictures: stem(1, "Bangun") gives
    // "SceneBermain01/AniKarakterKakakCewekBangun", to which still() adds the number and ".png".
    return std::string("SceneBermain01/AniKarakter") + (who == 0 ? "AdikCowok" : "KakakCewek") + state;
}

std::string still(int who, const char* state, int n) {
    return stem(who, state) + std::to_string(n) + ".png";
}

// A sandal shuffling sideways: four half-second steps of 20, the first one by `first`.
eng::Ref<eng::Sequence> shuffle(float first) {
    // The steps add up to zero: with first = -20 a sandal placed at 908 goes to 888, 908, 928 and
    // back to 908, so repeated taps do not push it away from its place.
    return seq(moveBy(0.5f, {first, 0}), moveBy(0.5f, {-first, 0}), moveBy(0.5f, {-first, 0}),
               moveBy(0.5f, {first, 0}));
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain01::scene() {
    return frame::makeScene<SceneBermain01>();
}

bool SceneBermain01::init() {
    if (!Layer::init()) return false;
    // The lambda captures this and not back_, which is still null here: the button is made near
    // the end of init(), and its pointer is read when the lambda runs.
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;
    countCewek = countCowok = 0;
    bBola = bBoneka = bSandalCewek = bSandalCowok = bAnak = true;

    const games::Placer put{this, offset_};
    put("SceneBermain01/BackgroundBermain01.png", 512, 384);
    auto* ballShadow = put("SceneBermain01/BolaBayangan.png", 52, 19);
    ball_ = put("SceneBermain01/Bola.png", 56, 55, 1);
    games::comeInside(ball_, {ballShadow});
    put("SceneBermain01/BonekaBayangan.png", 914, 16);
    doll_ = put("SceneBermain01/Boneka.png", 914, 75, 1);
    wallClock_ = put("SceneBermain01/Jam.png", 512, 541);
    // Anchored at the middle of its top edge, the clock swings like a pendulum when afterOpening()
    // rotates it. Its y therefore names the top edge, here and in playOpening().
    wallClock_->setAnchorPoint({0.5f, 1});

    struct Side {
        eng::Vec2 shadow, clock, child, blanket;
    };
    const Side sides[2] = {{{90, 398}, {90, 444}, {338, 404}, {334, 221}},
                           {{933, 400}, {932, 446}, {686, 407}, {684, 222}}};
    for (int i = 0; i < 2; ++i) {
        const Side& s = sides[i];
        put("SceneBermain01/JamWakerBayangan.png", s.shadow.x, s.shadow.y);
        clock_[i] = put("SceneBermain01/JamWaker.png", s.clock.x, s.clock.y);
        clock_[i]->setName(i == 0 ? "clockCowok" : "clockCewek");
        // The child has no picture yet; playOpening(), at the end of init(), gives it the first
        // sleeping frame.
        auto child = eng::Sprite::create();
        child->setName(i == 0 ? "childCowok" : "childCewek");
        child->setPosition(s.child.x + offset_, s.child.y);
        child_[i] = add(child);
        put("SceneBermain01/Selimut.png", s.blanket.x, s.blanket.y);
    }
    put("SceneBermain01/KasurCewek.png", 688, 80);
    put("SceneBermain01/KasurCowok.png", 339, 80);
    sandalCewek_[0] = put("SceneBermain01/SandalCewek.png", 908, 218);
    sandalCewek_[1] = put("SceneBermain01/SandalCewek.png", 910, 171);
    sandalCowok_[0] = put("SceneBermain01/SandalCowok.png", 115, 215);
    sandalCowok_[1] = put("SceneBermain01/SandalCowok.png", 117, 171);

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });
    // Everything a tap wakes or moves; one of each pair of sandals stands for both.
    games::pressable(
        {clock_[0], clock_[1], ball_, doll_, sandalCowok_[0], sandalCewek_[0], child_[0], child_[1]});

    playOpening();
    return true;
}

void SceneBermain01::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);

    // The clock starts 400 above its resting height of 641 and, after 0.5 s, drops there within 1
    // s. This replaces the height set in init().
    wallClock_->setPosition(512 + offset_, 1041);
    wallClock_->runAction(seq(delay(0.5f), backOut(moveTo(1.0f, {512 + offset_, 641}))));
    clock_[0]->setScale(0);
    clock_[0]->runAction(seq(delay(0.5f), backOut(scaleTo(0.5f, 1))));
    clock_[1]->setScale(0);
    clock_[1]->runAction(seq(delay(0.7f), backOut(scaleTo(0.5f, 1))));
    for (int who = 0; who < 2; ++who) child_[who]->initWithSpriteFrame(getSpriteFremeTidur(who));

    // Counted from the start, afterOpening() runs at 1.0 s and the spoken task at 3.8 s. The wall
    // clock is still dropping until 1.5 s when its swing begins; the two run together because one
    // changes the position and the other the angle.
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(2.8f), call([this] { vQuest(); })));
    frame::addNativeAd(this);
}

void SceneBermain01::afterOpening() {
    frozen = false;
    for (int i = 0; i < 2; ++i) {
        hand_[i] = games::addHintHand(this, clock_[i]->getPosition() + eng::Vec2{0, 120}, -135);
        hand_[i]->runAction(games::handBob());
    }
    // One timer, on the first hand, serves both. The bob is stopped before the fade starts; for
    // hand_[0] this also stops the sequence now running, so nothing may be added after this call.
    hand_[0]->runAction(seq(delay(3.0f), call([this] {
                                for (auto* hand : hand_) {
                                    hand->stopAllActions();
                                    hand->runAction(fadeOut(0.25f));
                                }
                            })));
    // The angles are absolute, so each round ends upright at 0 before the 2 s pause; a round lasts
    // 4.2 s.
    wallClock_->runAction(forever(
        seq(rotateTo(0.5f, -10), rotateTo(0.6f, 10), rotateTo(0.6f, -10), rotateTo(0.5f, 0), delay(2.0f))));
}

void SceneBermain01::unfreeze() {
    frozen = false;
}

void SceneBermain01::vQuest() {
    CustomVar::playVoiceSFX("game1tag2");
}

void SceneBermain01::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain01::playClosing() {
    games::closeGame(*this);
}

void SceneBermain01::afterClosing() {
    games::leaveCommon(*this);
}

bool SceneBermain01::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = touch->getLocation();

    // At most one clock rings per touch, yet the touch is not used up: it is still tested against
    // the toys and the children below.
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* clock = clock_[i];
        if (!games::hitIdle(clock, p)) continue;
        OrvikAudio::playEffect("sfx/bell", false);
        int& count = i == 0 ? countCowok : countCewek;
        // The count rises before the state is shown, so the first ring shows state 1. It stops at
        // 4 (3 becomes 4, 4 stays), the value the win test compares with; later rings replay the
        // awake state.
        if (count <= 3) ++count;
        if (i == 0) {
            playAnimCowok();
        } else {
            playAnimCewek();
        }
        clock->runAction(seq(bounceOut(scaleTo(0.8f, 1.3f)), sineOut(scaleTo(0.7f, 1))));
        break;
    }

    auto hit = [&p](const eng::Node* n) { return n->getBoundingBox().containsPoint(p); };
    // One touch moves at most one toy. A toy that is still busy does not hold the touch back: the
    // next toys in the chain are tried instead.
    if (bBola && hit(ball_)) {
        bBola = false;
        OrvikAudio::playEffect("sfx/bola", false);
        // The turns of 320 and 40 degrees make one full circle and both jumps have no net shift,
        // so the ball ends as it began, after 1.3 s.
        ball_->runAction(seq(spawn(jumpBy(0.9f, {0, 0}, 100, 1), rotateBy(0.9f, 320)),
                             spawn(jumpBy(0.4f, {0, 0}, 30, 1), rotateBy(0.4f, 40)),
                             call([this] { bBolaFinish(); })));
    } else if (bBoneka && hit(doll_)) {
        bBoneka = false;
        OrvikAudio::playEffect("sfx/boneka", false);
        // At the top the doll gets its wiggle as a second action, which runs beside the second
        // move and lasts as long, 1 s.
        doll_->runAction(seq(moveBy(1.0f, {0, 85}), callN([this](eng::Node* n) { animasiBoneka(n); }),
                             moveBy(1.0f, {0, -85}), call([this] { bBonekaFinish(); })));
    } else if (bSandalCewek && (hit(sandalCewek_[0]) || hit(sandalCewek_[1]))) {
        bSandalCewek = false;
        OrvikAudio::playEffect("sfx/sandal", false);
        // Both sandals take 2 s, so only the first one needs to report the end for the pair.
        sandalCewek_[0]->runAction(seq(shuffle(-20), call([this] { bSandalCewekFinish(); })));
        sandalCewek_[1]->runAction(shuffle(20));
    } else if (bSandalCowok && (hit(sandalCowok_[0]) || hit(sandalCowok_[1]))) {
        bSandalCowok = false;
        OrvikAudio::playEffect("sfx/sandal", false);
        sandalCowok_[0]->runAction(seq(shuffle(20), call([this] { bSandalCowokFinish(); })));
        sandalCowok_[1]->runAction(shuffle(-20));
    }

    // showState() clears bAnak at once. A touch that has just rung a clock therefore does not
    // replay a child here, and one that lies on both children wakes only the first reaction.
    if (bAnak && hit(child_[0])) playAnimCowok();
    if (bAnak && hit(child_[1])) playAnimCewek();
    return true;
}

void SceneBermain01::playAnimCowok() {
    showState(0, countCowok);
}

void SceneBermain01::playAnimCewek() {
    showState(1, countCewek);
}

// Shows the state for a count without changing it, so a tap on a child repeats its present state
// while a ring shows the next one.
void SceneBermain01::showState(int who, int count) {
    bAnak = false;
    eng::Sprite* child = child_[who];
    const char* name = who == 0 ? "cowok" : "cewek";
    // An earlier animation, above all the endless awake one, would go on changing the picture over
    // the new state.
    child->stopAllActions();
    switch (count) {
        case 0:
        case 1:
            OrvikAudio::playEffect("sfx/ngorok", false);
            child->setSpriteFrame(getSpriteFremeTidur(who));
            child->runAction(getAnimateTidur(who));
            break;
        case 2:
            OrvikAudio::playEffect(("sfx/" + std::string(name) + "setengahtidur").c_str(), false);
            child->setSpriteFrame(getSpriteFremeTidurSetengah(who));
            child->runAction(getAnimateTidurSetengah(who));
            break;
        case 3:
            OrvikAudio::playEffect(("sfx/" + std::string(name) + "setengahbangun").c_str(), false);
            child->setSpriteFrame(getSpriteFremeBangunSetengah(who));
            child->runAction(getAnimateBangunSetengah(who));
            break;
        default:
            child->setSpriteFrame(getSpriteFrameBangun(who));
            // Only the awake state loops; the three before it play their animation once.
            child->runAction(forever(getAnimateBangun(who)));
            break;
    }
    // One flag blocks taps on both children for 2 s. Rings do not ask for it, so the second clock
    // can ring while the first child reacts.
    frame::afterDelay(this, 2.0f, [this] { bAnakFinish(); });
    // Tested here, after the count has been raised, so it does not matter which child wakes last:
    // with counts 4 and 3, the ring that makes the 3 a 4 ends the game.
    if (countCewek == 4 && countCowok == 4) games::endGame(*this, 1, 1.0f);
}

void SceneBermain01::animasiBoneka(eng::Node* doll) {
    // The turns 5, -5, -5, 5 cancel out, leaving the doll upright after 1 s.
    doll->runAction(seq(rotateBy(0.25f, 5), rotateBy(0.25f, -5), rotateBy(0.25f, -5), rotateBy(0.25f, 5)));
}

void SceneBermain01::bBolaFinish() {
    bBola = true;
}

void SceneBermain01::bBonekaFinish() {
    bBoneka = true;
}

void SceneBermain01::bSandalCewekFinish() {
    bSandalCewek = true;
}

void SceneBermain01::bSandalCowokFinish() {
    bSandalCowok = true;
}

void SceneBermain01::bAnakFinish() {
    bAnak = true;
}

eng::Ref<eng::SpriteFrame> SceneBermain01::getSpriteFremeTidur(int who) {
    return games::stillFrame(still(who, "Tidur", 1));
}

eng::Ref<eng::Animate> SceneBermain01::getAnimateTidur(int who) {
    return games::numberedAnimation(stem(who, "Tidur"), {2, 2, 2, 3, 2, 2, 2, 2, 3, 2, 2, 3, 4}, 0.3f);
}

eng::Ref<eng::SpriteFrame> SceneBermain01::getSpriteFremeTidurSetengah(int who) {
    return games::stillFrame(still(who, "TidurSetengah", 3));
}

eng::Ref<eng::Animate> SceneBermain01::getAnimateTidurSetengah(int who) {
    if (who == 0) return games::numberedAnimation(stem(who, "TidurSetengah"), {2, 3, 4, 1, 1, 1}, 0.5f);
    return games::numberedAnimation(stem(who, "TidurSetengah"), {1, 1, 2, 3, 4}, 0.5f);
}

eng::Ref<eng::SpriteFrame> SceneBermain01::getSpriteFremeBangunSetengah(int who) {
    // The still comes from the TidurSetengah pictures, while the animation of the same state uses
    // the BangunSetengah ones.
    return games::stillFrame(still(who, "TidurSetengah", 1));
}

eng::Ref<eng::Animate> SceneBermain01::getAnimateBangunSetengah(int who) {
    return games::numberedAnimation(stem(who, "BangunSetengah"), {1, 2, 3, 4}, 0.7f);
}

eng::Ref<eng::SpriteFrame> SceneBermain01::getSpriteFrameBangun(int who) {
    return games::stillFrame(still(who, "Bangun", 1));
}

eng::Ref<eng::Animate> SceneBermain01::getAnimateBangun(int who) {
    if (who == 0)
        return games::numberedAnimation(stem(who, "Bangun"), {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1}, 0.2f);
    return games::numberedAnimation(stem(who, "Bangun"), {1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1}, 0.2f);
}
