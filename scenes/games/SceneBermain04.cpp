/*
 * Runs a game of listening: an opening, a recitation in three parts, then a win. playOpening
 * starts a timed sequence that leads to animDoa, and from there the voice steps hand over to one
 * another through callbacks until animSelesaiDoa ends the game. The two face sprites run endless
 * animations beside that chain, so each change of expression stops the old loop first. Positions
 * belong to a fixed layout that is shifted sideways by offset_.
 */
#include "scenes/games/SceneBermain04.h"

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

// "SceneBermain04/AniKarakterAdikCowokBermain04" + n + ".png": 1 eyes open, 2 a blink, 3 reciting.
std::string faceStem(int who) {
    return std::string("SceneBermain04/AniKarakter") + (who == 0 ? "AdikCowok" : "KakakCewek") + "Bermain04";
}

}  // namespace

eng::Ref<eng::Scene> SceneBermain04::scene() {
    return frame::makeScene<SceneBermain04>();
}

bool SceneBermain04::init() {
    if (!Layer::init()) return false;
    // The lambda reads back_ when it is called, not when it is made, so it can be handed over here
    // although addBackButton fills the pointer only further down.
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;

    const games::Placer put{this, offset_};
    put("SceneBermain04/BackgroundBermain04.png", 512, 384);
    put("SceneBermain04/KarakterAdikCowokBermain04Badan.png", 279, 314);
    put("SceneBermain04/KarakterKakakCewekBermain04Badan.png", 727, 314);
    screen::shrinkToFit(*put("SceneBermain04/PanelTextBermain.png", 512, 125));
    put("SceneBermain04/TextArabBermain04.png", 512, 174);
    put(OrvikRes::localized("SceneBermain04/TextArtiBermain04.png"), 512, 73);
    const eng::Vec2 faces[2] = {{279, 460}, {726, 459}};
    for (int who = 0; who < 2; ++who) {
        // The faces are created without a picture; playOpening gives them their first frame, so it
        // has to run before they can show anything.
        auto face = eng::Sprite::create();
        face->setName(who == 0 ? "faceCowok" : "faceCewek");
        face->setPosition(faces[who].x + offset_, faces[who].y);
        face_[who] = add(face);
    }

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });
    sound_ = games::prayer::addSoundButton(back_, offset_, [this] { ButtonSoundCallback(sound_); });

    playOpening();
    return true;
}

void SceneBermain04::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);
    for (int who = 0; who < 2; ++who) {
        face_[who]->initWithSpriteFrame(getSpriteFrameBiasa(who));
        face_[who]->runAction(forever(AnimateBiasa(who)));
    }
    // Counted from the start of the opening, touches are accepted after 1 second and the praying
    // begins after 3.33 seconds (1.0 + 2.33).
    runAction(seq(delay(1.0f), call([this] { afterOpening(); }), delay(2.33f), call([this] { animDoa(); })));
    frame::addNativeAd(this);
}

void SceneBermain04::afterOpening() {
    frozen = false;
}

void SceneBermain04::unfreeze() {
    frozen = false;
}

void SceneBermain04::animDoa() {
    sound_->setVisible(true);
    for (int who = 0; who < 2; ++who) {
        // The idle loop repeats forever and never ends by itself. Left running, it would keep
        // changing the picture along with the praying loop.
        face_[who]->stopAllActions();
        face_[who]->setSpriteFrame(getSpriteFrameBerdoa(who));
        face_[who]->runAction(forever(AnimateBerdoa(who)));
    }
    voiceDoa1();
}

void SceneBermain04::voiceDoa1() {
    // Each part passes the next one as its callback, so the order of the recitation lives only in
    // these three methods: voiceDoa1, voiceDoa2, voiceDoa3, then animSelesaiDoa.
    games::prayer::recite(this, "sfx/niat_berpuasa1", waits::of("game4.step1"), [this] { voiceDoa2(); });
}

void SceneBermain04::voiceDoa2() {
    games::prayer::recite(this, "sfx/niat_berpuasaadd1", waits::of("game4.step2"), [this] { voiceDoa3(); });
}

void SceneBermain04::voiceDoa3() {
    games::prayer::recite(this, "sfx/niat_berpuasaadd2", waits::of("game4.step3"),
                          [this] { animSelesaiDoa(); });
}

void SceneBermain04::animSelesaiDoa() {
    for (int who = 0; who < 2; ++who) {
        // Stopping the loop leaves the sprite on whichever frame it had reached, perhaps a blink,
        // so the still frame with open eyes is set right after it.
        face_[who]->stopAllActions();
        face_[who]->setSpriteFrame(getSpriteFrameBiasa(who));
    }
    games::endGame(*this, 1, 1.5f);
}

void SceneBermain04::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

// Works whatever `frozen` says: after the end it cancels the pending close and recites again.
// The faces keep what they are showing.
void SceneBermain04::ButtonSoundCallback(eng::MenuItem*) {
    // Restarts at voiceDoa1 and not at animDoa, which is why the face animations are not touched.
    games::prayer::restartRecitation(this, [this] { voiceDoa1(); });
}

void SceneBermain04::playClosing() {
    games::closeGame(*this);
}

void SceneBermain04::afterClosing() {
    games::leaveCommon(*this);
}

bool SceneBermain04::onTouchBegan(eng::Touch*, eng::Event*) {
    // The scene has no handlers for moving or lifting the finger, so claiming the touch has no
    // further effect on the game.
    return !frozen;
}

eng::Ref<eng::SpriteFrame> SceneBermain04::getSpriteFrameBiasa(int who) {
    return games::stillFrame(faceStem(who) + "1.png");
}

eng::Ref<eng::Animate> SceneBermain04::AnimateBiasa(int who) {
    // Both lists have 13 steps, but the brother blinks at step 8 and the sister at steps 5 and 11.
    // Loops started together therefore do not blink at the same moment.
    if (who == 0)
        return games::numberedAnimation(faceStem(who), {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1}, 0.2f);
    return games::numberedAnimation(faceStem(who), {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1}, 0.2f);
}

eng::Ref<eng::SpriteFrame> SceneBermain04::getSpriteFrameBerdoa(int who) {
    return games::stillFrame(faceStem(who) + "3.png");
}

eng::Ref<eng::Animate> SceneBermain04::AnimateBerdoa(int who) {
    // Here the lists have 15 steps: the brother blinks at steps 8 and 12, the sister at 5 and 11.
    // Keep the two lengths equal, or the loops slide against each other and the blinks will
    // sometimes coincide.
    if (who == 0)
        return games::numberedAnimation(faceStem(who), {3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 2, 3, 3, 3}, 0.2f);
    return games::numberedAnimation(faceStem(who), {3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3}, 0.2f);
}
