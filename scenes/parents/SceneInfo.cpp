/*
 * Builds the parents' information page and runs its links. init places the pictures in their
 * starting poses, fills the member pointers and then calls playOpening, which relies on them.
 * Website, mail and close presses test the frozen flag and raise it before anything else happens,
 * so a second press is ignored until unfreeze runs or the page is left. The social links test the
 * flag but do not raise it. Closing sets nextScene, then passes through playClosing to
 * afterClosing within the same call.
 */
#include "scenes/parents/SceneInfo.h"

#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/settings/Settings.h"
#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"
#include "scenes/parents/ParentsKit.h"
#include "scenes/parents/SceneKhususOrangTua.h"

using namespace eng::act;
using parents::Ease;

namespace {

// A link button of the page; it fades in, so its pictures and badge fade with it.
eng::Ref<eng::MenuItemSprite> linkButton(const std::string& picture, eng::Vec2 at,
                                         std::function<void(eng::MenuItem*)> callback) {
    auto button = OrvikRes::createButton(picture.c_str(), std::move(callback), 0);
    button->setPosition(at);
    button->setCascadeOpacityEnabled(true);
    button->setCascadeColorEnabled(true);
    return button;
}

// The small "ad" badge above a button that leaves the game.
void addBadge(eng::MenuItemSprite* button, float dy) {
    auto badge = eng::Sprite::create("internal/data/AdTrans.png");
    badge->setScale(0.75f);
    GlobalVar::addChildFromParent(badge.get(), button, 0.f, dy);
}

}  // namespace

eng::Ref<eng::Scene> SceneInfo::scene() {
    return frame::makeScene<SceneInfo>();
}

bool SceneInfo::init() {
    if (!Layer::init()) return false;
    // The lambda reads closeButton when it runs, not here, so it can be registered before the
    // button exists.
    frame::initLayer(this, [this] { ButtonCloseCallback(closeButton); });  // hides the banner

    frozen = false;
    nextScene = 0;
    const float offset = GlobalVar::relativeSize.width, oy = GlobalVar::relativeSize.height;

    auto background = OrvikRes::createSprite("BackgroundAtas.png");
    background->setPosition(512 + offset, 384 + oy);
    auto panelSprite = OrvikRes::createSprite("PanelKecil.png");
    panelSprite->setPosition(512 + offset, 384 + oy);
    parents::startLargeAndClear(panelSprite.get());
    auto titleSprite = OrvikRes::createSprite(OrvikRes::localized("TitleHaloAyahdanBunda.png").c_str());
    // Starts 500 above its resting place; playOpening moves it down from 1132 to 632, plus oy.
    titleSprite->setPosition(509 + offset, 1132 + oy);
    auto text = OrvikRes::createSprite(OrvikRes::localized("SceneInfo/TextInfo.png").c_str());
    text->setPosition(511 + offset, 430 + oy);
    parents::startLargeAndClear(text.get());
    // The mail row keeps to the left edge on wide screens: no offset.
    auto caption = OrvikRes::createSprite(OrvikRes::localized("SceneInfo/TextMail.png").c_str());
    // Starts below the screen: the 500 rise in playOpening brings it from -426 to 74.
    caption->setPosition(224, -426);
    auto icon = OrvikRes::createSprite("SceneInfo/IconMail.png");
    icon->setPosition(81, 34);
    parents::startLargeAndClear(icon.get());

    addChild(background);
    panel = add(panelSprite);
    // The icon's order of 2 keeps it above the menu, which is added with 1 and holds the mail
    // button beside it.
    mailIcon = add(icon, 2);
    mailCaption = add(caption);
    infoText = add(text);
    title = add(titleSprite);

    auto close =
        OrvikRes::createButton("ButtonClose.png", [this](eng::MenuItem* b) { ButtonCloseCallback(b); });
    close->setPosition(50, 717);
    closeButton = close.get();
    // Twice the offset keeps the button at the right edge, where centred items take it once. With
    // an offset of 100 the centre is 612 and the button stands at 1104, still 392 to the right of
    // the unshifted centre plus twice the offset.
    auto website = linkButton(OrvikRes::localized("SceneInfo/ButtonOrvik.png"), {904 + 2 * offset, 57},
                              [this](eng::MenuItem* b) { ButtonOrvikCallback(b); });
    // Its entrance grows from nothing while turning, so it starts at scale 0 and needs no fade.
    website->setScale(0);
    addBadge(website.get(), 53);
    websiteButton = website.get();
    auto mail = linkButton("SceneInfo/ButtonMail.png", {238, -467},
                           [this](eng::MenuItem* b) { ButtonEmailCallback(b); });
    // Scale stays at 1 here, because the mail button's entrance fades and slides but does not
    // scale.
    mail->setOpacity(0);
    mailButton = mail.get();

    // One row per social button. `member` points at the field that receives the finished button,
    // so the loop below fills googleButton and the others, which playOpening uses without a null
    // check.
    struct Social {
        const char* picture;
        eng::Vec2 at;
        void (SceneInfo::*handler)(eng::MenuItem*);
        eng::MenuItemSprite** member;
    };
    const Social socials[] = {
        {"SceneInfo/ButtonGoogle.png",
         {306 + offset, 231 + oy},
         &SceneInfo::ButtonGPlusCallback,
         &googleButton},
        {"SceneInfo/ButtonFacebook.png",
         {438 + offset, 224 + oy},
         &SceneInfo::ButtonFacebookCallback,
         &facebookButton},
        {"SceneInfo/ButtonTwitter.png",
         {573 + offset, 224 + oy},
         &SceneInfo::ButtonTwitterCallback,
         &twitterButton},
        {"SceneInfo/ButtonInstagram.png",
         {706 + offset, 231 + oy},
         &SceneInfo::ButtonInstagramCallback,
         &instagramButton},
    };
    auto menu = eng::Menu::createWithItems(close, website, mail);
    for (const Social& s : socials) {
        // Copied out of the row because the callback outlives `socials`, which is gone once init
        // returns.
        auto handler = s.handler;
        auto button = linkButton(s.picture, s.at, [this, handler](eng::MenuItem* b) { (this->*handler)(b); });
        parents::startLargeAndClear(button.get());
        addBadge(button.get(), 40);
        *s.member = button.get();
        menu->addItem(button);
    }
    menu->setPosition(0, 0);
    addChild(menu, 1);

    playOpening();
    return true;
}

void SceneInfo::playOpening() {
    // Three arguments pick the overload with a delay: wait 0.15 s, then grow for 0.25 s. The
    // two-argument calls below start at once.
    panel->runAction(parents::fadeInGrowing(0.15f, 0.25f, Ease::BackOut));
    title->runAction(sineOut(moveBy(0.5f, {0, -500})));
    infoText->runAction(parents::fadeInGrowing(0.75f, Ease::BackOut));
    googleButton->runAction(parents::fadeInGrowing(0.65f, Ease::BounceOut));
    facebookButton->runAction(parents::fadeInGrowing(0.5f, Ease::BounceOut));
    twitterButton->runAction(parents::fadeInGrowing(0.75f, Ease::BounceOut));
    instagramButton->runAction(parents::fadeInGrowing(0.7f, Ease::BounceOut));
    mailCaption->runAction(sineOut(moveBy(0.5f, {0, 500})));
    // Rises from -467 to 33, level with the icon at 34.
    mailButton->runAction(spawn(fadeIn(0.75f), sineOut(moveBy(0.75f, {0, 500}))));
    // Waits until the mail button has finished its 0.75 s slide, then takes 0.5 s, so this is the
    // last entrance to end, at 1.25 s.
    mailIcon->runAction(seq(delay(0.75f), spawn(bounceInOut(scaleTo(0.5f, 1)), fadeIn(0.5f))));
    // 720 degrees is two full turns, which leaves the button upright again.
    websiteButton->runAction(spawn(scaleTo(0.5f, 1), rotateBy(0.5f, 720)));
    // No frozen phase: the links work while they come in.
    afterOpening();
}

void SceneInfo::afterOpening() {
    frozen = false;
}

void SceneInfo::unfreeze() {
    frozen = false;
}

void SceneInfo::openSocial(const char* action, const char* settingKey) {
    if (frozen) return;
    OrvikAnalytics::logAction("Button", action);
    // The address is looked up by key at each press, so nothing is cached in the page.
    GlobalVar::jniShowUrl(Settings::text(settingKey));
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneInfo::ButtonGPlusCallback(eng::MenuItem*) {
    openSocial("GooglePlus", "social_googleplus");
}

void SceneInfo::ButtonFacebookCallback(eng::MenuItem*) {
    openSocial("Facebook", "social_facebook");
}

void SceneInfo::ButtonTwitterCallback(eng::MenuItem*) {
    openSocial("Twitter", "social_twitter");
}

void SceneInfo::ButtonInstagramCallback(eng::MenuItem*) {
    openSocial("Instagram", "social_instagram");
}

void SceneInfo::ButtonOrvikCallback(eng::MenuItem*) {
    if (frozen) return;
    frozen = true;
    websiteButton->setScale(0.8f);
    // The steps run in order: the button springs back for 0.25 s, the website opens, then the page
    // unlocks. Without the last call the flag would stay up, and the links and the close button
    // would stop answering.
    websiteButton->runAction(seq(backOut(scaleTo(0.25f, 1)),
                                 call([] { GlobalVar::jniShowUrl(Settings::text("website")); }),
                                 call([this] { unfreeze(); })));
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneInfo::ButtonEmailCallback(eng::MenuItem*) {
    if (frozen) return;
    frozen = true;
    mailIcon->setScale(1.3f);
    // The icon springs back on its own for 0.5 s; the lock follows the button's shorter sequence,
    // so the page accepts input again while the icon is still settling.
    mailIcon->runAction(backOut(scaleTo(0.5f, 1)));
    mailButton->setScale(0.8f);
    mailButton->runAction(seq(backOut(scaleTo(0.25f, 1)), call([] { GlobalVar::jniShowMail(); }),
                              call([this] { unfreeze(); })));
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneInfo::ButtonCloseCallback(eng::MenuItem*) {
    if (frozen) return;
    // Must be set before playClosing, which reaches afterClosing at once and reads it there.
    nextScene = 0;
    playClosing();
    OrvikAudio::playEffect("sfx/touch", false);
}

void SceneInfo::playClosing() {
    // Raised before leaving so that presses during the change of scene are dropped.
    frozen = true;
    afterClosing();
}

void SceneInfo::afterClosing() {
    frame::leave(this, nextScene == 0 ? &SceneKhususOrangTua::scene : nullptr);
}
