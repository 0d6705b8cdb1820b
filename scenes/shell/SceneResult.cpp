/*
 * Shows the outcome of a finished game, which it reads from GlobalVar::resultsType and
 * resultsGame. init() books a win and builds the sprites, then playOpening() drops them in and
 * timers carry control on to afterOpening(). After a win that leads through finish(),
 * updateCounter() and unfreeze(); after a loss input opens at once. The flag frozen ties the steps
 * together: the button callbacks do nothing while it is set. Each of the three callbacks puts its
 * target in nextScene and leaves through playClosing() and afterClosing().
 */
#include "scenes/shell/SceneResult.h"

#include <cstdio>

#include "ads/NativeAds.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/focus/Focus.h"
#include "eng/ui/Label.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/ShellKit.h"

using namespace eng::act;

namespace {

// Indexed directly by praise, which runs from 1 to 5, so slot 0 is only a filler. The same number
// picks the voice in afterOpening(), so pictures and voices must stay in the same order.
constexpr const char* kPraise[6] = {nullptr,
                                    "SceneResult/Pintar.png",
                                    "SceneResult/LuarBiasa.png",
                                    "SceneResult/Hebat.png",
                                    "SceneResult/Bagus.png",
                                    "SceneResult/Istimewa.png"};

}  // namespace

eng::Ref<eng::Scene> SceneResult::scene() {
    return frame::makeScene<SceneResult>();
}

// Any result type other than 1 counts as a loss. This is asked again in init(), playOpening() and
// afterOpening(), so the global must not change while the screen is up.
bool SceneResult::won() const {
    return GlobalVar::resultsType == 1;
}

bool SceneResult::nextGameReached() const {
    // Only games 1 to 15 have a next game (and a threshold for it).
    const int g = GlobalVar::resultsGame;
    // The range tests come first because they guard the index into JML_SYARAT. The stars are read
    // live, so after a win the answer is right only once init() has called recordWin().
    return g >= 1 && g < CustomVar::kGameCount && CustomVar::getUserXp() >= CustomVar::JML_SYARAT[g];
}

bool SceneResult::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this);
    praise = GlobalVar::getRandom(1, 5);
    // Centred items are shifted by offset_ and the star panel at the right by twice that, so it
    // keeps its distance from the right edge on wider screens.
    offset_ = GlobalVar::relativeSize.width;
    frozen = false;
    nextScene = 0;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset_, 384);
    auto smallPanel = OrvikRes::createSprite("PanelKecil.png");
    smallPanel->setPosition(512 + offset_, 384);
    auto starPanel = OrvikRes::createSprite("PanelBintang.png");
    starPanel->setPosition(907 + 2 * offset_, 700);

    // The outcome is recorded before anything shows; leaving early does not undo it.
    eng::Ref<eng::Sprite> headline, boy, girl;
    if (won()) {
        CustomVar::recordWin();
        // The headline says what the praise voice says, in its language.
        headline = OrvikRes::createSprite(Voices::picture(kPraise[praise]).c_str());
        boy = OrvikRes::createSprite("SceneResult/KarakterAdikCowokResultBerhasil.png");
        girl = OrvikRes::createSprite("SceneResult/KarakterKakakCewekBerhasil.png");
    } else {
        headline = OrvikRes::createSprite(Voices::picture("SceneResult/Gagal.png").c_str());
        boy = OrvikRes::createSprite("SceneResult/KarakterAdikCowokResultGagal.png");
        girl = OrvikRes::createSprite("SceneResult/KarakterKakakCewekResultGagal.png");
    }
    headline->setPosition(513 + offset_, 467);
    boy->setPosition(243 + offset_, 377);
    girl->setPosition(772 + offset_, 382);
    starPanel->setScale(0);

    addChild(background);
    starPanel_ = add(starPanel);
    smallPanel_ = add(smallPanel);
    headline_ = add(headline);
    boy_ = add(boy);
    girl_ = add(girl);

    auto map = OrvikRes::createButton("SceneResult/ButtonMap1.png",
                                      [this](eng::MenuItem* b) { ButtonMapCallback(b); });
    map->setPosition(440 + offset_, 200);
    auto next = OrvikRes::createButton("SceneResult/ButtonNext1.png",
                                       [this](eng::MenuItem* b) { ButtonNextCallback(b); });
    next->setPosition(595 + offset_, 200);
    // Next and replay share one place and both start hidden; playOpening() reveals exactly one.
    // Visibility then doubles as state: the callbacks and the back key test it to know which way
    // on is offered.
    next->setVisible(false);
    auto again = OrvikRes::createButton("SceneResult/ButtonRePlay1.png",
                                        [this](eng::MenuItem* b) { ButtonReplayCallback(b); });
    again->setPosition(595 + offset_, 200);
    again->setVisible(false);
    map_ = map.get();
    next_ = next.get();
    again_ = again.get();
    auto menu = eng::Menu::createWithItems(map, next, again);
    menu->setPosition(0, 0);
    addChild(menu, 1);

    // The counter shows the total from before this game until the won star arrives.
    const int stars = CustomVar::getUserXp();
    // The win is already booked here, so one star is taken off again for display. With 7 stars
    // after the win the counter starts at 6, and updateCounter() writes 7 when the star lands.
    counter_ = shell::addStarCounter(starPanel_, won() ? stars - 1 : stars);

    playOpening();
    return true;
}

void SceneResult::playOpening() {
    OrvikAudio::playMainTheme();
    frozen = true;

    // These places replace the heights set in init(). All three start 730 units above their goal
    // (1084 to 354, 1077 to 347, 1082 to 352), so they fall together as one group.
    smallPanel_->setPosition(512 + offset_, 1084);
    boy_->setPosition(243 + offset_, 1077);
    girl_->setPosition(772 + offset_, 1082);
    smallPanel_->runAction(backOut(moveTo(1, {512 + offset_, 354})));
    boy_->runAction(backOut(moveTo(1, {243 + offset_, 347})));
    girl_->runAction(backOut(moveTo(1, {772 + offset_, 352})));

    starPanel_->runAction(seq(delay(0.15f), elasticOut(scaleTo(0.75f, 1), 0.3f)));

    headline_->setScale(0);
    map_->setScale(0);
    headline_->runAction(seq(delay(1), backOut(scaleTo(0.5f, 1))));
    map_->runAction(seq(delay(1), backOut(scaleTo(0.5f, 1))));

    if (won()) OrvikAudio::playEffect("sfx/cringresult", false);
    // Replay is also the choice after a win when the stars fall short of the threshold or the game
    // has no successor.
    eng::MenuItemSprite* onward = won() && nextGameReached() ? next_ : again_;
    onward->setVisible(true);
    eng::focus::setFirst(onward);
    onward->setScale(0);
    onward->runAction(seq(delay(1.2f), backOut(scaleTo(0.5f, 1))));

    // By 1.5 s the panel has landed (1 s) and the headline and map button have grown (1 s + 0.5
    // s).
    frame::afterDelay(this, 1.5f, [this] { afterOpening(); });
    frame::addNativeAd(this);
}

void SceneResult::afterOpening() {
    frozen = false;
    if (won()) {
        // The lock is set again straight away, so a win stays closed to input until unfreeze().
        // That is 1.5 s of opening, 1 s for the voice and 1.5 s of star flight, 4 s in all.
        frozen = true;  // until the star has flown into the counter
        char voice[16];
        std::snprintf(voice, sizeof voice, "true%d", praise);
        CustomVar::playVoiceSFX(voice);
        frame::afterDelay(this, 1, [this] { finish(); });
    } else {
        OrvikAudio::playEffect("sfx/lose", false);
        starPanel_->runAction(shell::starPanelWobble());
    }
}

// Runs only after a win. The star waits 0.5 s, pops up in 0.25 s and flies for 0.5 s, so the
// counter changes 1.25 s in; it then fades for 0.25 s and input opens at 1.5 s. The last step is
// the only one that releases the lock on this path, so it must stay in the sequence.
void SceneResult::finish() {
    OrvikAudio::playEffect("sfx/applause", false);
    auto star = OrvikRes::createSprite("Bintang.png");
    star->setScale(1.2f);
    star->setPosition(smallPanel_->getPosition());
    star->setVisible(false);
    eng::Sprite* flying = add(star, 12);
    flying->runAction(seq(delay(0.5f), show(), shell::sound("sfx/cring"), backOut(scaleTo(0.25f, 1)),
                          shell::sound("sfx/cring2"),
                          spawn(sineIn(rotateBy(0.5f, 360)), jumpTo(0.5f, starPanel_->getPosition(), -50, 1),
                                sineIn(scaleTo(0.5f, 0.25f))),
                          call([this] { updateCounter(); }), spawn(scaleTo(0.25f, 0.15f), fadeOut(0.25f)),
                          hide(), call([this] { unfreeze(); })));
}

void SceneResult::updateCounter() {
    GlobalVar::setLabelWithValue(counter_, CustomVar::getUserXp(), 2);
    // Clears earlier actions first, so that nothing else is scaling the panel while it shrinks
    // from 1.2 back to 1.
    starPanel_->stopAllActions();
    starPanel_->setScale(1.2f);
    starPanel_->runAction(seq(backOut(scaleTo(0.25f, 1)), shell::starPanelWobble()));
}

void SceneResult::unfreeze() {
    frozen = false;
}

void SceneResult::onKeyPressed(int code) {
    if (code != eng::KEY_BACK) return;
    // The back key goes on (the next game, else the same again); never to the map.
    if (next_->isVisible()) {
        // The callbacks ignore their argument, so null will do, and their own frozen test also
        // blocks the back key during the animations.
        ButtonNextCallback(nullptr);
    } else if (again_->isVisible()) {
        ButtonReplayCallback(nullptr);
    }
}

void SceneResult::ButtonMapCallback(eng::MenuItem*) {
    if (frozen) return;
    OrvikAudio::playEffect("sfx/touch", false);
    nextScene = 0;
    playClosing();
}

void SceneResult::ButtonNextCallback(eng::MenuItem*) {
    if (frozen || !next_->isVisible()) return;
    // Stays within the catalogue because the button is visible only when nextGameReached() held,
    // which needs resultsGame below kGameCount. After game 4 this is 5.
    nextScene = GlobalVar::resultsGame + 1;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneResult::ButtonReplayCallback(eng::MenuItem*) {
    if (frozen || !again_->isVisible()) return;
    nextScene = GlobalVar::resultsGame;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneResult::playClosing() {
    NativeAds::removeAds();
    // Locks the buttons and the back key, so a second press cannot leave the screen twice.
    frozen = true;
    afterClosing();
}

void SceneResult::afterClosing() {
    OrvikAds::showInterstitial(true);
    // 0 is no game number and must be handled before gameFactory(), which returns null for numbers
    // it does not know. The music is stopped only on the way into a game.
    if (nextScene == 0) {
        frame::leave(this, &SceneMap::scene);
        return;
    }
    OrvikAudio::stopBackgroundMusic();
    frame::leave(this, shell::gameFactory(nextScene));
}
