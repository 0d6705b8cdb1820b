/*
 * Builds the title screen and runs it on timed action sequences that start together and do not
 * wait for one another. init() puts the two children and the title in their starting places and
 * calls playOpening(), which gives each its own sequence. The last step of the title's sequence
 * calls playClosing(), which picks the next screen, and afterClosing() leaves for it. The
 * sequences keep step by their delays alone, so a changed length in one shifts it against the
 * others.
 */
#include "scenes/shell/SceneLoading.h"

#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/profiles/Profiles.h"
#include "app/res/OrvikRes.h"
#include "app/state/RecordKeys.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/storage/Records.h"
#include "scenes/parents/SceneInfoAwal.h"
#include "scenes/shell/SceneMenu.h"
#include "scenes/shell/SceneSiapaMain.h"
#include "scenes/shell/ShellKit.h"

using namespace eng::act;
using shell::sound;

eng::Ref<eng::Scene> SceneLoading::scene() {
    return frame::makeScene<SceneLoading>();
}

bool SceneLoading::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this);
    offset_ = GlobalVar::relativeSize.width;
    const float oy = GlobalVar::relativeSize.height;
    // Set before the title sprite is made, whose picture name goes through OrvikRes::localized().
    // The menu's language button only stores a choice and leads back here, where it takes effect.
    GlobalVar::language = Words::of(CustomVar::getLanguage());
    frozen = false;
    nextScene = 0;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset_, 384);
    addChild(background);

    auto girl =
        eng::SkeletonAnimation::createWithJsonFile("spine/CewekMenu.json", "spine/CewekMenu.atlas", 1);
    girl->setPosition(683 + offset_, oy - 272);
    girl->setRotation(-6);
    girl->setAnimation(0, "Klik", true);
    girl_ = add(girl);

    auto boy = eng::SkeletonAnimation::createWithJsonFile("spine/CowokMenu.json", "spine/CowokMenu.atlas", 1);
    boy->setPosition(339 + offset_, oy - 294);
    boy->setRotation(10);
    boy->setAnimation(0, "Klik", true);
    boy_ = add(boy);

    auto title = OrvikRes::createSprite(OrvikRes::localized("Title.png").c_str());
    title->setPosition(12 + offset_, 384);
    GlobalVar::setAnchor(title.get(), {1, 0});
    title->setOpacity(0);
    title_ = add(title);

    playOpening();
    return true;
}

void SceneLoading::playOpening() {
    frozen = true;
    OrvikAudio::stopBackgroundMusic();
    OrvikAudio::preloadEffect("sfx/kelvara");

    boy_->setOpacity(0);
    girl_->setOpacity(0);
    // Sunk back, the tall children's heads would still show at the bottom edge (and bob there with
    // their jumping): they are hidden once down.
    boy_->runAction(seq(delay(0.15f), sound("sfx/whoos"),
                        spawn(backOut(moveBy(0.5f, {0, 400})), fadeIn(0.5f)), sound("sfx/cowok_hai"),
                        delay(1.35f), sineIn(moveBy(1.5f, {0, -400})), hide()));
    // Both children start to sink 2.0 seconds in: the boy after 0.15 + 0.5 + 1.35, the girl after
    // 0.5 + 0.5 + 1.0. The one sfx/down here therefore serves for the pair, and both are down at
    // 3.5.
    girl_->runAction(seq(delay(0.5f), sound("sfx/whoos"),
                         spawn(backOut(moveBy(0.5f, {0, 400})), fadeIn(0.5f)), sound("sfx/cewek_hai"),
                         delay(1.0f), sound("sfx/down"), sineIn(moveBy(1.5f, {0, -400})), hide()));

    // The title sets off at 3.0 seconds, while the children are still sinking. The jingle starts
    // at 4.0 and the closing follows 4.8 seconds later, at 8.8. playClosing() unloads the jingle,
    // so a longer one needs longer delays here.
    title_->runAction(seq(delay(3.0f), sound("sfx/rem"),
                          spawn(fadeIn(0.75f), sineOut(moveBy(0.75f, {500, 0})), sineOut(rotateTo(0.75f, 10)),
                                sineOut(scaleTo(0.75f, 0.9f, 1.0f))),
                          spawn(rotateTo(0.25f, 0), scaleTo(0.25f, 1)), sound("sfx/kelvara"),
                          sound("sfx/toing"), scaleTo(0.1f, 1.0f, 0.9f), elasticOut(scaleTo(0.75f, 1), 0.3f),
                          delay(0.25f), sound("sfx/toing2"), scaleTo(0.2f, 1.0f, 1.1f),
                          elasticOut(scaleTo(0.75f, 1), 0.3f), delay(0.5f), sound("sfx/toing"),
                          sound("sfx/toing2"), spawn(scaleTo(0.5f, 1.0f, 1.2f), jumpBy(0.5f, {0, 0}, 50, 1)),
                          elasticOut(scaleTo(0.75f, 1), 0.3f), delay(1.0f), call([this] { playClosing(); })));

    // Runs at once, while the sequences are still playing; the end of the screen hangs on the
    // title's last step, not on frozen.
    afterOpening();
}

void SceneLoading::afterOpening() {
    frozen = false;
}

// The title takes no input, so nothing re-freezes it; kept for the frame's shape.
void SceneLoading::unfreeze() {
    frozen = false;
}

void SceneLoading::playClosing() {
    frozen = true;
    OrvikAudio::unloadEffect("sfx/kelvara");
    // A missing key counts as true, so the notice comes up until false has been stored under this
    // key.
    nextScene = eng::Records::instance().getBoolForKey(Profiles::key(keys::kFirstRunNotice), true) ? 0 : 1;
    // The parents asked who plays at each start: the picker decides the notice then.
    if (SceneSiapaMain::wanted()) nextScene = 2;
    afterClosing();
}

void SceneLoading::afterClosing() {
    frame::leave(this, nextScene == 2   ? &SceneSiapaMain::scene
                       : nextScene == 0 ? &SceneInfoAwal::scene
                                        : &SceneMenu::scene);
}
