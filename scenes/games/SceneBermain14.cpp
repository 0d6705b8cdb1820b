/*
 * Lets the player switch five musicians on and off by touch, with no way to lose. The picture
 * table is sorted at start-up into moving parts and heads for each musician, and the animation
 * methods then address those parts by position. A touch on a silent musician starts its movements
 * and plays its sound once; two seconds later soundLoop restarts everyone who is playing as loops,
 * all together. A touch on a playing musician stops its sound and puts its parts back. The
 * playing_ flags and sound_ handles link these steps, and started marks whether the band has been
 * set going since the last silence.
 */
#include "scenes/games/SceneBermain14.h"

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

constexpr unsigned kNoSound = 0xFFFFFFFFu;

const char* const kSounds[SceneBermain14::kMusicians] = {"sfx/alat1", "sfx/alat2", "sfx/alat3", "sfx/alat4",
                                                         "sfx/alat5"};

// Body parts stay still and are not kept after being added. Head and Other parts both go into
// moving_, and a head is also remembered on its own with its starting position.
enum class Part { Body, Head, Other };

struct BandPart {
    int musician;  // 0 to 4
    Part part;
    const char* picture;
    float x, y;
    eng::Vec2 anchor;
    int z;
};

// Every picture of the band, in the order it is added (musicians 1 to 5).
constexpr eng::Vec2 kCentre{0.5f, 0.5f};
// The order within a musician matters to the animations: with bodies skipped, the first musician's
// list becomes back hand 0, head 1, front hand 2. Moving a row would make the animMusik methods
// swing the wrong part. The x values do not include the screen offset.
const BandPart kParts[] = {
    {0, Part::Other, "SceneBermain14/Anak1Bermain14TanganBelakang.png", 342, 213, {0, 0.5f}, 0},
    {0, Part::Body, "SceneBermain14/Anak1Bermain14Badan.png", 339, 148, kCentre, 0},
    {0, Part::Head, "SceneBermain14/Anak1Bermain14Kepala.png", 322, 222, {0.5f, 0}, 0},
    {0, Part::Other, "SceneBermain14/Anak1Bermain14TanganDepan.png", 318, 203, {0, 0.5f}, 0},
    {1, Part::Body, "SceneBermain14/Anak2Bermain14Badan.png", 494, 275, kCentre, 0},
    {1, Part::Other, "SceneBermain14/Anak2Bermain14TanganKanan.png", 482, 324, {1, 0}, 1},
    {1, Part::Other, "SceneBermain14/Anak2Bermain14TanganKiri.png", 504, 324, {0, 0}, 1},
    {1, Part::Head, "SceneBermain14/Anak2Bermain14Kepala.png", 489, 344, {0.5f, 0}, 0},
    {2, Part::Body, "SceneBermain14/Anak3Bermain14Badan.png", 632, 128, kCentre, 0},
    {2, Part::Head, "SceneBermain14/Anak3Bermain14Kepala.png", 643, 261, kCentre, 0},
    {2, Part::Other, "SceneBermain14/Anak3Bermain14TanganKanan.png", 566, 176, {0, 0.5f}, 0},
    {2, Part::Other, "SceneBermain14/Anak3Bermain14TanganKiri.png", 683, 119, {1, 0}, 0},
    {3, Part::Body, "SceneBermain14/KarakterAdikCowokBermain13Badan.png", 109, 221, kCentre, 0},
    {3, Part::Other, "SceneBermain14/KarakterAdikCowokBermain13Gendang.png", 156, 191, kCentre, 0},
    {3, Part::Head, "SceneBermain14/KarakterAdikCowokBermain13Kepala.png", 115, 312, {0.5f, 0}, 0},
    {3, Part::Other, "SceneBermain14/KarakterAdikCowokBermain13Tangan.png", 47, 253, {0, 1}, 0},
    {4, Part::Body, "SceneBermain14/KarakterKakakCewekBermain14Badan.png", 890, 215, kCentre, 0},
    {4, Part::Head, "SceneBermain14/KarakterKakakCewekBermain14Kepala.png", 889, 378, kCentre, 0},
    {4, Part::Other, "SceneBermain14/KarakterKakakCewekBermain14Rebana.png", 792, 278, kCentre, 0},
    {4, Part::Other, "SceneBermain14/KarakterKakakCewekBermain14Tangan.png", 919, 179, {1, 0}, 0},
};

// The invisible touch area on each musician.
struct TouchArea {
    float x, y, scaleX, scaleY;
};
// Listed in musician order, because the index of the area that was hit is used directly as the
// musician's number.
const TouchArea kAreas[SceneBermain14::kMusicians] = {
    {309, 198, 0.7f, 0.5f}, {494, 345, 0.7f, 0.5f}, {652, 178, 0.45f, 0.5f},
    {109, 321, 0.7f, 0.7f}, {890, 315, 0.7f, 0.7f},
};

// Two moves back and forth, forever.
eng::Ref<eng::RepeatForever> swing(eng::Ref<eng::ActionInterval> there, eng::Ref<eng::ActionInterval> back) {
    // With relative moves the two halves must cancel out, as 3 and -3 degrees do, or the part
    // would drift a little further on every round.
    return forever(seq(std::move(there), std::move(back)));
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain14::scene() {
    return frame::makeScene<SceneBermain14>();
}

bool SceneBermain14::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    started = false;
    nextScene = 0;
    for (int m = 0; m < kMusicians; ++m) {
        playing_[m] = false;
        sound_[m] = kNoSound;
    }

    auto bg = OrvikRes::createSprite("SceneBermain14/BackgroundBermain14.png");
    bg->setPosition(offset_ + 512, 384);
    background_ = add(bg, 0);
    for (const BandPart& p : kParts) {
        auto s = OrvikRes::createSprite(p.picture);
        s->setAnchorPoint(p.anchor);
        s->setPosition(offset_ + p.x, p.y);
        eng::Sprite* part = add(s, p.z);
        if (p.part == Part::Body) continue;
        moving_[p.musician].push_back(part);
        if (p.part == Part::Head) {
            head_[p.musician] = part;
            headHome_[p.musician] = part->getPosition();
        }
    }
    for (int m = 0; m < kMusicians; ++m) {
        auto a = OrvikRes::createSprite("SceneBermain14/Trans.png");
        // Zero opacity hides the area without affecting touch, which tests only its bounding box.
        a->setOpacity(0);
        a->setScale(kAreas[m].scaleX, kAreas[m].scaleY);
        a->setPosition(offset_ + kAreas[m].x, kAreas[m].y);
        a->setName("area" + std::to_string(m));
        area_[m] = add(a, 0);
    }

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });

    for (eng::Sprite* a : area_) games::pressable({a});
    playOpening();
    return true;
}

void SceneBermain14::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);
    // Touch is opened after 1 second and the spoken prompt follows at 2.8 seconds. Since touches
    // are refused until the first step has run, the stopAllActions in onTouchBegan can cut off the
    // prompt but not the unfreezing.
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(1.8f), call([this] { vQuest(); })));
    frame::addNativeAd(this);
}

void SceneBermain14::afterOpening() {
    frozen = false;
}

void SceneBermain14::unfreeze() {
    frozen = false;
}

void SceneBermain14::vQuest() {
    CustomVar::playVoiceSFX("game14tag2");
}

void SceneBermain14::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain14::playClosing() {
    games::closeGame(*this);
}

// However little was played, the game counts as done and the next one opens (no star needed).
void SceneBermain14::afterClosing() {
    GlobalVar::resultsGame = kRow.game;
    CustomVar::setState(2);
    if (CustomVar::getState() == 0) CustomVar::setNextState(1);
    games::leaveToMap(*this, true);  // the game has no music to stop
}

// Plays the sound once without looping, so the touch is answered at once; soundLoop later swaps
// this handle for that of a loop.
void SceneBermain14::firstBeat(int m) {
    playing_[m] = true;
    sound_[m] = OrvikAudio::playEffect(kSounds[m], false);
}

// The relative turns assume that the parts start at rotation 0, which stopMusician restores.
void SceneBermain14::animMusik1() {
    firstBeat(0);
    // back hand, head, front hand
    moving_[0][0]->runAction(swing(rotateBy(0.3f, 3), rotateBy(0.3f, -3)));
    head_[0]->runAction(swing(rotateBy(0.3f, 6), rotateBy(0.3f, -6)));
    moving_[0][2]->runAction(swing(rotateBy(0.3f, -6), rotateBy(0.3f, 6)));
}

// The hands turn to absolute angles, so the first swing goes from 0 to -10 and later ones run
// between -10 and 5. The head nods by moving 4 units, so it needs its position restored when
// stopped.
void SceneBermain14::animMusik2() {
    firstBeat(1);
    // right hand, left hand, head
    moving_[1][0]->runAction(swing(rotateTo(0.6f, -10), rotateTo(0.6f, 5)));
    moving_[1][1]->runAction(swing(rotateTo(0.6f, -5), rotateTo(0.6f, 10)));
    head_[1]->runAction(swing(moveBy(0.6f, {0, -4}), moveBy(0.6f, {0, 4})));
}

void SceneBermain14::animMusik3() {
    firstBeat(2);
    // head, right hand, left hand
    head_[2]->runAction(swing(moveBy(0.6f, {0, -4}), moveBy(0.6f, {0, 4})));
    moving_[2][1]->runAction(swing(rotateTo(0.6f, -4), rotateTo(0.6f, 8)));
    moving_[2][2]->runAction(swing(rotateTo(0.6f, -8), rotateTo(0.6f, 4)));
}

void SceneBermain14::animMusik4() {
    firstBeat(3);
    // drum, head, hand
    moving_[3][0]->runAction(swing(rotateBy(0.5f, 6), rotateBy(0.5f, -6)));
    head_[3]->runAction(swing(rotateTo(0.5f, -3), rotateTo(0.5f, 3)));
    // The five turns add up to zero: -8, 4, -8, -12 and back to 0 degrees. They take 2 seconds,
    // two full swings of the drum and head, so the hand stays in time with them.
    moving_[3][2]->runAction(
        forever(seq(rotateBy(0.5f, -8), rotateBy(0.5f, 12), sineOut(rotateBy(0.25f, -12)),
                    sineOut(rotateBy(0.25f, -4)), rotateBy(0.5f, 12))));
}

void SceneBermain14::animMusik5() {
    firstBeat(4);
    // head, tambourine, hand
    head_[4]->runAction(swing(rotateTo(0.5f, 3), rotateTo(0.5f, -3)));
    moving_[4][1]->runAction(swing(rotateTo(0.5f, 10), rotateTo(0.5f, -10)));
    moving_[4][2]->runAction(swing(sineOut(rotateTo(0.5f, 8)), sineOut(rotateTo(0.5f, -8))));
}

// Restarting all the sounding musicians in one pass keeps their loops in step. If one starts at 0
// seconds and another at 1, both are restarted at 2 and again at 3. A musician stopped while the
// delay was running is skipped and stays silent.
void SceneBermain14::soundLoop() {
    for (int m = 0; m < kMusicians; ++m) {
        if (!playing_[m]) continue;
        OrvikAudio::stop(static_cast<int>(sound_[m]));
        // The new handle has to be stored, or stopMusician would stop the old sound and leave the
        // loop playing.
        sound_[m] = OrvikAudio::playEffect(kSounds[m], true);
    }
}

void SceneBermain14::stopMusician(int m) {
    playing_[m] = false;
    OrvikAudio::stop(static_cast<int>(sound_[m]));
    for (eng::Sprite* part : moving_[m]) {
        part->stopAllActions();
        // The actions may have been cut off in mid-swing, so the angle is reset; otherwise the
        // next relative swing would start from a tilted pose.
        part->setRotation(0);
    }
    // The two that nod by moving their heads get them back in place.
    if (m == 1 || m == 2) head_[m]->setPosition(headHome_[m]);
}

bool SceneBermain14::nonePlaying() const {
    for (bool p : playing_)
        if (p) return false;
    return true;
}

bool SceneBermain14::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();
    int hit = -1;
    // The search ends at the first area containing the point, so where areas overlap the
    // lower-numbered musician is chosen.
    for (int m = 0; m < kMusicians && hit < 0; ++m)
        if (area_[m]->getBoundingBox().containsPoint(p)) hit = m;
    if (hit < 0) return true;

    // The first music from silence cuts the pending prompt and any pending loop start.
    if (nonePlaying() && !started) {
        started = true;
        // Without this, a musician started at 0 seconds and stopped at 1 would leave a loop start
        // due at 2, cutting short the first sound of another started at 1.5. It has to come before
        // the new delay is set below.
        stopAllActions();
    }
    if (playing_[hit]) {
        stopMusician(hit);
    } else {
        switch (hit) {
            case 0:
                animMusik1();
                break;
            case 1:
                animMusik2();
                break;
            case 2:
                animMusik3();
                break;
            case 3:
                animMusik4();
                break;
            default:
                animMusik5();
                break;
        }
        // Each start sets its own delay and none is set when a musician is stopped, so the others
        // simply go on looping.
        frame::afterDelay(this, 2.0f, [this] { soundLoop(); });
    }
    // When the last musician has been stopped, the flag is cleared so that the next touch counts
    // as a start from silence again.
    if (nonePlaying() && started) started = false;
    return true;
}
