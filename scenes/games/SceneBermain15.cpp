/*
 * Runs a screen that mostly plays itself, as a chain of timed steps in which each step sets the
 * wait for the next. playOpening leads through afterOpening, animBacaan and vQuest to the three
 * recitation steps, and voiceDoa3 hands over to playClosing. init must build the sprites and
 * buttons before it starts the chain, because the steps use the pointers it stores. The sound
 * button enters the chain again at voiceDoa1, and the back button goes through games::backPressed.
 */
#include "scenes/games/SceneBermain15.h"

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "eng/action/Actions.h"
#include "scenes/VoiceWaits.h"
#include "scenes/games/GameKit.h"
#include "scenes/games/PrayerGame.h"

using namespace eng::act;

eng::Ref<eng::Scene> SceneBermain15::scene() {
    return frame::makeScene<SceneBermain15>();
}

bool SceneBermain15::init() {
    if (!Layer::init()) return false;
    // The lambda reads back_ when it is called, not here, so it can be handed over before the
    // button exists.
    frame::initLayer(this, [this] { ButtonBackCallback(back_); });
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;

    const games::Placer place{this, 0};
    auto put = [&place](const char* picture, float x, float y, const char* name) {
        eng::Sprite* s = place(picture, x, y);
        s->setName(name);
        return s;
    };
    put("SceneBermain15/BackgroundBermain15.png", offset_ + 512, 384, "background");
    // The imam waits off the right edge; the texts wait below the bottom edge.
    imam_ = put("SceneBermain15/ImamShalatEid.png", 2 * offset_ + 1113, 420, "imam");
    // The three text sprites start 300 below their resting heights: the panel goes from -175 to
    // 125, the Arabic from -130 to 170 and the Latin from -229 to 71. animBacaan makes that move,
    // so a change of height here shifts the end position too.
    panel_ = put("SceneBermain15/PanelTextBermain.png", offset_ + 512, -175, "panel");
    screen::shrinkToFit(*panel_);
    arabic_ = put("SceneBermain15/TextArabBermain15.png", offset_ + 512, -130, "arabic");
    latin_ = put("SceneBermain15/TextLatinBermain15.png", offset_ + 512, -229, "latin");

    back_ = games::addBackButton(this, [this] { ButtonBackCallback(back_); });
    sound_ = games::prayer::addSoundButton(back_, offset_, [this] { ButtonSoundCallback(sound_); });

    playOpening();
    return true;
}

void SceneBermain15::playOpening() {
    frozen = true;
    games::openingCommon(kRow, back_);  // the prayer tune; the prompt comes later
    frame::afterDelay(this, 1.0f, [this] { afterOpening(); });
    frame::addNativeAd(this);
}

void SceneBermain15::afterOpening() {
    frozen = false;
    OrvikAudio::playEffect("sfx/jalan_tuk_tuk", false);
    // Five hops of height 10 in 2 seconds bring the imam to the middle. The wait below is just as
    // long, so the text starts to rise as he lands.
    imam_->runAction(jumpTo(2.0f, {offset_ + 513, 420}, 10, 5));
    frame::afterDelay(this, 2.0f, [this] { animBacaan(); });
}

void SceneBermain15::unfreeze() {
    frozen = false;
}

void SceneBermain15::animBacaan() {
    // The same move for all three keeps their spacing; the prompt waits the 1 second it takes.
    for (eng::Sprite* text : {panel_, arabic_, latin_}) text->runAction(moveBy(1.0f, {0, 300}));
    frame::afterDelay(this, 1.0f, [this] { vQuest(); });
}

void SceneBermain15::vQuest() {
    CustomVar::playVoiceSFX("game15tag");
    frame::afterDelay(this, waits::of("game15.prompt"), [this] { voiceDoa1(); });
}

void SceneBermain15::voiceDoa1() {
    sound_->setVisible(true);
    games::prayer::recite(this, "sfx/niat_sholat_idul_fitri1", waits::of("game15.step1"),
                          [this] { voiceDoa2(); });
}

void SceneBermain15::voiceDoa2() {
    games::prayer::recite(this, "sfx/niat_sholat_idul_fitriadd1", waits::of("game15.step2"),
                          [this] { voiceDoa3(); });
}

// The result is set as the last part starts; the screen is not frozen, so back still leads to
// the map while it plays.
void SceneBermain15::voiceDoa3() {
    nextScene = 1;
    GlobalVar::resultsType = 1;
    games::prayer::recite(this, "sfx/niat_sholat_idul_fitriadd2", waits::of("game15.step3"),
                          [this] { playClosing(); });
}

void SceneBermain15::ButtonBackCallback(eng::MenuItem*) {
    games::backPressed(*this);
}

// Works whatever `frozen` says; a pending close is cancelled and the recitation starts again.
void SceneBermain15::ButtonSoundCallback(eng::MenuItem*) {
    games::prayer::restartRecitation(this, [this] { voiceDoa1(); });
}

void SceneBermain15::playClosing() {
    games::closeGame(*this);
}

void SceneBermain15::afterClosing() {
    games::leaveCommon(*this);
}

bool SceneBermain15::onTouchBegan(eng::Touch*, eng::Event*) {
    return !frozen;
}
