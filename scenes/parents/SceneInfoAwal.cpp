/*
 * Shows the first-run notice and goes on to the main menu once it is acknowledged. init() places
 * the pieces in their starting state and playOpening() animates them while frozen holds back the
 * button's callback. The accepted tap runs through playClosing() and afterClosing(), which asks
 * the frame for the scene chosen by nextScene, and then records that the notice was seen.
 */
#include "scenes/parents/SceneInfoAwal.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/profiles/Profiles.h"
#include "app/res/OrvikRes.h"
#include "app/state/RecordKeys.h"
#include "eng/action/Actions.h"
#include "eng/storage/Records.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;

namespace {

// The panel and both texts come in the same way; the panel is opaque already, so only the scale
// shows on it.
eng::Ref<eng::Sequence> growIn(float after) {
    // Finishes 0.25 seconds after its delay, so the latest call here, with 0.25, ends at 0.5, just
    // when playOpening() lifts the freeze.
    return seq(delay(after), spawn(fadeIn(0.25f), backOut(scaleTo(0.25f, 1))));
}

}  // namespace

eng::Ref<eng::Scene> SceneInfoAwal::scene() {
    return frame::makeScene<SceneInfoAwal>();
}

bool SceneInfoAwal::init() {
    if (!Layer::init()) return false;
    // The back key takes the same way as the button; the null sender does no harm because the
    // callback ignores its argument.
    frame::initLayer(this, [this] { ButtonYaMengertiCallback(nullptr); });  // no banner call
    frozen = false;
    nextScene = 1;
    const float offset = GlobalVar::relativeSize.width;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset, 384);
    auto panel = OrvikRes::createSprite("PanelKecil.png");
    panel->setPosition(512 + offset, 384);
    panel->setScale(1.3f);
    auto text1 = OrvikRes::createSprite(OrvikRes::localized("SceneInfoAwal/TextInfoAwal.png").c_str());
    text1->setPosition(514 + offset, 433);
    text1->setScale(1.3f);
    auto text2 = OrvikRes::createSprite(OrvikRes::localized("SceneInfoAwal/TextInfoAwal2.png").c_str());
    text2->setPosition(512 + offset, 188);
    text2->setScale(1.3f);
    auto title = OrvikRes::createSprite(OrvikRes::localized("TitleHaloAyahdanBunda.png").c_str());
    // Starts 300 above its resting height: the opening brings it down to 632 while it grows from
    // nothing.
    title->setPosition(509 + offset, 932);
    title->setScale(0);

    addChild(background);
    panel_ = add(panel);
    text2_ = add(text2);
    title_ = add(title);
    text1_ = add(text1);

    auto button = OrvikRes::createButton(OrvikRes::localized("SceneInfoAwal/ButtonYaMengerti.png").c_str(),
                                         [this](eng::MenuItem* b) { ButtonYaMengertiCallback(b); });
    button->setPosition(358 + offset, 259);
    button->setScale(0);
    button_ = button.get();
    auto menu = eng::Menu::createWithItems(button);
    menu->setPosition(0, 0);
    addChild(menu, 0);

    playOpening();
    return true;
}

void SceneInfoAwal::playOpening() {
    frozen = true;
    panel_->runAction(growIn(0.15f));
    text1_->runAction(growIn(0.2f));
    text2_->runAction(growIn(0.25f));
    title_->runAction(seq(delay(0.25f), backOut(spawn(scaleTo(0.25f, 1), moveBy(0.25f, {0, -300})))));
    button_->runAction(seq(delay(0.25f), backOut(scaleTo(0.25f, 1))));
    // Matches the longest entrance, a 0.25 delay plus 0.25 of movement. A longer entrance needs
    // this time raised too, or taps count before it ends.
    frame::afterDelay(this, 0.5f, [this] { afterOpening(); });
}

void SceneInfoAwal::afterOpening() {
    frozen = false;
}

void SceneInfoAwal::unfreeze() {
    frozen = false;
}

void SceneInfoAwal::playClosing() {
    // There is no closing animation; the flag is what turns away a second tap while the scene is
    // being left.
    frozen = true;
    afterClosing();
}

void SceneInfoAwal::afterClosing() {
    frame::leave(this, nextScene == 1 ? &SceneMenu::scene : nullptr);
}

void SceneInfoAwal::ButtonYaMengertiCallback(eng::MenuItem*) {
    if (frozen) return;
    nextScene = 1;
    playClosing();
    // False means the notice is no longer due. This and the sound run after the change of scene
    // has been asked for, and neither uses a member of this layer.
    eng::Records::instance().setBoolForKey(Profiles::key(keys::kFirstRunNotice), false);
    OrvikAudio::playEffect("sfx/touch", false);
}
