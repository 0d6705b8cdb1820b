#include <functional>

#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "app/ads/OrvikAds.h"

namespace {

// Only classes registered from this list can show up in the recorded calls, so a wrapper that
// OrvikAds starts to use must be added here before a test can expect it.
const char* const kWrappers[] = {
    "AdMobBannerWrapper",           "VmaxBannerWrapperNoAPI",   "KidozBannerWrapper",
    "AdMobInterstitialAdsWrapper",  "VmaxInterstitialWrapper",  "KidozInterstitialAdsWrapper",
    "VmaxInterstitialVideoWrapper", "AdMobTriggeredAdsWrapper", "ChartboostWrapper"};

// A host with every ad method of every wrapper; readiness answers are per wrapper.
class AdsDispatch : public ::testing::Test {
protected:
    void SetUp() override { install(); }
    // The network number is a static and outlives the fixture, so it goes back to 0 for whichever
    // test runs next.
    void TearDown() override { OrvikAds::_AdServiceID = 0; }

    // Builds a new host and registers the methods only after the assignment: replacing the old
    // host runs its destructor, which empties the whole bridge table. The map is taken by value
    // because ready[w] inserts false for a wrapper that is not named, so install({}) means that
    // nothing is ready.
    void install(std::map<std::string, bool> ready = {}) {
        host = std::make_unique<RecordingHost>();
        for (const char* w : kWrappers) {
            const std::string cls = std::string("library/") + w;
            // Each wrapper gets the full set of methods, whether or not OrvikAds is expected to
            // use them there, so a call sent to the wrong wrapper is recorded and fails the
            // comparison.
            for (const char* m :
                 {"showBanner", "hideBanner", "changeBannerToTop", "changeBannerToBottom", "showInterstitial",
                  "showInterstitialVideo", "showTriggeredAds", "showCrossInterstitial"})
                host->add(cls, m);
            // The true here only shapes the signature (one boolean argument, no result); the value
            // a test sees is the one passed in the actual call.
            host->add(cls, "setBackdropVisibility", {true});
            host->add(cls, "showInterstitialAds", {true});
            // One flag per wrapper answers all four questions, so a wrapper marked ready is ready
            // for banners, interstitials, video and triggered ads alike.
            for (const char* q : {"isBannerReady", "isInterstitialReady", "isInterstitialVideoAvailable",
                                  "isTriggeredAdsReady"})
                host->add(cls, q, {}, HostResult::Bool, ready[w]);
        }
        // The reset arms the first-interstitial rule again, so the flag has to be cleared after it
        // and not before.
        OrvikAds::resetState();
        OrvikAds::_isFirstAd = false;  // the first-interstitial rule has its own test
    }

    // Returns a copy of just the calls made by op: whatever was recorded earlier is cleared first.
    // The OrvikAds state is not reset and the network stays selected afterwards, which the tests
    // with counters and wanted banners build on.
    std::vector<HostCall> run(int network, const std::function<void()>& op) {
        OrvikAds::_AdServiceID = network;
        host->calls.clear();
        op();
        return host->calls;
    }

    // Writes an expected call with the same "library/" prefix that install registers. Calls
    // compare by class, method and arguments together, so a differing flag fails as surely as a
    // wrong wrapper.
    static HostCall c(const char* wrapper, const char* method, HostArgs args = {}) {
        return {std::string("library/") + wrapper, method, std::move(args)};
    }

    // Owns the recorder whose address the registered methods capture. Its destructor takes those
    // methods out of the bridge, so none of them is left pointing at a dead host.
    std::unique_ptr<RecordingHost> host;
};

}  // namespace

// Runs each operation on each network with no wrapper ready. All rows share one install, so an
// operation added here must not depend on state changed by the rows above it.
TEST_F(AdsDispatch, OperationTableForEveryNetwork) {
    using Calls = std::vector<HostCall>;
    struct Row {
        const char* name;
        std::function<void()> op;
        Calls expected[5];  // networks 0, 1, 2, 3 and an unknown value (7)
    };
    const char* admobB = "AdMobBannerWrapper";
    const char* vmaxB = "VmaxBannerWrapperNoAPI";
    const char* kidozB = "KidozBannerWrapper";
    const char* admobI = "AdMobInterstitialAdsWrapper";
    const char* vmaxI = "VmaxInterstitialWrapper";
    const char* kidozI = "KidozInterstitialAdsWrapper";
    // An empty list means that the host must not be called at all, as for the backdrop on network
    // 1. Network 3 uses AdMob for banners but both AdMob and Kidoz for interstitials. With nothing
    // ready, its readiness query asks AdMob, gets false and goes on to Kidoz, while
    // showInterstitial asks AdMob only and then shows Kidoz without asking it.
    const Row rows[] = {
        {"showBanner",
         [] { OrvikAds::showBanner(); },
         {{c(admobB, "hideBanner"), c(admobB, "showBanner")},
          {c(vmaxB, "hideBanner"), c(vmaxB, "showBanner")},
          {c(kidozB, "hideBanner"), c(kidozB, "showBanner")},
          {c(admobB, "hideBanner"), c(admobB, "showBanner")},
          {}}},
        {"hideBanner",
         [] { OrvikAds::hideBanner(); },
         {{c(admobB, "hideBanner")},
          {c(vmaxB, "hideBanner")},
          {c(kidozB, "hideBanner")},
          {c(admobB, "hideBanner")},
          {}}},
        {"setBannerToTop",
         [] { OrvikAds::setBannerToTop(); },
         {{c(admobB, "changeBannerToTop")},
          {c(vmaxB, "changeBannerToTop")},
          {c(kidozB, "changeBannerToTop")},
          {c(admobB, "changeBannerToTop")},
          {}}},
        {"setBannerToBottom",
         [] { OrvikAds::setBannerToBottom(); },
         {{c(admobB, "changeBannerToBottom")},
          {c(vmaxB, "changeBannerToBottom")},
          {c(kidozB, "changeBannerToBottom")},
          {c(admobB, "changeBannerToBottom")},
          {}}},
        {"setBannerBackdropVisible",
         [] { OrvikAds::setBannerBackdropVisible(true); },
         {{c(admobB, "setBackdropVisibility", {true})},
          {},
          {c(kidozB, "setBackdropVisibility", {true})},
          {c(admobB, "setBackdropVisibility", {true})},
          {}}},
        {"isBannerReady",
         [] { OrvikAds::isBannerReady(); },
         {{}, {}, {c(kidozB, "isBannerReady")}, {c(admobB, "isBannerReady")}, {}}},
        {"isInterstitialReady",
         [] { OrvikAds::isInterstitialReady(); },
         {{c(admobI, "isInterstitialReady")},
          {c(vmaxI, "isInterstitialReady")},
          {c(kidozI, "isInterstitialReady")},
          {c(admobI, "isInterstitialReady"), c(kidozI, "isInterstitialReady")},
          {}}},
        {"showInterstitial",
         [] { OrvikAds::showInterstitial(true); },
         {{c(admobI, "showInterstitialAds", {true})},
          {c(vmaxI, "showInterstitial")},
          {c(kidozI, "showInterstitialAds", {true})},
          {c(admobI, "isInterstitialReady"), c(kidozI, "showInterstitialAds", {true})},
          {}}},
        {"isInterstitialVideoAvailable",
         [] { OrvikAds::isInterstitialVideoAvailable(); },
         {{c(admobI, "isInterstitialReady")},
          {c("VmaxInterstitialVideoWrapper", "isInterstitialVideoAvailable")},
          {c(kidozI, "isInterstitialReady")},
          {c(admobI, "isInterstitialReady"), c(kidozI, "isInterstitialReady")},
          {}}},
        {"triggered ads",
         [] {
             // Triggered ads ignore the network number: even the unknown value 7 reaches the AdMob
             // wrapper. The show call follows although the query before it answered false.
             OrvikAds::isTriggeredAdsReady();
             OrvikAds::showTriggeredAds();
         },
         {{c("AdMobTriggeredAdsWrapper", "isTriggeredAdsReady"),
           c("AdMobTriggeredAdsWrapper", "showTriggeredAds")},
          {c("AdMobTriggeredAdsWrapper", "isTriggeredAdsReady"),
           c("AdMobTriggeredAdsWrapper", "showTriggeredAds")},
          {c("AdMobTriggeredAdsWrapper", "isTriggeredAdsReady"),
           c("AdMobTriggeredAdsWrapper", "showTriggeredAds")},
          {c("AdMobTriggeredAdsWrapper", "isTriggeredAdsReady"),
           c("AdMobTriggeredAdsWrapper", "showTriggeredAds")},
          {c("AdMobTriggeredAdsWrapper", "isTriggeredAdsReady"),
           c("AdMobTriggeredAdsWrapper", "showTriggeredAds")}}},
    };
    // Position i here belongs to expected[i] in each row, so both must keep the same order and
    // length; 7 at index 4 is checked against the fifth list.
    const int networks[] = {0, 1, 2, 3, 7};
    for (const auto& row : rows) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(run(networks[i], row.op), row.expected[i]) << row.name << " on network " << networks[i];
        }
    }
}

TEST_F(AdsDispatch, QueriesAnswerTrueOnlyWhenTheHostDoes) {
    // The empty run only selects network 0; the comma then yields the query's own answer, which
    // run could not return.
    EXPECT_FALSE((run(0, [] {}), OrvikAds::isInterstitialReady()));
    install({{"AdMobInterstitialAdsWrapper", true}});
    OrvikAds::_AdServiceID = 0;
    EXPECT_TRUE(OrvikAds::isInterstitialReady());
    // AdMob is still marked ready here, so false shows that an unknown network does not fall back
    // to it.
    OrvikAds::_AdServiceID = 7;
    EXPECT_FALSE(OrvikAds::isInterstitialReady());
    EXPECT_FALSE(OrvikAds::isInterstitialVideoAvailable());
    // A new install starts from a new map, so AdMob's readiness from above is gone and only Kidoz
    // can give the true answer.
    install({{"KidozInterstitialAdsWrapper", true}});
    OrvikAds::_AdServiceID = 3;  // AdMob not ready, Kidoz is
    EXPECT_TRUE(OrvikAds::isInterstitialReady());
}

// The other half of the network 3 rule in the table: a ready AdMob is shown itself and Kidoz is
// left alone. The false argument must arrive unchanged.
TEST_F(AdsDispatch, NetworkThreeShowsAdMobWhenReady) {
    install({{"AdMobInterstitialAdsWrapper", true}});
    EXPECT_EQ(run(3, [] { OrvikAds::showInterstitial(false); }),
              (std::vector<HostCall>{c("AdMobInterstitialAdsWrapper", "isInterstitialReady"),
                                     c("AdMobInterstitialAdsWrapper", "showInterstitialAds", {false})}));
}

TEST_F(AdsDispatch, FirstInterstitialOfTheProcessIsSwallowed) {
    // Undoes the exemption set by install, so the next showInterstitial counts as the first.
    OrvikAds::resetState();
    EXPECT_TRUE(run(0, [] { OrvikAds::showInterstitial(false); }).empty());
    EXPECT_EQ(run(0, [] { OrvikAds::showInterstitial(true); }),
              (std::vector<HostCall>{c("AdMobInterstitialAdsWrapper", "showInterstitialAds", {true})}));
    // The argument is false again, as in the swallowed call, but now one call gets through: the
    // rule is used up by the first request and does not depend on the flag.
    EXPECT_EQ(run(0, [] { OrvikAds::showInterstitial(false); }).size(), 1u);
}

// Availability is asked before each showing. The answer false leads to the plain interstitial of
// the same network, the answer true to the video itself.
TEST_F(AdsDispatch, VideoFallsBackToInterstitialWhenUnavailable) {
    // Vmax video not available: showInterstitial(true) goes to the Vmax interstitial.
    EXPECT_EQ(run(1, [] { OrvikAds::showInterstitialVideo(); }),
              (std::vector<HostCall>{c("VmaxInterstitialVideoWrapper", "isInterstitialVideoAvailable"),
                                     c("VmaxInterstitialWrapper", "showInterstitial")}));
    install({{"VmaxInterstitialVideoWrapper", true}});
    EXPECT_EQ(run(1, [] { OrvikAds::showInterstitialVideo(); }),
              (std::vector<HostCall>{c("VmaxInterstitialVideoWrapper", "isInterstitialVideoAvailable"),
                                     c("VmaxInterstitialVideoWrapper", "showInterstitialVideo")}));
}

// The counter goes up on each request, and only odd values reach the host: requests 1 to 4 see 0,
// 1, 2, 3 and give 0, 1, 0, 1 calls. It carries on when the network changes, so the sixth request,
// at 5, gets through on network 7.
TEST_F(AdsDispatch, CrossInterstitialReachesTheHostOnEverySecondRequest) {
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) counts.push_back(run(0, [] { OrvikAds::showCrossInterstitial(); }).size());
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 0, 1}));
    EXPECT_EQ(run(7, [] { OrvikAds::showCrossInterstitial(); }).size(), 0u);  // fifth: counter 4
    EXPECT_EQ(run(7, [] { OrvikAds::showCrossInterstitial(); }).size(), 1u);  // any network
}

// Plays the host's callbacks through deliverHostEntry. The hideBanner before the first event
// records that no banner is wanted; its own host call is not counted, since run clears the list.
TEST_F(AdsDispatch, BannerEventsReHideOnlyWhenNoBannerIsWanted) {
    OrvikAds::hideBanner();
    EXPECT_EQ(run(0, [] { deliverHostEntry("AdMobBannerWrapper", "onBannerLoaded"); }),
              (std::vector<HostCall>{c("AdMobBannerWrapper", "hideBanner")}));
    // A failed load from another network's wrapper also leads to one call while no banner is
    // wanted.
    EXPECT_EQ(run(0, [] { deliverHostEntry("KidozBannerWrapper", "onBannerNotLoaded"); }).size(), 1u);
    // From here a banner is wanted, so a loaded event must leave the host alone.
    OrvikAds::showBanner();
    EXPECT_TRUE(run(0, [] { deliverHostEntry("InmobiBannerAdsWrapper", "onBannerLoaded"); }).empty());
    EXPECT_TRUE(run(0, [] {
                    deliverHostEntry("AmazonInterstitialAdsWrapper", "onAmazonInterstitialShown");
                }).empty());
    // An entry name that is not known is reported as false and not silently accepted.
    EXPECT_FALSE(deliverHostEntry("AdMobBannerWrapper", "onSomethingElse"));
}

// The Firebase methods are not part of install, so they are added here with empty strings as the
// shape of their arguments. Network 7 has no ad wrapper, which shows that analytics do not go
// through the network choice; logAction reaches the host as logEvent.
TEST_F(AdsDispatch, AnalyticsPassTextsUnchangedOnAnyNetwork) {
    host->add("library/FirebaseWrapper", "logScreen", {std::string()});
    host->add("library/FirebaseWrapper", "logEvent", {std::string(), std::string()});
    EXPECT_EQ(run(7,
                  [] {
                      OrvikAnalytics::logScreen("SceneMenu");
                      OrvikAnalytics::logAction("Button", "Instagram");
                  }),
              (std::vector<HostCall>{
                  c("FirebaseWrapper", "logScreen", {std::string("SceneMenu")}),
                  c("FirebaseWrapper", "logEvent", {std::string("Button"), std::string("Instagram")})}));
}
