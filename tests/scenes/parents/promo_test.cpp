// The promotion screen through the harness: the shop link, leaving by button and by key, and the
// price and pictures in each language.

#include "CornerFixture.h"
#include "eng/ui/Label.h"
#include "scenes/parents/ScenePromo.h"

namespace {

class PromoTest : public CornerTest {};

TEST_F(PromoTest, TheShopButtonOpensTheShopEveryTimeAndTheScreenStays) {
    auto* promo = start<ScenePromo>(0.1);
    h->clearTrace();
    tapOn(promo->shopButton);
    tapOn(promo->shopButton);
    const std::string shop =
        Settings::text("shop_redirect_base") + "/v1/redirect/mj/" + Settings::text("package_name");
    EXPECT_EQ(traced("url", "url"), (std::vector<std::string>{shop, shop}));
    EXPECT_EQ(touchSounds(), 2);
    EXPECT_TRUE(scenesAsked().empty());
}

TEST_F(PromoTest, BackButtonAndBackKeyLeaveAtOnceEachTimeTheyArePressed) {
    auto* promo = start<ScenePromo>(0.02);
    h->clearTrace();
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneMenu@0.25"});
    EXPECT_EQ(touchSounds(), 0);

    open(1366, 768);
    promo = start<ScenePromo>(0.02);
    h->clearTrace();
    tapOn(promo->backButton);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneMenu@0.25"});
    EXPECT_EQ(touchSounds(), 1);
    h->key(eng::KEY_BACK);  // not guarded: it asks again
    EXPECT_EQ(scenesAsked().size(), 2u);
}

// The build's own price in each language and its code of 17 capital letters.
TEST_F(PromoTest, PriceAndPicturesFollowTheLanguageTheCodeDoesNot) {
    struct Case {
        int language;
        const char* price;
        const char* shopPicture;
    };
    for (Case c : {Case{0, "Rp 100.000", "internal/data/ScenePromo/ButtonBelanja.png"},
                   Case{1, "IDR 100,000", "internal/data/ScenePromo/EN_ButtonBelanja.png"}}) {
        GlobalVar::language = static_cast<Language>(c.language);
        open(1366, 768);
        auto* promo = start<ScenePromo>(0.5);
        EXPECT_EQ(promo->priceLabel->getString(), c.price);
        EXPECT_EQ(promo->codeLabel->getString(), "RIANGLEBARANFITRI");
        // The code and the price each stay on one line inside their boxes.
        EXPECT_EQ(promo->codeLabel->getStringNumLines(), 1);
        EXPECT_EQ(promo->priceLabel->getStringNumLines(), 1);
        EXPECT_EQ(static_cast<eng::Sprite*>(promo->shopButton->getNormalImage())->frameName(), c.shopPicture);
        shot(std::string("promo-") + (c.language ? "en" : "id"));
    }
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

}  // namespace
