// The ads as a child sees them, served from a loopback server to the real program: the main
// menu's strip of icon ads, its exit promotion, and a game screen's native ribbon online. Each
// screen is saved as a picture beside the test binary and checked through its node tree.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ads/InternalAds.h"
#include "ads/NativeAds.h"
#include "app/launch/AppDelegate.h"
#include "app/settings/Settings.h"
#include "eng/director/Director.h"
#include "eng/harness/Harness.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/net/HttpClient.h"
#include "eng/render/Png.h"
#include "eng/sprite/PictureDecoder.h"
#include "eng/ui/Label.h"
#include "scenes/games/SceneBermain01.h"
#include "scenes/shell/SceneMenu.h"
#include "support/HttpServer.h"
#include "support/ScreenFixture.h"
#include "support/Shots.h"

namespace {

// A square of `size` pixels with rounded corners in `fill`, and a disc of `mark` in its middle.
eng::Image roundedSquare(int size, eng::Color4B fill, eng::Color4B mark) {
    eng::Image img = eng::Image::blank(size, size);
    // The centre lies between pixels when size is even: for 80 pixels c is 39.5 and the corner
    // radius 16.
    const float r = size * 0.2f, c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance outside the inner square whose corners are rounded by r.
            const float dx = std::max(std::abs(x - c) - (c - r), 0.0f);
            const float dy = std::max(std::abs(y - c) - (c - r), 0.0f);
            // For size 80, pixel (0, 0) has dx = dy = 39.5 - 23.5 = 16, and 512 is more than 256,
            // so it keeps its blank value. Pixel (0, 39) has dx = 16 and dy = 0, which is just
            // inside and gets filled.
            if (dx * dx + dy * dy > r * r) continue;
            const float d = std::hypot(x - c, y - c);
            img.set(x, y, d < size * 0.22f ? mark : fill);
        }
    return img;
}

// A wide promotion picture: a top-to-bottom blend of two colours with a row of three discs.
eng::Image banner(int w, int h, eng::Color4B top, eng::Color4B bottom, eng::Color4B discs) {
    eng::Image img = eng::Image::blank(w, h);
    for (int y = 0; y < h; ++y) {
        // t goes from exactly 0 in the first row to exactly 1 in the last, which needs a height of
        // at least 2.
        const float t = static_cast<float>(y) / static_cast<float>(h - 1);
        // The difference is taken as an int, so a channel may also fall: 255 to 214 at the middle
        // gives 234.5, cut to 234.
        auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
        const eng::Color4B row{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
        for (int x = 0; x < w; ++x) {
            eng::Color4B p = row;
            for (int k = 0; k < 3; ++k) {
                // The centres lie at a quarter, a half and three quarters of the width: 150, 300
                // and 450 for 600. At a height of 330 the radius is 59.4.
                const float cx = w * (k + 1) / 4.0f, cy = h / 2.0f;
                if (std::hypot(x - cx, y - cy) < h * 0.18f) p = discs;
            }
            img.set(x, y, p);
        }
    }
    return img;
}

std::string pngOf(const eng::Image& img, const std::filesystem::path& scratch) {
    // The scratch file is written anew by each call and read back whole before returning, so one
    // path can serve all pictures in turn.
    EXPECT_TRUE(eng::savePng(img, scratch.string()));
    std::ifstream in(scratch, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> labelTexts(eng::Node* node) {
    std::vector<std::string> texts;
    // Only direct children are looked at, in child order; other kinds of node are passed over.
    for (const auto& c : node->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(c.get())) texts.push_back(l->getString());
    return texts;
}

}  // namespace

// Launches the real AppDelegate in a harness against a local server. SetUp starts the program on
// an empty scene; a test then steps frames until the ads have arrived, puts the scene under test
// in place, saves a picture of it and checks its nodes by name. The wait comes before the scene
// because the strip and the ribbon are built from what is there at that moment.
class AdScreens : public ::testing::Test {
protected:
    static constexpr int kWidth = 1366, kHeight = 768;

    // The data folder has to exist before serve, which writes its scratch picture there, and the
    // routes have to stand before launch, so that the program's first requests find their answers.
    void SetUp() override {
        data_ = support::freshTestDirectory("adscreens");
        serve();
        harness_ = support::openHarness(kWidth, kHeight);
        support::openScreenWorld(data_);
        support::adsUnderWay(server.url(""));
        // A screen of no content first: the screens under test come once the ads have arrived.
        AppDelegate::firstScene = [] { return eng::Scene::create(); };
        ASSERT_TRUE(harness_->launch(app_));
    }

    // The harness goes first, so no frame runs while the services are being reset; the server
    // stops last.
    void TearDown() override {
        harness_.reset();
        OrvikInternalAds::resetForTests();
        NativeAds::resetForTests();
        support::closeScreenWorld(data_);
        server.stop();
    }

    // The cross-promotion list with three icon ads and the two exit promotions, their pictures,
    // one native ad with its icon, and the country.
    void serve() {
        // The list's route contains the package name, so it has to be the same name that the
        // program puts into its request.
        const std::string package = Settings::text("package_name");
        auto entry = [this](int id, const char* name) {
            return "{\"id_unit\": " + std::to_string(id) + ", \"name_unit\": \"" + name +
                   "\", \"url_image\": \"" + server.url("/pictures/" + std::to_string(id) + ".png") + "\"}";
        };
        // The order of the icons in this list is the order the strip test expects: 11, 12, 13. The
        // names that begin with exit make 5 and 6 promotions instead of icons.
        server.route("/cross/v1/ads_request/" + package + "/android",
                     support::HttpResponse::ok("{\"ads\": [" + entry(11, "icon_sahur") + "," +
                                               entry(12, "icon_zakat") + "," + entry(13, "icon_takbir") +
                                               "," + entry(5, "exit_id") + "," + entry(6, "exit_en") + "]}"));
        // One scratch file serves every picture below, since pngOf reads each back before the next
        // is written.
        const std::filesystem::path scratch = data_ / "scratch.png";
        const struct {
            int id;
            eng::Color4B fill, mark;
        } icons[] = {{11, {231, 76, 60, 255}, {255, 236, 179, 255}},
                     {12, {39, 174, 96, 255}, {255, 255, 255, 255}},
                     {13, {52, 101, 212, 255}, {255, 214, 64, 255}}};
        for (const auto& i : icons)
            server.route("/pictures/" + std::to_string(i.id) + ".png",
                         support::HttpResponse::ok(pngOf(roundedSquare(80, i.fill, i.mark), scratch)));
        server.route(
            "/pictures/5.png",
            support::HttpResponse::ok(pngOf(
                banner(600, 330, {255, 179, 71, 255}, {214, 69, 65, 255}, {255, 255, 255, 255}), scratch)));
        server.route(
            "/pictures/6.png",
            support::HttpResponse::ok(pngOf(
                banner(600, 330, {129, 207, 224, 255}, {44, 62, 150, 255}, {255, 255, 255, 255}), scratch)));

        // The text is pieced together because the server's own address is known only at run time
        // and has to stand inside the answer. The title and the advertiser are the two texts the
        // ribbon test looks for.
        server.route(
            "/ad",
            support::HttpResponse::ok(
                R"({"items": [{"creative_url": ")" + server.url("/native/icon.png") + R"(", "imp_url": ")" +
                server.url("/native/imp") +
                R"(", "click_url": "https://advertiser.example/go", "title": "Mainan edukatif untuk si kecil",
                                    "displayed_advertiser": "Toko Mainan Ceria"}]})"));
        // The icon is 300 pixels wide; the ribbon test expects this size, scaled by 0.265 to 79.5.
        server.route("/native/icon.png",
                     support::HttpResponse::ok(
                         pngOf(roundedSquare(300, {142, 68, 173, 255}, {255, 255, 255, 255}), scratch)));
        server.route("/native/imp", support::HttpResponse::ok("ok"));
        server.route("/json/", support::HttpResponse::ok(R"({"country": "Indonesia"})"));
    }

    // Frames go by until pred holds (a real-time limit, for the network).
    bool stepUntil(const std::function<bool()>& pred, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is asked before the first frame, so one that already holds costs no frame.
        // The short sleep gives the network threads real time between frames.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness_->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool housePicturesArrived() const {
        // A file on disk shows that one picture has come, but another slot may still be at work,
        // so the slots are checked as well. Only when both are settled is the decoder waited for,
        // which blocks until it is idle.
        for (int id : {11, 12, 13, 5, 6})
            if (!std::filesystem::exists(OrvikInternalAds::getAdImagePath(id))) return false;
        for (bool busy : OrvikInternalAds::_isDownloading)
            if (busy) return false;
        eng::PictureDecoder::waitIdle();  // the shots show the pictures, not their empty places
        return true;
    }
    void show(eng::Ref<eng::Scene> scene, double seconds) {
        // Advancing after the change lets the scene's opening movements finish before the picture
        // is taken and the positions are checked.
        eng::Director::instance().replaceScene(std::move(scene));
        harness_->advance(seconds);
    }
    // Saves the frame beside the test binary and answers its path.
    std::string shot(const std::string& name) {
        const std::string path = support::shotPath(name);
        // A picture that cannot be saved fails the test but does not end it, so the node checks
        // that follow still run.
        EXPECT_TRUE(harness_->shot(path)) << path;
        return path;
    }

    eng::Harness& h() const { return *harness_; }
    support::HttpServer server;

private:
    std::filesystem::path data_;
    // The harness was launched with app_, which is declared after it and would be destroyed first;
    // TearDown therefore resets the harness while app_ is still there.
    std::unique_ptr<eng::Harness> harness_;
    AppDelegate app_;
};

TEST_F(AdScreens, MenuStripShowsTheServedIconAds) {
    ASSERT_TRUE(stepUntil([this] { return housePicturesArrived(); }));
    show(SceneMenu::scene(), 1.5);
    shot("ads_menu_strip.png");

    eng::Node* more = h().find("LAYER_MORE");
    ASSERT_NE(more, nullptr);
    std::vector<int> iconIds;
    // The ad icons are told from the other buttons by their user value, which holds the ad's id;
    // the more-games and store panels carry 0 and are passed over. The ids are collected in child
    // order, so the comparison below checks the order on the strip too.
    for (const auto& child : more->getChildren())
        if (auto* menu = dynamic_cast<eng::Menu*>(child.get()))
            for (const auto& item : menu->getChildren())
                if (auto* button = dynamic_cast<eng::MenuItem*>(item.get());
                    button && button->getUserValue() != 0) {
                    iconIds.push_back(static_cast<int>(button->getUserValue()));
                    EXPECT_NEAR(button->getScale(), 1, 1e-3) << "popped in";
                    EXPECT_NEAR(button->getPositionY(), kHeight - 65, 1e-3);
                }
    EXPECT_EQ(iconIds, (std::vector<int>{11, 12, 13}));
    // The band is the first child of the strip, and 155 is its opacity once the fade has ended.
    EXPECT_EQ(more->getChildren().front()->getOpacity(), 155) << "the band is shown behind the icons";
}

TEST_F(AdScreens, MenuExitPromotionShowsTheServedPicture) {
    ASSERT_TRUE(stepUntil([this] { return housePicturesArrived(); }));
    show(SceneMenu::scene(), 1.5);
    // The back key on the main menu brings up the exit promotion; the 0.8 s let it arrive before
    // the picture is taken.
    h().key(eng::KEY_BACK);
    h().advance(0.8);
    shot("ads_menu_exit.png");

    eng::Node* exitLayer = h().find("LAYER_EXIT");
    ASSERT_NE(exitLayer, nullptr);
    auto* menu = exitLayer->getChildByName("MENU");
    ASSERT_NE(menu, nullptr);
    // The promotion's picture is the first entry of this menu, ahead of the other buttons.
    auto* promo = dynamic_cast<eng::MenuItemSprite*>(menu->getChildren().front().get());
    ASSERT_NE(promo, nullptr);
    auto* picture = dynamic_cast<eng::Sprite*>(promo->getNormalImage());
    // The frame bears the path of the downloaded file as its name, so comparing names shows which
    // ad was chosen: 5 is the picture for Indonesian, 6 the one for English.
    EXPECT_EQ(picture->frameName(), OrvikInternalAds::getAdImagePath(5));
    EXPECT_FLOAT_EQ(picture->getContentSize().width, 600);
    // The picture keeps its own width of 600 and the button is scaled, so it appears 480 wide.
    EXPECT_NEAR(promo->getScale(), 0.8, 1e-3);
    EXPECT_FALSE(h().find("LAYER_MORE")->isVisible()) << "the strip makes way";
}

TEST_F(AdScreens, GameScreenRibbonShowsTheServedNativeAd) {
    // Both conditions are needed: the service must have found the network, and its ads must be
    // ready. The limit is twice the usual one.
    ASSERT_TRUE(stepUntil([] { return !NativeAds::isOfflineMode() && NativeAds::_adsReady; }, 20));
    eng::PictureDecoder::waitIdle();
    show(SceneBermain01::scene(), 2);
    shot("ads_game_ribbon.png");

    eng::Node* menu = h().find("nativeadsribbon");
    ASSERT_NE(menu, nullptr);
    eng::Node* ribbon = menu->getChildByName("ribbon");
    ASSERT_NE(ribbon, nullptr);
    // The advertiser is the first label on the ribbon and the title the second, the reverse of
    // their order in the served answer.
    EXPECT_EQ(labelTexts(ribbon),
              (std::vector<std::string>{"Toko Mainan Ceria", "Mainan edukatif untuk si kecil"}));
    EXPECT_NEAR(ribbon->getPositionY(), 703, 1e-3) << "dropped in to the top centre";
    bool icon = false;
    // The icon is looked for by a part of its frame name, so the test does not depend on the
    // folder it was stored in.
    for (const auto& c : ribbon->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get());
            s && s->frameName().find("adicon3.png") != std::string::npos) {
            icon = true;
            EXPECT_FLOAT_EQ(s->getContentSize().width, 300);
            EXPECT_NEAR(s->getScale(), 0.265, 1e-3);
        }
    EXPECT_TRUE(icon) << "the served icon is on the ribbon";
    // The report of the impression is sent in the background, so the client has to be idle before
    // the requests are counted.
    eng::HttpClient::waitForIdle();
    EXPECT_EQ(server.requestCount("/native/imp"), 1u) << "the impression is reported once";
}
