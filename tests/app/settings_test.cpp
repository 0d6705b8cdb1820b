/*
 * Checks that settings start from built-in values, that a JSON override replaces known keys whose
 * type matches, and that a failed override leaves the values as they were. Overrides live in state
 * shared by the whole process, so each test ends with a reset.
 */
#include <gtest/gtest.h>

#include "app/settings/Settings.h"

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::reset(); }
};

TEST_F(SettingsTest, BuiltInValuesAreThere) {
    EXPECT_EQ(Settings::text("package_name"), "com.orvikstudio.kelvara");
    EXPECT_EQ(Settings::text("ad_spot_id").size(), 11u);
    EXPECT_EQ(Settings::text("offline_ad_icon"), "native_data/icon.png");
    // rfind with start 0 can match just at the front, so a result of 0 means the text begins with
    // https.
    for (const char* key : {"cross_promo_base", "native_ad_base", "geolocation_base", "apps_site_base",
                            "store_site_base", "shop_redirect_base", "website"})
        EXPECT_EQ(Settings::text(key).rfind("https://", 0), 0u) << key;
    EXPECT_EQ(Settings::integer("host_fetch_timeout_s"), 3);
}

TEST_F(SettingsTest, OverrideKeepsAbsentKeysAndRefusesWrongTypes) {
    ASSERT_TRUE(Settings::overrideFromJson(
        R"({"cross_promo_base":"http://127.0.0.1:8080","version":7,"no_such_key":"x","is_tablet":true})"));
    EXPECT_EQ(Settings::text("cross_promo_base"), "http://127.0.0.1:8080");
    EXPECT_EQ(Settings::text("version"), "1.0.0");  // a number cannot replace a text
    EXPECT_EQ(Settings::text("no_such_key"), "");
    EXPECT_TRUE(Settings::flag("is_tablet"));
    EXPECT_EQ(Settings::text("native_ad_base"), "https://ads.native-network.example");
}

TEST_F(SettingsTest, BadOverrideChangesNothing) {
    EXPECT_FALSE(Settings::overrideFromJson("[1,2]"));
    // The closing brace is missing; website is checked below because a half-applied override would
    // change it.
    EXPECT_FALSE(Settings::overrideFromJson(R"({"website": "http://x")"));
    EXPECT_FALSE(Settings::overrideFromFile("/nonexistent/settings.json"));
    EXPECT_EQ(Settings::text("website"), "https://www.orvikstudio.example");
}
