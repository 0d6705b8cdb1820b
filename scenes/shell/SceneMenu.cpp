/*
 * Runs the main menu: it brings the buttons, title and children in, keeps them moving, and leads
 * on to the other screens. After init() and playOpening(), afterOpening() starts the title's voice
 * lines and a self-renewing greeting loop for each child. Most buttons go through leaveFor(),
 * which sets nextScene for afterClosing() to turn into a screen; the promotion leaves directly.
 * frozen shuts out input during the opening, the exit advert's moves and the closing. exitState
 * tracks that advert, and the back key acts on it through showExit().
 */
#include "scenes/shell/SceneMenu.h"

#include <cstdio>

#include "ads/InternalAds.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/core/Log.h"
#include "eng/core/Random.h"
#include "eng/director/Director.h"
#include "eng/focus/Focus.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "scenes/SceneTable.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"
#include "scenes/learning/SceneBelajar.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "scenes/parents/ScenePromo.h"
#include "scenes/shell/SceneExit.h"
#include "scenes/shell/SceneLoading.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/ShellKit.h"

using namespace eng::act;

namespace {

// The learn and play buttons' nudge now and then.
eng::Ref<eng::RepeatForever> nudge(float rest) {
    // One round lasts rest + 1.5 seconds, so the learn button at 3.5 and the play button at 4.5
    // drift apart instead of jumping together. The leading rest also lets the opening's own
    // scaling finish first.
    return forever(seq(delay(rest), scaleTo(0.1f, 0.8f), scaleTo(0.1f, 1.2f), scaleTo(0.1f, 0.9f),
                       scaleTo(0.1f, 1.1f), scaleTo(0.1f, 1), delay(1)));
}

}  // namespace

eng::Ref<eng::Scene> SceneMenu::scene() {
    return frame::makeScene<SceneMenu>();
}

// menu_ must exist before the first call. The menu stands at 0, 0, so position reads as a place on
// the layer. The returned pointer is a plain one; the menu keeps the button.
eng::MenuItemSprite* SceneMenu::addButton(const char* image, void (SceneMenu::*handler)(eng::MenuItem*),
                                          eng::Vec2 position) {
    auto button = OrvikRes::createButton(image, [this, handler](eng::MenuItem* b) { (this->*handler)(b); });
    button->setPosition(position);
    menu_->addItem(button);
    return button.get();
}

bool SceneMenu::init() {
    if (!Layer::init()) return false;
    frame::initLayer(this);  // asks for an interstitial, then hides the banner
    frozen = false;
    titleReady = true;
    nextScene = 0;
    exitState = kNoExitAd;
    offset_ = GlobalVar::relativeSize.width;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset_, 384);
    addChild(background);

    auto panel = OrvikRes::createSprite("PanelBintang.png");
    // Doubling the offset keeps the panel 117 from the right edge at any width; the centred items
    // take the offset once.
    panel->setPosition(907 + 2 * offset_, 700);
    starPanel_ = add(panel);

    auto title = OrvikRes::createSprite(OrvikRes::localized("Title.png").c_str());
    title->setPosition(512 + offset_, 554);
    title->setScale(0);
    title->setName("title");
    title_ = add(title);

    const char* files[2][2] = {{"spine/CowokMenu.json", "spine/CowokMenu.atlas"},
                               {"spine/CewekMenu.json", "spine/CewekMenu.atlas"}};
    // Index 0 is the boy and 1 the girl, here and in the sounds and delays further down. They
    // start below the screen and transparent; afterOpening() lifts them by 400, the boy from -213
    // to 187.
    const eng::Vec2 places[2] = {{159 + offset_, -213}, {877 + offset_, -211}};
    for (int i = 0; i < 2; ++i) {
        auto chara = eng::SkeletonAnimation::createWithJsonFile(files[i][0], files[i][1], 1);
        chara->setPosition(places[i]);
        chara->setOpacity(0);
        chara->setAnimation(0, "Idle", true);
        // The tag is the child's state. Both the greeting loop and a tap start only from kIdle, so
        // neither cuts into the other.
        chara->setTag(kIdle);
        chara->setName(i == 0 ? "boy" : "girl");
        chara_[i] = add(chara);
    }

    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu_ = add(menu, 1);
    learn_ =
        addButton("SceneMenu/ButtonBelajar.png", &SceneMenu::ButtonBelajarCallback, {400 + offset_, 260});
    play_ = addButton("SceneMenu/ButtonBermain.png", &SceneMenu::ButtonBermainCallback, {625 + offset_, 260});
    eng::focus::setFirst(play_);
    parents_ = addButton("SceneMenu/ButtonSetting.png", &SceneMenu::ButtonSettingCallback, {78, 72});
    cards_ = addButton(OrvikRes::localized("SceneMenu/ButtonKartuLebaran.png").c_str(),
                       &SceneMenu::ButtonUcapanCb, {512 + offset_, 59});
    // The language button shows the language in force.
    addButton(Words::button(GlobalVar::language).c_str(), &SceneMenu::ButtonBahasCb,
              {1024 + 2 * offset_ - 78, 72});

    shell::addStarCounter(starPanel_, CustomVar::getUserXp());
    OrvikInternalAds::addSideAds(this, {947 + 2 * offset_, 600}, 99, 1);

    GlobalVar::getLanguage();
    auto promo = eng::SkeletonAnimation::createWithJsonFile(
        "internal/data/ScenePromo/ButtonPromo.json", "internal/data/ScenePromo/ButtonPromo.atlas", 0.8f);
    promo->setAnimation(0, Words::promoAnimation(GlobalVar::language), true);
    // Placed from the panel's position, at 959 + 2 * offset_ and 480, but not as its child, so the
    // panel's scaling and wobble do not carry over to it.
    promo->setPosition(starPanel_->getPosition() + eng::Vec2{52, -220});
    promo->setName("promo");
    promo_ = add(promo, 1);

    playOpening();
    return true;
}

void SceneMenu::playOpening() {
    frozen = true;
    learn_->setScale(0);
    learn_->runAction(seq(delay(0.15f), backOut(scaleTo(0.5f, 1))));
    play_->setScale(0);
    play_->runAction(seq(delay(0.17f), backOut(scaleTo(0.5f, 1))));
    // Replaces the place given in init(): the button comes in from the left and rests at 78, 59.
    // The title is likewise moved to a new rest place below, so to shift either one, change it
    // here.
    parents_->setPosition(-122, 59);
    parents_->runAction(seq(delay(0.15f), backOut(moveTo(0.5f, {78, 59}))));
    title_->setPosition(512 + offset_, 1014);
    title_->runAction(seq(delay(0.15f), backOut(moveTo(1, {512 + offset_, 514}))));
    cards_->setScale(0);
    cards_->runAction(seq(delay(0.15f), backOut(scaleTo(0.25f, 1))));
    starPanel_->setScale(0);
    starPanel_->runAction(seq(delay(0.15f), elasticOut(scaleTo(0.75f, 1), 0.3f), shell::starPanelWobble()));
    // Input opens after 0.5 seconds although some entrances run longer, such as the title's, which
    // ends at 1.15.
    frame::afterDelay(this, 0.5f, [this] { afterOpening(); });
}

void SceneMenu::afterOpening() {
    frozen = false;
    playAnimTitle();
    // The three moves add up to 0, 0, so the title is back where it began every 3 seconds and does
    // not wander off.
    title_->runAction(forever(seq(moveBy(1, {10, -10}), moveBy(1, {-20, 0}), moveBy(1, {10, 10}))));
    learn_->runAction(nudge(2));
    play_->runAction(nudge(3));
    // The girl follows the boy by 0.35 seconds. Each child's greeting loop starts when its rise is
    // over.
    const float after[2] = {0.15f, 0.5f};
    for (int i = 0; i < 2; ++i) {
        chara_[i]->runAction(seq(delay(after[i]), shell::sound("sfx/whoos"),
                                 spawn(sineOut(moveBy(0.5f, {0, 400})), fadeIn(0.5f)),
                                 call([this, i] { aniChara(i); })));
    }
}

// The end of a short re-freeze: the exit advert's arrival or departure.
void SceneMenu::unfreeze() {
    frozen = false;
}

// titleReady keeps the voice lines from overlapping: taps do nothing until bTitleFinish() sets it
// again, 4.9 or 5.6 seconds later depending on the line drawn. The title grows to full size and
// settles at 0.8, from 0 the first time and from 0.8 on later taps.
void SceneMenu::playAnimTitle() {
    if (!titleReady) return;
    titleReady = false;
    title_->runAction(seq(scaleTo(1, 1), bounceOut(scaleTo(0.75f, 0.8f))));
    CustomVar::playVoiceSFX("title");
    frame::afterDelay(this, 2.6f, [this] { sTitleSub(); });
}

void SceneMenu::sTitleSub() {
    const int n = GlobalVar::getRandom(1, 3);
    char voice[16];
    std::snprintf(voice, sizeof voice, "title_tag%d", n);
    CustomVar::playVoiceSFX(voice);
    OrvikAudio::playMainTheme();
    // The wait depends on which line was picked: 2.3 seconds for the first and 3.0 for the others.
    // A new or re-recorded line needs its wait checked here.
    frame::afterDelay(this, n == 1 ? 2.3f : 3.0f, [this] { bTitleFinish(); });
}

void SceneMenu::bTitleFinish() {
    titleReady = true;
}

// Calls itself again after 4.5 to 7 seconds, even when the child was busy and this round was
// skipped; otherwise one tap at the wrong moment would end the greetings for good. Start it once
// per child, as a second call would run a second loop beside the first.
void SceneMenu::aniChara(int index) {
    const float next = 4.5f + 2.5f * static_cast<float>(eng::random01());
    eng::SkeletonAnimation* chara = chara_[index];
    if (chara->getTag() == kIdle) {
        OrvikAudio::playEffect(index == 0 ? "sfx/cowok_hai" : "sfx/cewek_hai", false);
        chara->setTag(kGreeting);
        // Clearing the tracks and going back to the setup pose keeps the old animation from
        // leaving its pose behind. Idle is queued after the greeting, and loops.
        chara->clearTracks();
        chara->setToSetupPose();
        chara->setAnimation(2, "Auto", false);
        chara->addAnimation(2, "Idle", true);
        // Two seconds is less than the shortest wait for the next round, so the greeting's own
        // state has ended by then.
        frame::afterDelay(this, 2, [chara] { chara->setTag(kIdle); });
    }
    frame::afterDelay(this, next, [this, index] { aniChara(index); });
}

bool SceneMenu::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (frozen) return false;
    const eng::Vec2 p = touch->getLocation();
    // The title is tested before the children, so where their boxes overlap the title takes the
    // touch.
    if (title_->getBoundingBox().containsPoint(p)) {
        playAnimTitle();
        return true;
    }
    const char* greeting[2] = {"sfx/asalamualaikum1", "sfx/asalamualaikum2"};
    for (int i = 0; i < 2; ++i) {
        eng::SkeletonAnimation* chara = chara_[i];
        if (chara->getTag() != kIdle || !chara->getBoundingBox().containsPoint(p)) continue;
        OrvikAudio::playEffect(greeting[i], false);
        chara->setTag(kTapped);
        chara->clearTracks();
        chara->setToSetupPose();
        chara->setAnimation(1, "Klik", false);
        chara->addAnimation(1, "Idle", true);
        frame::afterDelay(this, 3, [chara] { chara->setTag(kIdle); });
        break;
    }
    // Keeps touches that hit nothing as well, so that onTouchEnded() can test the promotion on
    // release.
    return true;
}

void SceneMenu::onTouchEnded(eng::Touch* touch, eng::Event*) {
    // The release alone decides. The promotion is hidden while the exit advert is up, and the
    // visibility test then keeps it from being opened.
    if (promo_ == nullptr || !promo_->isVisible() ||
        !promo_->getBoundingBox().containsPoint(touch->getLocation()))
        return;
    // The promotion leaves at once, without the usual closing.
    scenes::whenAllowed(ScenePromo::kRow.name, [this] {
        promo_->setAnimation(1, "Klik", true);
        GlobalVar::layerCleanup(this);
        frame::leave(this, &ScenePromo::scene);
        OrvikAudio::playEffect("sfx/touch", false);
    });
}

void SceneMenu::onKeyPressed(int code) {
    // While the exit advert moves, frozen is set and the key is dropped; at rest the key shows it
    // or takes it away.
    if (code != eng::KEY_BACK || frozen) return;
    if (exitState == kNoExitAd) {
        showExit(true);
    } else if (exitState == kExitAdShown) {
        showExit(false);
    }
}

// Showing ends in one of three ways: the confirmation screen if the advert had its turn, the
// advert if it is loaded, and the confirmation again if it is not. So a missing advert never
// blocks the way out.
void SceneMenu::showExit(bool show) {
    if (show) {
        if (exitState != kNoExitAd) return;
        OrvikInternalAds::setSideAdsVisible(this, false);
        if (promo_) promo_->setVisible(false);
        if (!OrvikInternalAds::shouldShowExitAds) {
            // The advert was offered last time: this time the confirmation.
            OrvikInternalAds::shouldShowExitAds = true;
            nextScene = 3;
            playClosing();
        } else if (OrvikInternalAds::isAdLoaded(Words::exitAd(GlobalVar::language))) {
            frozen = true;
            exitState = kExitAdMoving;
            // Keeps the menu's buttons from being pressed under the advert. They come back only
            // when it has gone, 0.75 seconds after hiding starts.
            menu_->setEnabled(false);
            OrvikInternalAds::showExitAds(
                this, [this](eng::MenuItem* b) { ButtonCloseCb(b); }, "PanelKecil.png", "ButtonClose.png");
            // The state moves on together with the end of the freeze, so the next back key finds
            // kExitAdShown and closes the advert.
            frame::afterDelay(this, 0.75f, [this] {
                unfreeze();
                exitState = kExitAdShown;
            });
        } else {
            nextScene = 3;
            playClosing();
        }
        OrvikAudio::playEffect("sfx/touch", false);
        return;
    }
    if (exitState != kExitAdShown || !OrvikInternalAds::isShowingExitAds) return;
    frozen = true;
    exitState = kExitAdMoving;
    OrvikInternalAds::setSideAdsVisible(this, true);
    if (promo_) promo_->setVisible(true);
    OrvikInternalAds::hideExitAds(this);
    frame::afterDelay(this, 0.75f, [this] {
        unfreeze();
        exitState = kNoExitAd;
        menu_->setEnabled(true);
    });
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneMenu::ButtonCloseCb(eng::MenuItem*) {
    if (frozen) return;
    showExit(false);
}

// playClosing() sets frozen, so once one button has been accepted a second press cannot change
// nextScene.
void SceneMenu::leaveFor(int target) {
    if (frozen) return;
    nextScene = target;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneMenu::ButtonBermainCallback(eng::MenuItem*) {
    leaveFor(0);
}
void SceneMenu::ButtonBelajarCallback(eng::MenuItem*) {
    leaveFor(1);
}
void SceneMenu::ButtonSettingCallback(eng::MenuItem*) {
    if (frozen) return;
    // frozen is tested before asking and again in leaveFor() when the callback runs, in case the
    // menu has begun to close or move in between.
    scenes::whenAllowed(SceneKhususOrangTua::kRow.name, [this] { leaveFor(2); });
}
void SceneMenu::ButtonUcapanCb(eng::MenuItem*) {
    leaveFor(5);
}
void SceneMenu::ButtonBahasCb(eng::MenuItem*) {
    // Tested before the language is stored: the test in leaveFor() would come too late to stop a
    // press during the opening or closing from changing it.
    if (frozen) return;
    // Stored now; it comes into force when the title screen plays again.
    CustomVar::setLanguage(static_cast<int>(Words::next(GlobalVar::language)));
    leaveFor(6);
}

void SceneMenu::playClosing() {
    frozen = true;
    // sTitleSub() first asks for the theme about 3.1 seconds after the screen opens. A child who
    // presses a button sooner would otherwise leave before that request is made.
    OrvikAudio::playMainTheme();
    afterClosing();
}

void SceneMenu::afterClosing() {
    SceneFactory next = nullptr;
    // The numbers are those passed to leaveFor() and set in showExit(). A new target needs its own
    // case, since without one next stays null.
    switch (nextScene) {
        case 0:
            next = &SceneMap::scene;
            break;
        case 1:
            next = &SceneBelajar::scene;
            break;
        case 2:
            next = &SceneKhususOrangTua::scene;
            break;
        case 3:
            next = &SceneExit::scene;
            break;
        case 5:
            next = &ScenePilihKartuLebaran::scene;
            break;
        case 6:
            next = &SceneLoading::scene;
            break;
        default:
            break;
    }
    frame::leave(this, next);
}
