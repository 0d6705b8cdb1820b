/*
 * Shows the shop offer with its code and price, and leads either out to the shop's page or back to
 * the main menu. init() builds the whole page from picture files and from texts in the settings;
 * two endless animations run on the buy button and the game title. There is no opening and no
 * frozen phase, so the buttons work at once. The buy button leaves this scene in place, while the
 * back button and the back key ask the frame for the menu.
 */
#include "scenes/parents/ScenePromo.h"

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "app/screen/ScreenGeometry.h"
#include "app/settings/Settings.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/director/Director.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"
#include "scenes/parents/ParentsKit.h"
#include "scenes/shell/SceneMenu.h"

using namespace eng::act;

namespace {

// The folder is put in front before the language is applied, so OrvikRes::localized() gets the
// complete path.
std::string promoFile(const char* name, bool localized) {
    const std::string path = std::string(ScenePromo::kFolder) + name;
    return localized ? OrvikRes::localized(path.c_str()) : path;
}

// The picture is not attached to anything yet; the caller has to add it to the layer.
eng::Ref<eng::Sprite> promoPicture(const char* name, bool localized, eng::Vec2 at) {
    auto s = eng::Sprite::create(promoFile(name, localized));
    s->setPosition(at);
    return s;
}

}  // namespace

eng::Ref<eng::Scene> ScenePromo::scene() {
    return frame::makeScene<ScenePromo>();
}

std::string ScenePromo::shopAddress() {
    // The three parts are joined as they are, so a separator has to be in the setting or in
    // kShopPath already.
    return Settings::text("shop_redirect_base") + kShopPath + GlobalVar::jniGetPackageName();
}

bool ScenePromo::init() {
    if (!Layer::init()) return false;
    // No banner call, no touch listener: the buttons and the back key only.
    frame::initLayerWithoutInput(this);
    // onKeyPressed() depends on this, since the set-up above is the one without input.
    enableKeyHandlers();

    const float offset = GlobalVar::relativeSize.width, oy = GlobalVar::relativeSize.height;
    const std::string font = std::string(kFolder) + "DEBUSSY.TTF";

    auto white = eng::LayerColor::create({255, 255, 255, 255}, GlobalVar::winSize);
    addChild(white);

    auto shop = OrvikRes::createButton(
        promoFile("ButtonBelanja.png", true).c_str(), [this](eng::MenuItem* b) { ButtonBelanjaCallback(b); },
        0, true);
    shop->setPosition(236 + offset, 66 + oy);
    // One round takes 1.5 seconds and returns to scale 1, so the button shrinks and recovers but
    // does not exceed its normal size.
    shop->runAction(forever(seq(scaleTo(0.75f, 0.9f), scaleTo(0.75f, 1))));
    auto badge = eng::Sprite::create("internal/data/AdColor.png");
    badge->setScale(0.75f);
    // The content size leaves out the badge's scale, hence the 0.75 in the sums below. For a
    // button of 300 by 100 and a badge of 80 by 40 the centre goes to 120, 35, and the badge's
    // half size of 30 by 15 then reaches the corner at 150, 50.
    const eng::Size b = shop->getContentSize(), s = badge->getContentSize();
    // The scaled badge's upper-right corner on the button's.
    GlobalVar::addChildFromParent(badge.get(), shop.get(), b.width / 2 - 0.75f * s.width / 2,
                                  b.height / 2 - 0.75f * s.height / 2);
    shopButton = shop.get();
    auto back = OrvikRes::createButton(
        promoFile("ButtonKembali.png", true).c_str(), [this](eng::MenuItem* m) { ButtonKembaliCallback(m); },
        0, true);
    back->setPosition(80, 727);
    backButton = back.get();
    auto menu = eng::Menu::createWithItems(shop);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // The back button has a menu of its own so that the fitting at the end can leave it out while
    // the buy button is scaled with the offer.
    auto backMenu = eng::Menu::createWithItems(back);
    backMenu->setPosition(0, 0);
    addChild(backMenu, 1);

    auto backdrop = promoPicture("FGPromoSetColor.png", false, {760 + offset, 384 + oy});
    backdrop->setColor({0, 173, 249});
    addChild(backdrop);
    addChild(promoPicture("OrnamenPromo.png", false, {211 + offset, 251 + oy}));
    addChild(promoPicture("PanelGarisHarga.png", false, {321 + offset, 383 + oy}));
    addChild(promoPicture("PanelKode.png", false, {759 + offset, 235 + oy}));
    addChild(promoPicture("TextPromoA.png", true, {759 + offset, 295 + oy}));
    addChild(promoPicture("TextPromoB.png", true, {759 + offset, 117 + oy}));
    auto web = promoPicture("TextPromoWeb.png", false, {759 + offset, 134 + oy});
    web->setColor({255, 232, 0});
    addChild(web);
    auto gameTitle = promoPicture("TitleGame.png", true, {775 + offset, 548 + oy});
    // Brings the title to a width of 400 in whatever language: a picture 800 wide gets scale 0.5.
    // The check avoids dividing by zero when the picture has no width.
    if (gameTitle->getContentSize().width > 0) gameTitle->setScale(400 / gameTitle->getContentSize().width);
    // Both moves are relative and equal, so the title returns to its starting height every 3.5
    // seconds.
    gameTitle->runAction(forever(seq(moveBy(1.75f, {0, -40}), moveBy(1.75f, {0, 40}))));
    addChild(gameTitle);
    addChild(promoPicture("TitlePromo.png", true, {284 + offset, 571 + oy}));

    auto code = eng::Label::createWithTTF(Settings::text("promo_code"), font, 26, {300, 50},
                                          eng::HAlign::Center, eng::VAlign::Center);
    code->setTextColor({63, 33, 33, 255});
    code->setPosition(758 + offset, 234 + oy);
    codeLabel = add(code);
    // The price stands on the tag between its left margin and the hole at its right end, in the
    // tag's writing face at 45 or as much smaller as a longer price in the language needs.
    constexpr float kPriceLeft = 175, kPriceRight = 460, kPriceSize = 45;
    auto price = eng::Label::create(Settings::text(Words::setting("price_promo", GlobalVar::language)), font,
                                    kPriceSize);
    // size is the size now set, and each round sets one less until the price fits into 285. A
    // price 300 wide at 45 stops at 42, about 280 wide. The last size tried is 20, and a price
    // still too wide then stays that way.
    for (float size = kPriceSize; size > 20 && price->getContentSize().width > kPriceRight - kPriceLeft;
         size -= 1)
        price->setFontSize(size - 1);
    // Anchored at the middle of its left edge, so a price of any width begins exactly at the left
    // margin.
    price->setAnchorPoint({0, 0.5f});
    price->setTextColor({0, 173, 249, 255});
    price->setPosition(kPriceLeft + offset, 420 + oy);
    priceLabel = add(price);
    // A screen narrower than 4:3 shows the offer a little smaller; the white ground fills it and
    // the back button keeps its corner.
    screen::fitBaseLayout(*this, {white.get(), backMenu.get()});
    return true;
}

void ScenePromo::ButtonBelanjaCallback(eng::MenuItem*) {
    OrvikAudio::playEffect("sfx/touch", false);
    // The address opens outside the app and no scene is changed, so the offer is still there when
    // the player returns.
    GlobalVar::jniShowUrl(shopAddress());
}

// Not guarded against a second press: each one asks for the menu again.
void ScenePromo::ButtonKembaliCallback(eng::MenuItem*) {
    frame::leave(this, &SceneMenu::scene);
    OrvikAudio::playEffect("sfx/touch", false);
}

void ScenePromo::onKeyPressed(int code) {
    // Leaves in the same way as the back button but without the touch sound.
    if (code == eng::KEY_BACK) frame::leave(this, &SceneMenu::scene);
}
