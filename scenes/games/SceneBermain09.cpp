/*
 * Plays a recitation in four spoken steps while four children hold still, and then closes as won.
 * The opening lets the heads blink, accepts touches after one second and starts animDoa 1.4 s
 * later. From there each voiceDoa method hands the next one to recite as its continuation, until
 * animSenyum sets the result and starts the closing timer. The sound button goes back to the first
 * step, and the back button can be used to leave. No path here sets a losing result.
 */
#include "scenes/games/SceneBermain09.h"

#include <array>
#include <string>

#include "app/GlobalVar.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/action/Actions.h"
#include "scenes/VoiceWaits.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/PrayerGame.h"

using namespace eng::act;

namespace {

const char kLetters[] = "ABCD";

// The child of an index: 0 to 2 as given, anything else child 3 (D).
int childOf(int child) {
    // Keeps the index within the four letters and the four rows of head frames: 1 stays 1, while
    // -1 and 7 both become 3.
    return child >= 0 && child <= 2 ? child : 3;
}

// "SceneBermain09/AniAnakABermain09Kepala" + n + ".png": 1 eyes open, 2 eyes closed.
std::string headStem(int child) {
    // Child 1 gives "SceneBermain09/AniAnakBBermain09Kepala"; the callers add the picture number
    // and the extension.
    return std::string("SceneBermain09/AniAnak") + kLetters[childOf(child)] + "Bermain09Kepala";
}

struct Child {
    eng::Vec2 body, head, hand;
};
constexpr Child kPlaces[SceneBermain09::kChildren] = {
    {{146, 347}, {146, 475}, {146, 372}},
    {{364, 364}, {363, 507}, {363, 372}},
    {{650, 355}, {649, 462}, {649, 374}},
    {{854, 325}, {857, 457}, {857, 360}},
};

// Head frames per child, 1 eyes open and 2 eyes closed; a pass takes 2.6 s.
constexpr std::array<int, 13> kHeadFrames[SceneBermain09::kChildren] = {
    {{1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1}},
    {{1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {{1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 1}},
    {{1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1}},
};

}  // namespace

eng::Ref<eng::Scene> SceneBermain09::scene() {
    return frame::makeScene<SceneBermain09>();
}

bool SceneBermain09::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;

    const games::Placer put{this, offset_};
    put("SceneBermain09/BackgroundBermain09.png", {512, 384});
    for (int i = 0; i < kChildren; ++i) {
        const std::string name = std::string("SceneBermain09/Anak") + kLetters[i] + "Bermain09";
        put(name + "Badan.png", kPlaces[i].body);
        auto head = eng::Sprite::create();
        head->setName("head" + std::to_string(i));
        // The head has no picture yet and so is not placed through put; the offset has to be added
        // here. It is added between the body and the hands, which keeps that order among the
        // layer's children.
        head->setPosition(kPlaces[i].head.x + offset_, kPlaces[i].head.y);
        head_[i] = add(head);
        put(name + "Tangan.png", kPlaces[i].hand);
    }
    put("SceneBermain09/ForegroundBermain09.png", {512, 303});
    screen::shrinkToFit(*put("SceneBermain09/PanelTextBermain.png", {511, 127}));
    put("SceneBermain09/TextArabBermain09.png", {512, 174});
    put(OrvikRes::localized("SceneBermain09/TextArtiBermain09.png"), {512, 74});

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });
    sound_ = games::prayer::addSoundButton(back_, offset_, [this] { ButtonSoundCallback(sound_); });

    playOpening();
    return true;
}

void SceneBermain09::playOpening() {
    games::openingCommon(kRow, back_);
    for (int i = 0; i < kChildren; ++i) {
        // Gives the empty head sprite its first picture; the endless blinking loop then replaces
        // it frame by frame.
        head_[i]->initWithSpriteFrame(getframeSenyum(i));
        head_[i]->runAction(forever(AnimateAnak(i)));
    }
    frozen = true;
    // One sequence on the layer, so the second delay counts from the first call: animDoa runs 2.4
    // s after the opening starts.
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(1.4f), call([this] { animDoa(); })));
    frame::addNativeAd(this);
}

void SceneBermain09::afterOpening() {
    frozen = false;
}

void SceneBermain09::unfreeze() {
    frozen = false;
}

void SceneBermain09::animDoa() {
    sound_->setVisible(true);
    voiceDoa1();
    holdHeadsStill();
}

// The loops must be stopped before the frame is set, or their next step would replace it. Only the
// heads' actions are stopped, not those of the layer.
void SceneBermain09::holdHeadsStill() {
    for (int i = 0; i < kChildren; ++i) {
        head_[i]->stopAllActions();
        head_[i]->setSpriteFrame(getframeSenyum(i));
    }
}

// First of the chain and the entry point for a repeat: animDoa and the sound button both start
// here, so all four steps are heard again.
void SceneBermain09::voiceDoa1() {
    games::prayer::recite(this, "sfx/doa_berbuka_puasa1", waits::of("game9.step1"), [this] { voiceDoa2(); });
}

void SceneBermain09::voiceDoa2() {
    games::prayer::recite(this, "sfx/doa_berbuka_puasaadd1", waits::of("game9.step2"),
                          [this] { voiceDoa3(); });
}

void SceneBermain09::voiceDoa3() {
    games::prayer::recite(this, "sfx/doa_berbuka_puasaadd2", waits::of("game9.step3"),
                          [this] { voiceDoa4(); });
}

void SceneBermain09::voiceDoa4() {
    games::prayer::recite(this, "sfx/doa_berbuka_puasaadd3", waits::of("game9.step4"),
                          [this] { animSenyum(); });
}

// The game is won but stays open to touches until it closes.
void SceneBermain09::animSenyum() {
    // Until this point nextScene keeps the 0 from init, so leaving during the recitation does not
    // count as a win.
    nextScene = 1;
    GlobalVar::resultsType = 1;
    for (int i = 0; i < kChildren; ++i) {
        head_[i]->setSpriteFrame(getframeSenyum(i));
        head_[i]->runAction(forever(AnimateAnak(i)));
    }
    frame::afterDelay(this, 1.5f, [this] { playClosing(); });
}

// Works whatever `frozen` says; the children hold still again for the new recitation.
void SceneBermain09::ButtonSoundCallback(eng::MenuItem*) {
    games::prayer::restartRecitation(this, [this] { voiceDoa1(); });
    holdHeadsStill();
}

void SceneBermain09::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

void SceneBermain09::playClosing() {
    games::closeGame(*this);
}

void SceneBermain09::afterClosing() {
    games::leaveCommon(*this);
}

// Only claims the touch; nothing on the stage reacts to it. The buttons work through their own
// callbacks.
bool SceneBermain09::onTouchBegan(eng::Touch*, eng::Event*) {
    return !frozen;
}

eng::Ref<eng::Animate> SceneBermain09::AnimateAnak(int child) {
    // Each entry lasts 0.2 s. For child 0 the closed eyes are entries 7 and 11, counted from 0, so
    // they come 1.4 s and 2.2 s into each pass.
    return games::numberedAnimation(headStem(child), kHeadFrames[childOf(child)], 0.2f);
}

eng::Ref<eng::SpriteFrame> SceneBermain09::getframeSenyum(int child) {
    // Picture 2 has the eyes closed, so this is the face the children keep during the recitation.
    return games::stillFrame(headStem(child) + "2.png");
}

eng::Ref<eng::SpriteFrame> SceneBermain09::getframeDoa(int child) {
    return games::stillFrame(headStem(child) + "1.png");
}
