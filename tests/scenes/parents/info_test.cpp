// The information page through the harness: its links open outside the game with their
// analytics, the website and mail buttons freeze the page for their press, and close.

#include "CornerFixture.h"
#include "eng/menu/Menu.h"
#include "scenes/parents/SceneInfo.h"

namespace {

// Presses the links and buttons of the information page and reads the trace for opened addresses,
// host calls, sounds and scene changes. SetUp() leaves the page one frame old with an empty trace,
// so a test that needs a grown button advances the time itself. Social links act at once, while
// the website and mail buttons act after their press has run.
class InfoTest : public CornerTest {
protected:
    // Points into the running scene; tests that open the page again must set it again.
    SceneInfo* info = nullptr;
    void SetUp() override {
        CornerTest::SetUp();
        h->run(SceneInfo::scene());
        info = layer<SceneInfo>();
        h->stepFrames(1);
        h->clearTrace();
    }
    // Arguments of the analytics events logged, as written in the trace.
    std::vector<std::string> loggedActions() const {
        std::vector<std::string> out;
        // Other host calls are skipped; the arguments stay raw text, such as
        // ["Button","Facebook"].
        for (const auto& line : h->trace("host"))
            if (field(line, "method") == "logEvent") out.push_back(field(line, "args"));
        return out;
    }
};

TEST_F(InfoTest, SocialLinksOpenOutsideFromTheFirstFrameAndThePageStays) {
    struct Case {
        // A pointer to member, so the table names a button without needing a page; info->*c.button
        // then finds it on the current one.
        eng::MenuItemSprite* SceneInfo::*button;
        const char* action;
        const char* setting;
    };
    const Case cases[] = {
        {&SceneInfo::googleButton, "GooglePlus", "social_googleplus"},
        {&SceneInfo::facebookButton, "Facebook", "social_facebook"},
        {&SceneInfo::twitterButton, "Twitter", "social_twitter"},
        {&SceneInfo::instagramButton, "Instagram", "social_instagram"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        h->clearTrace();
        tapOn(info->*c.button);
        EXPECT_EQ(traced("url", "url"), std::vector<std::string>{Settings::text(c.setting)});
        EXPECT_EQ(loggedActions(),
                  std::vector<std::string>{std::string("[\"Button\",\"") + c.action + "\"]"});
        EXPECT_EQ(touchSounds(), 1);
        EXPECT_FALSE(info->frozen);
    }
    EXPECT_TRUE(scenesAsked().empty());
}

TEST_F(InfoTest, TheWebsiteOpensOnceAfterItsPressEvenWhenTappedTwice) {
    h->advance(0.6);  // the button has grown in
    h->clearTrace();
    tapOn(info->websiteButton);
    tapOn(info->websiteButton);
    // Nothing opens during the press. The single address and single sound below show that the
    // second tap was refused.
    EXPECT_TRUE(traced("url", "url").empty());
    h->advance(0.3);
    EXPECT_EQ(traced("url", "url"), std::vector<std::string>{Settings::text("website")});
    EXPECT_EQ(touchSounds(), 1);
    EXPECT_FALSE(info->frozen);
}

TEST_F(InfoTest, TheMailButtonAsksTheHostForAMailAfterItsPress) {
    h->advance(0.8);
    h->clearTrace();
    tapOn(info->mailButton);
    h->key(eng::KEY_BACK);  // refused while the press runs
    h->advance(0.3);
    // The list holds each host call since the trace was cleared, so this also shows that no
    // analytics event went with the mail.
    EXPECT_EQ(traced("host", "method"), std::vector<std::string>{"showMail"});
    EXPECT_TRUE(scenesAsked().empty());
    h->key(eng::KEY_BACK);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneKhususOrangTua@0.15"});
}

TEST_F(InfoTest, OnAWideScreenTheMailRowKeepsLeftAndTheWebsiteRight) {
    std::vector<float> mailLeft, websiteRight;
    for (int width : {1024, 1366}) {
        open(width, 768);
        info = start<SceneInfo>();
        mailLeft.push_back(info->mailButton->getWorldBoundingBox().minX());
        // Measured from the right edge: the screen grows by 342 from 1024 to 1366, and the button
        // must move by as much to keep this distance.
        websiteRight.push_back(width - info->websiteButton->getWorldBoundingBox().maxX());
    }
    EXPECT_FLOAT_EQ(mailLeft[0], mailLeft[1]);
    EXPECT_FLOAT_EQ(websiteRight[0], websiteRight[1]);
}

TEST_F(InfoTest, EachLanguageHasItsPicturesAndNothingIsMissing) {
    for (int language : {0, 1}) {
        GlobalVar::language = static_cast<Language>(language);
        open(1366, 768);
        info = start<SceneInfo>();
        const std::string prefix = language ? "EN_" : "";
        EXPECT_EQ(info->title->frameName(), prefix + "TitleHaloAyahdanBunda.png");
        EXPECT_EQ(info->infoText->frameName(), "SceneInfo/" + prefix + "TextInfo.png");
        EXPECT_EQ(info->mailCaption->frameName(), "SceneInfo/" + prefix + "TextMail.png");
        auto* website = static_cast<eng::Sprite*>(info->websiteButton->getNormalImage());
        EXPECT_EQ(website->frameName(), "SceneInfo/" + prefix + "ButtonOrvik.png");
        shot(std::string("info-") + (language ? "en" : "id"));
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

}  // namespace
