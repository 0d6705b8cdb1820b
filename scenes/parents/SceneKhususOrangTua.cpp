/*
 * Runs the parents' page: it lays out the greeting, the music switch, the information icon and the
 * version, then animates them in. The frozen flag is shared by the touch handler, the close button
 * and the extras, and blocks leaving during the opening and once an exit has begun. An exit sets
 * nextScene first and then goes through playClosing() to afterClosing(), which picks the scene.
 * The music switch stands outside this and acts at once. Keys are offered to the extras before the
 * page uses them.
 */
#include "scenes/parents/SceneKhususOrangTua.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/focus/Focus.h"
#include "eng/menu/Menu.h"
#include "eng/storage/Records.h"
#include "eng/ui/Label.h"
#include "scenes/parents/CardFolderRow.h"
#include "scenes/parents/ParentsExtras.h"
#include "scenes/parents/ParentsKit.h"
#include "scenes/parents/SceneInfo.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;
using parents::Ease;

namespace {

// The caption's little squeeze when its control is used.
eng::Ref<eng::Sequence> squeeze() {
    // Takes 0.4 seconds in total and ends at scale 1, so it suits pieces whose resting scale is 1.
    return seq(scaleTo(0.15f, 0.8f), backOut(scaleTo(0.25f, 1)));
}

}  // namespace

eng::Ref<eng::Scene> SceneKhususOrangTua::scene() {
    return frame::makeScene<SceneKhususOrangTua>();
}

bool SceneKhususOrangTua::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this);  // hides the banner

    frozen = false;
    nextScene = 0;
    // Kept as a member because showUnsavedNotice() and playOpening() work out positions from it
    // after the layout here is done.
    offset_ = GlobalVar::relativeSize.width;
    const float offset = offset_, oy = GlobalVar::relativeSize.height;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset, 384);
    auto panelSprite = OrvikRes::createSprite("PanelKecil.png");
    panelSprite->setPosition(512 + offset, 384);
    parents::startLargeAndClear(panelSprite.get());
    auto titleSprite = OrvikRes::createSprite(OrvikRes::localized("TitleHaloAyahdanBunda.png").c_str());
    titleSprite->setPosition(511 + offset, 715);
    auto text =
        OrvikRes::createSprite(OrvikRes::localized("SceneKhususOrangTua/TextKhususOrangTua.png").c_str());
    text->setPosition(512 + offset, 661);
    // The text and the title have no change of scale: the title slides from 715 to 615 in full
    // view, while the text fades in as it slides from 661 to 545.
    text->setOpacity(0);
    auto music = OrvikRes::createSprite(OrvikRes::localized("SceneKhususOrangTua/TextMusik.png").c_str());
    music->setPosition(277 + offset, 250);
    parents::startLargeAndClear(music.get());
    auto icon = OrvikRes::createSprite("SceneKhususOrangTua/IconInfo.png");
    // Position and scaling both refer to this point on the bottom edge, so the pulse grows the
    // icon upwards from a fixed foot.
    icon->setAnchorPoint({0.35f, 0});
    icon->setPosition(746 + offset, 362);
    icon->setScale(0);
    auto info = OrvikRes::createSprite("SceneKhususOrangTua/TextInfo.png");
    info->setPosition(745 + offset, 249);
    parents::startLargeAndClear(info.get());

    addChild(background);
    panel = add(panelSprite);
    infoIcon = add(icon);
    // The icon is a plain sprite answered in onTouchBegan(), not a menu item, so it is registered
    // as a focus target by itself.
    eng::focus::addTarget(infoIcon);
    parentsText = add(text);
    musicCaption = add(music);
    infoCaption = add(info);
    title = add(titleSprite);

    auto close =
        OrvikRes::createButton("ButtonClose.png", [this](eng::MenuItem* b) { ButtonCloseCallback(b); });
    // Without the offset the other pieces get, so the button keeps to the left edge on wider
    // screens.
    close->setPosition(51, 721);
    closeButton = close.get();
    // The order of the two pictures must agree with kMusicOn = 0 and kMusicOff = 1.
    auto toggle = eng::MenuItemToggle::create([this](eng::MenuItem* b) { ButtonMusikCallback(b); },
                                              OrvikRes::createButton("SceneKhususOrangTua/IconMusik.png"),
                                              OrvikRes::createButton("SceneKhususOrangTua/IconMusik0.png"));
    toggle->setSelectedIndex(OrvikAudio::isMusicEnabled() ? kMusicOn : kMusicOff);
    toggle->setAnchorPoint({0.5f, 0.5f});
    toggle->setPosition(278 + offset, 361 + oy);
    toggle->setScale(0);
    musicSwitch = toggle.get();
    auto menu = eng::Menu::createWithItems(close, toggle);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // The extras get a function rather than a bool so that they read the flag as it is when they
    // ask, not as it was during init().
    extras = add(parents::Extras::create(offset, [this] { return frozen; }), 1);
    cardFolder = add(parents::CardFolderRow::create(offset), 1);

    // At size 20 the 3-unit outline closed the letters and the dots of "v1.0.0" into one dark
    // smudge a parent could hardly read; at 28 the same outline leaves every letter open.
    constexpr float kVersionFontSize = 28;
    auto version =
        eng::Label::create("v" + GlobalVar::jniGetVersion(), "fonts/Curse Casual.ttf", kVersionFontSize);
    version->setAlignment(eng::HAlign::Center, eng::VAlign::Center);
    version->enableOutline({0, 0, 0, 255}, 3);
    const eng::Size size = version->getContentSize();
    // The full width is 1024 plus the offset on both sides. A label 100 wide and 30 high with no
    // offset is centred at 959, 15: its right edge ends 15 short of the screen's, and its lower
    // edge touches the bottom.
    version->setPosition(1024 + 2 * offset - (size.width / 2 + size.height / 2), size.height / 2);
    versionLabel = add(version);

    showUnsavedNotice();

    // The two moves cancel out, so the switch does not drift. They change the position only and
    // can run together with the scaling in playOpening().
    musicSwitch->runAction(forever(seq(sineInOut(moveBy(1, {0, -20})), sineInOut(moveBy(1, {0, 20})))));
    // It starts at scale 0, so its first pulse is the icon growing in.
    infoIcon->runAction(parents::pulse(1.3f, 1, 1, true));

    playOpening();
    return true;
}

void SceneKhususOrangTua::showUnsavedNotice() {
    auto& records = eng::Records::instance();
    // In the usual case nothing is created and unsavedNotice stays null, so its users must check
    // it.
    if (!records.unsavedAtLastExit()) return;
    auto notice = eng::Label::createWithTTF(word("parents.unsaved"), "fonts/Hobo Std.ttf", 20, {760, 56},
                                            eng::HAlign::Center, eng::VAlign::Center);
    notice->setTextColor({255, 255, 255, 255});
    notice->enableOutline({127, 30, 2, 255}, 3);
    notice->setName("unsavedNotice");
    notice->setPosition(512 + offset_, 40);
    // Order 2 puts the note above the menu, the extras and the card folder row, which are at 1.
    unsavedNotice = add(notice, 2);
    // Told once: the note goes as soon as a parent has seen it.
    records.forgetUnsavedAtLastExit();
}

void SceneKhususOrangTua::playOpening() {
    frozen = true;
    panel->runAction(parents::fadeInGrowing(0.25f, 0.25f, Ease::BackOut));
    title->runAction(seq(delay(0.25f), sineIn(moveTo(0.5f, {512 + offset_, 615}))));
    parentsText->runAction(
        seq(delay(0.35f), spawn(fadeIn(0.5f), sineIn(moveTo(0.5f, {512 + offset_, 545})))));
    infoCaption->runAction(parents::fadeInGrowing(0.35f, 0.5f, Ease::BackOut));
    musicSwitch->runAction(seq(delay(0.4f), backOut(scaleTo(0.25f, 1))));
    musicCaption->runAction(parents::fadeInGrowing(0.6f, 0.5f, Ease::BackOut));
    extras->playOpening();
    cardFolder->playOpening();
    // Input opens when the panel has finished at 0.5 seconds, not when everything has: the music
    // caption, with a 0.6 delay and 0.5 of growing, is still coming in until 1.1.
    frame::afterDelay(this, 0.5f, [this] { afterOpening(); });
}

void SceneKhususOrangTua::afterOpening() {
    frozen = false;
}

void SceneKhususOrangTua::unfreeze() {
    frozen = false;
}

bool SceneKhususOrangTua::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    // The touch is converted to this layer's space because the icon's bounding box is given in its
    // parent's. The box follows the current scale, so the touch area pulses with the picture.
    if (infoIcon->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
        // Set before the animation, not in playClosing(), which runs only after its 0.4 seconds;
        // otherwise a second tap in between would start another exit.
        frozen = true;
        nextScene = 2;
        infoIcon->runAction(seq(spawn(tintTo(0.15f, eng::Color3B::gray()), scaleTo(0.15f, 0.8f)),
                                spawn(tintTo(0.25f, eng::Color3B::white()), backOut(scaleTo(0.25f, 1))),
                                call([this] { playClosing(); })));
        infoCaption->runAction(squeeze());
        OrvikAudio::playEffect("sfx/touch", false);
    }
    return true;
}

// Works during the opening too: the switch never waits.
void SceneKhususOrangTua::ButtonMusikCallback(eng::MenuItem*) {
    OrvikAudio::playEffect("sfx/touch", false);
    // The stored setting decides, not the switch's own index. Setting the index in both branches
    // keeps the picture in agreement with it.
    if (OrvikAudio::isMusicEnabled()) {
        OrvikAudio::setMusicEnabled(false);
        OrvikAudio::stopBackgroundMusic();
        musicSwitch->setSelectedIndex(kMusicOff);
    } else {
        OrvikAudio::setMusicEnabled(true);
        OrvikAudio::playMainTheme();
        musicSwitch->setSelectedIndex(kMusicOn);
    }
    musicCaption->runAction(squeeze());
}

void SceneKhususOrangTua::onKeyPressed(int code) {
    // A key the extras have used goes no further, so the back key does not leave the page in that
    // case.
    if (extras->onKey(code)) return;
    if (code == eng::KEY_BACK) ButtonCloseCallback(closeButton);
}

void SceneKhususOrangTua::ButtonCloseCallback(eng::MenuItem*) {
    if (frozen) return;
    nextScene = 0;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneKhususOrangTua::playClosing() {
    frozen = true;
    afterClosing();
}

void SceneKhususOrangTua::afterClosing() {
    // 0 leads to the menu and 2 to the information page; another value hands the frame no scene.
    if (nextScene == 0) {
        frame::leave(this, &SceneMenu::scene);
    } else {
        frame::leave(this, nextScene == 2 ? &SceneInfo::scene : nullptr);
    }
}
