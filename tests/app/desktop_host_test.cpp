/*
 * Checks what the game gets when it asks the desktop for something: saving a card among the user's
 * pictures, the country, settings, web links, the play log and the ad calls. The fixture installs
 * the desktop's methods into the shared HostBridge table, and the tests reach them through
 * GlobalVar, through HostBridge by class and method name, or straight through DesktopHost. Results
 * are read back from files under the test's own root or from trace events. Environment variables,
 * settings and the method table belong to the whole process, so what a test changes has to be put
 * back.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "AppFixture.h"
#include "app/GlobalVar.h"
#include "app/host/DesktopHost.h"
#include "app/host/HostBridge.h"
#include "app/settings/Settings.h"
#include "eng/core/Program.h"
#include "eng/core/Trace.h"
#include "eng/platform/Platform.h"

namespace {

class Desktop : public AppFixture {
protected:
    void SetUp() override {
        // The base goes first: it sets root, from which pictures is built, and opens the records.
        AppFixture::SetUp();
        pictures = root / "pictures";
        ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        eng::Platform::setHeadless(true);
        // The table outlives a test, so methods left by an earlier one are cleared before the
        // desktop's own are installed.
        HostBridge::removeAllMethods();
        DesktopHost::install();
    }
    void TearDown() override {
        HostBridge::removeAllMethods();
        // Drops overrides such as is_tablet, which would otherwise still be in force in the next
        // test.
        Settings::reset();
        ::unsetenv("XDG_PICTURES_DIR");
        AppFixture::TearDown();
    }
    // Cards go into root / "data", where jniCopyScreenshot finds them by bare name; the full path
    // returned is for copyToPictures, which takes one.
    std::string writeCard(const std::string& name, const std::string& content) {
        auto p = root / "data" / name;
        std::ofstream(p) << content;
        return p.string();
    }
    // A file that cannot be opened reads as empty text, so a missing copy shows up as a failed
    // comparison.
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path pictures;
    eng::TraceRecorder trace;
};

}  // namespace

TEST_F(Desktop, CopiedCardsNeverOverwriteEarlierOnes) {
    writeCard("Sorelda-1.png", "first");
    GlobalVar::jniCopyScreenshot("Sorelda-1.png", "Sorelda-1.png");
    writeCard("Sorelda-1.png", "second");  // the same name again (a fresh data directory, say)
    GlobalVar::jniCopyScreenshot("Sorelda-1.png", "Sorelda-1.png");
    EXPECT_EQ(read(pictures / "Kelvara" / "Sorelda-1.png"), "first");
    // The number goes before the extension, so the second copy is still a .png.
    EXPECT_EQ(read(pictures / "Kelvara" / "Sorelda-1 (2).png"), "second");
}

// A pictures folder the user may not write (the test drops root's rights in a child, so that the
// permissions hold): the copy says it failed and leaves nothing there; a missing source too.
TEST_F(Desktop, ACopyIntoAReadOnlyPicturesFolderFails) {
    const std::string src = writeCard("Sorelda-4.png", "card");
    std::filesystem::create_directories(pictures / "Kelvara");
    ::chmod(root.c_str(), 0755);
    ::chmod((root / "data").c_str(), 0755);
    ::chmod(src.c_str(), 0644);
    ::chmod((pictures / "Kelvara").c_str(), 0555);
    // Giving up root cannot be undone, so it happens in a child process. The modes set above let
    // that child reach and read the card, which leaves the 0555 folder as the reason for the first
    // copy to fail.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because after setuid the process may no longer change it.
        // Exit code 100 keeps a failure here apart from the counts 0 to 2 below.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // bad counts the copies that wrongly report success, so 0 means that both were refused.
        int bad = GlobalVar::jniCopyScreenshot("Sorelda-4.png", "Sorelda-4.png") ? 1 : 0;
        bad += DesktopHost::copyToPictures(src + ".missing", "Sorelda-5.png").empty() ? 0 : 1;
        // _exit leaves at once; returning would run TearDown in the child and delete the directory
        // the parent is still checking.
        _exit(bad);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code means something only if the child ended normally and not by a signal.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_empty(pictures / "Kelvara"));
}

TEST_F(Desktop, CopyRefusesNamesThatLeaveThePicturesFolder) {
    const std::string src = writeCard("Sorelda-3.png", "x");
    for (const char* bad : {"../evil.png", "/tmp/evil.png", "sub/evil.png", "..", ""})
        EXPECT_EQ(DesktopHost::copyToPictures(src, bad), "") << bad;
    // This is where "../evil.png" would land, one level above the Kelvara folder.
    EXPECT_FALSE(std::filesystem::exists(pictures / "evil.png"));
}

TEST_F(Desktop, CountryFromTheLocalesTerritory) {
    struct Case {
        const char* locale;
        const char* country;
    };
    // The territory stands between the underscore and the dot: id_ID.UTF-8 gives ID, Indonesia.
    // With no territory, or one that is no country such as ZZ, the answer is empty.
    const Case cases[] = {{"id_ID.UTF-8", "Indonesia"},
                          {"en_US.UTF-8", "United States"},
                          {"ms_MY", "Malaysia"},
                          {"C", ""},
                          {"POSIX", ""},
                          {"en_ZZ.UTF-8", ""},
                          {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(DesktopHost::countryFromLocale(c.locale), c.country) << c.locale;
}

TEST_F(Desktop, QueriesAnswerFromTheSettings) {
    EXPECT_EQ(GlobalVar::jniGetPackageName(), "com.orvikstudio.kelvara");
    EXPECT_FALSE(GlobalVar::jniIsTablet());
    // The override counts from the next call on, without installing the host again.
    Settings::overrideFromJson(R"({"is_tablet": true})");
    EXPECT_TRUE(GlobalVar::jniIsTablet());
    EXPECT_EQ(GlobalVar::jniGetVersion(), "1.0.0");
    // A fetch that fails answers an empty text (nothing listens on port 9 of loopback).
    Settings::overrideFromJson(R"({"host_fetch_timeout_s": 1})");
    EXPECT_EQ(GlobalVar::jniGetStringFromURL("http://127.0.0.1:9/json/"), "");
}

TEST_F(Desktop, LinksOpenThroughTheLinkServiceAndPackageIdsAreChecked) {
    GlobalVar::jniShowRate();
    GlobalVar::jniShowMail();
    GlobalVar::jniOpenOtherApps("com.orvikstudio.other_app");
    GlobalVar::jniOpenOtherApps("x; rm -rf ~");
    auto urls = trace.events("url");
    // Four calls but three events: the last id holds a semicolon and spaces and is dropped before
    // a link is opened.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_NE(urls[0].find(Settings::text("rate_url")), std::string::npos);
    EXPECT_NE(urls[1].find("mailto:"), std::string::npos);
    EXPECT_NE(urls[2].find("com.orvikstudio.other_app"), std::string::npos);
}

TEST_F(Desktop, AnalyticsStayOnTheMachineAsJsonLines) {
    HostBridge::callVoid("com/orvikstudio/library/FirebaseWrapper", "logScreen", {std::string("SceneMenu")});
    HostBridge::callVoid("com/orvikstudio/library/FirebaseWrapper", "logEvent",
                         {std::string("Button"), std::string("Say \"hi\"")});
    const std::string text = read(DesktopHost::analyticsPath());
    EXPECT_NE(text.find(R"("kind":"screen","values":["SceneMenu"])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("values":["Button","Say \"hi\""])"), std::string::npos) << text;
    // Two calls give two newlines, so each record is one finished line that can be read by itself.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

// The record of play never grows without bound: past its size it moves aside, once.
TEST_F(Desktop, TheRecordOfPlayIsKeptBounded) {
    const std::string path = DesktopHost::analyticsPath();
    // With the newline the file is exactly kMaxAnalyticsBytes long, so the next record has no room
    // and the whole file moves to ".1".
    std::ofstream(path) << std::string(DesktopHost::kMaxAnalyticsBytes - 1, 'x') << '\n';
    HostBridge::callVoid("com/orvikstudio/library/FirebaseWrapper", "logScreen", {std::string("SceneMenu")});
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), DesktopHost::kMaxAnalyticsBytes);
    EXPECT_LT(std::filesystem::file_size(path), 200u);
    EXPECT_NE(read(path).find("SceneMenu"), std::string::npos);
    // The next rotation replaces the old one: never more than two files.
    std::ofstream(path, std::ios::app) << std::string(DesktopHost::kMaxAnalyticsBytes, 'y');
    HostBridge::callVoid("com/orvikstudio/library/FirebaseWrapper", "logScreen", {std::string("SceneMap")});
    // The first file moved aside was filled with x, so finding none shows that it was replaced and
    // not added to.
    EXPECT_EQ(read(path + ".1").find('x'), std::string::npos);
    EXPECT_NE(read(path).find("SceneMap"), std::string::npos);
}

TEST_F(Desktop, EveryAdWrapperMethodExistsAndDoesNothing) {
    for (const char* w : {"AdMobBannerWrapper", "KidozInterstitialAdsWrapper", "ChartboostWrapper"}) {
        // In the signatures below, ()V takes nothing and returns nothing, and (Z)V takes one
        // boolean.
        const std::string cls = std::string("com/orvikstudio/library/") + w;
        EXPECT_TRUE(HostBridge::hasMethod(cls, "hideBanner", "()V")) << w;
        EXPECT_TRUE(HostBridge::hasMethod(cls, "showInterstitialAds", "(Z)V")) << w;
        EXPECT_FALSE(HostBridge::callBool(cls, "isInterstitialReady"));
    }
}

// The pictures folder as the desktop names it: the environment variable first, then the user's
// user-dirs.dirs (a "Gambar" folder on an Indonesian desktop), then ~/Pictures.
TEST_F(Desktop, ThePicturesFolderFollowsTheUsersDirectories) {
    const auto home = root / "home";
    const auto config = root / "config";
    std::filesystem::create_directories(config);
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // that follows.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    struct Case {
        const char* env;   // XDG_PICTURES_DIR, or null
        const char* dirs;  // user-dirs.dirs text, or null for no file
        std::string folder;
    };
    const Case cases[] = {
        {"/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n", "/srv/pics/Kelvara"},
        {nullptr,
         "# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Gambar\"\n",
         home.string() + "/Gambar/Kelvara"},
        {nullptr, "XDG_PICTURES_DIR=\"/media/photos/\"\n", "/media/photos/Kelvara"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/\"\n", home.string() + "/Pictures/Kelvara"},  // switched off
        {nullptr, "XDG_PICTURES_DIR=\"relative/pics\"\n", home.string() + "/Pictures/Kelvara"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/Gambar\n", home.string() + "/Pictures/Kelvara"},  // unterminated
        {nullptr, nullptr, home.string() + "/Pictures/Kelvara"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirs ? c.dirs : "(no file)");
        if (c.env)
            ::setenv("XDG_PICTURES_DIR", c.env, 1);
        else
            ::unsetenv("XDG_PICTURES_DIR");
        // The file of the row before must go, or a row without one would still read it.
        std::filesystem::remove(config / "user-dirs.dirs");
        if (c.dirs) std::ofstream(config / "user-dirs.dirs") << c.dirs;
        EXPECT_EQ(DesktopHost::picturesFolder(), c.folder);
    }
    // A card saved then lands in the folder the desktop named.
    ::unsetenv("XDG_PICTURES_DIR");
    // The home directory has not been created at this point, so the copy below must make the
    // missing folders itself.
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n";
    writeCard("Sorelda-2.png", "card");
    GlobalVar::jniCopyScreenshot("Sorelda-2.png", "Sorelda-2.png");
    EXPECT_EQ(read(home / "Gambar" / "Kelvara" / "Sorelda-2.png"), "card");
    ::setenv("HOME", oldHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Desktop, OfflineNoRecordOfPlayIsWrittenAndNoLinkOpens) {
    eng::setOffline(true);
    HostBridge::callVoid("com/orvikstudio/library/FirebaseWrapper", "logScreen", {std::string("SceneMenu")});
    GlobalVar::jniShowRate();
    GlobalVar::jniShowUrl("https://shop.example/x");
    // Offline is a switch for the whole process; it goes back on here for later tests and for the
    // last call below, which must write.
    eng::setOffline(false);
    EXPECT_FALSE(std::filesystem::exists(DesktopHost::analyticsPath()));
    EXPECT_TRUE(trace.events("url").empty());
    EXPECT_EQ(trace.events("url_refused").size(), 2u);
    // The same call now leaves a file, so its absence before came from being offline and not from
    // a method that does nothing.
    HostBridge::callVoid("com/orvikstudio/library/FirebaseWrapper", "logScreen", {std::string("SceneMenu")});
    EXPECT_TRUE(std::filesystem::exists(DesktopHost::analyticsPath()));
}
