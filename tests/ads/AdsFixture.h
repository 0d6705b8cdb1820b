/*
 * Gives each ad test a closed world. SetUp turns on simulated time and headless mode, points the
 * service addresses at the loopback server, then registers the host's answers and writes the
 * pictures a menu build looks up. A test moves two clocks: eng::Clock by hand for timers such as
 * the retry, and real time in pumpUntil while the network and other threads finish. The host
 * lambdas read and fill the fixture's fields, so a test steers them by assignment and inspects the
 * calls afterwards. TearDown undoes the state that outlives the fixture object.
 */
#pragma once
// A world for the ad services: a loopback server standing in for the cross-promotion server, the
// ad network and the location service; a host that answers from fields of the fixture and
// records its calls; pictures of known sizes among the assets; simulated engine time; links and
// requests seen through the trace.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ads/InternalAds.h"
#include "ads/NativeAds.h"
#include "app/GlobalVar.h"
#include "app/host/HostBridge.h"
#include "app/settings/Settings.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Clock.h"
#include "eng/core/Files.h"
#include "eng/core/MainThread.h"
#include "eng/core/Trace.h"
#include "eng/director/Director.h"
#include "eng/net/HttpClient.h"
#include "eng/platform/Platform.h"
#include "eng/render/Png.h"
#include "eng/scene/ActionManager.h"
#include "eng/sprite/PictureDecoder.h"
#include "eng/sprite/SpriteFrameCache.h"
#include "support/HttpServer.h"
#include "support/RecordingRenderer.h"
#include "support/TestData.h"

class AdsFixture : public ::testing::Test {
public:
    static constexpr const char* kPackage = "com.example.kids";

protected:
    void SetUp() override {
        root = support::freshAssetsAndData("ads");
        eng::Clock::useSimulatedTime(true);
        eng::Platform::setHeadless(true);
        eng::AudioEngine::instance().init(true);
        // The layout tests work out their positions from this screen: 768 - 65 is the row's centre
        // line for a panel scaled from 130, and 947 + 2 * 171 is the x they pass for the store.
        GlobalVar::winSize = {1366, 768};
        GlobalVar::relativeSize = {171, 0};
        GlobalVar::language = Language::Indonesian;

        // A failure here ends SetUp, and gtest then skips the test body, so no test goes on with
        // the services pointed elsewhere.
        ASSERT_TRUE(support::pointServersAt(server.url("")));
        installHost();
        addPictures();
    }

    void TearDown() override {
        // The order matters. The services are reset first, then requests under way are waited for,
        // and the queue is drained after that because a finished request may have left work on it.
        // Only then do the scene, the frames and the host methods go, which such work could still
        // use.
        OrvikInternalAds::resetForTests();
        NativeAds::resetForTests();
        eng::HttpClient::waitForIdle();
        eng::main_thread::drain();
        eng::Director::instance().reset();
        eng::SpriteFrameCache::instance().removeAll();
        HostBridge::removeAllMethods();
        Settings::reset();
        eng::AudioEngine::instance().shutdown();
        eng::Clock::useSimulatedTime(false);
        server.stop();
        support::removeTestDirectory(root);
    }

    // --- the host ------------------------------------------------------------------------------
    void installHost() {
        const std::string creative = std::string(HostBridge::kPackagePath) + "wrapper/CreativeWrapper";
        const std::string firebase = std::string(HostBridge::kPackagePath) + "library/FirebaseWrapper";
        // The shape is read for its types: one std::string in it stands for one string parameter.
        // With the result type it gives the signature the method is registered under, so the value
        // a lambda returns has to fit the result named here.
        auto reg = [](const std::string& cls, const char* method, const HostArgs& shape, HostResult result,
                      HostMethod fn) {
            HostBridge::registerMethod(cls, method, HostBridge::signature(shape, result), std::move(fn));
        };
        reg(creative, "getPackageName", {}, HostResult::String,
            [](const HostArgs&) { return HostValue{kPackage}; });
        // Captures the fixture, not the value, so a test can set the field after SetUp and the
        // next call sees it.
        reg(creative, "isTablet", {}, HostResult::Bool,
            [this](const HostArgs&) { return HostValue{tablet}; });
        reg(creative, "getCountry", {}, HostResult::String,
            [this](const HostArgs&) { return HostValue{country}; });
        // Here at() and get() throw when a call brings too few arguments or one of another type,
        // so such a call is never recorded as a good one.
        reg(creative, "getStringFromURL", {std::string()}, HostResult::String, [this](const HostArgs& a) {
            hostFetches.push_back(std::get<std::string>(a.at(0)));
            return HostValue{hostText};
        });
        reg(creative, "openOtherApp", {std::string()}, HostResult::Void, [this](const HostArgs& a) {
            storePages.push_back(std::get<std::string>(a.at(0)));
            return HostValue{};
        });
        reg(firebase, "logEvent", {std::string(), std::string()}, HostResult::Void,
            [this](const HostArgs& a) {
                // Both arguments go into one string with a bar between them, so a single
                // comparison checks the pair.
                loggedActions.push_back(std::get<std::string>(a.at(0)) + "|" +
                                        std::get<std::string>(a.at(1)));
                return HostValue{};
            });
    }

    // --- pictures ------------------------------------------------------------------------------
    static eng::Image blank(int w, int h) {
        eng::Image img = eng::Image::blank(w, h);
        // One flat value throughout: the tests tell pictures apart by their size, not by what they
        // show.
        for (auto& p : img.pixels) p = 200;
        return img;
    }
    void addAssetPicture(const std::string& relative, int w, int h) {
        auto p = root / "assets" / relative;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(eng::savePng(blank(w, h), p.string()));
    }
    // Puts a frame straight into the cache under its name, with no file behind it.
    void addFrame(const std::string& name, int w, int h) {
        eng::SpriteFrameCache::instance().addSpriteFrame(
            eng::SpriteFrame::createWithImage(name, std::make_shared<const eng::Image>(blank(w, h))));
    }
    // The sizes are part of the tests' sums: the 130 x 120 panel gives the halves 65 and 60, and
    // the 96-wide icon panel gives 48.
    void addPictures() {
        addAssetPicture("internal/PanelMoreGames.png", 130, 120);
        addAssetPicture("internal/PanelMoreGamesB.png", 130, 120);
        addAssetPicture("internal/PanelIconAds.png", 96, 96);
        addAssetPicture("internal/ButtonExit.png", 200, 90);
        addAssetPicture("internal/ButtonInstall.png", 200, 90);
        addAssetPicture("internal/data/AdColor.png", 56, 32);
        addAssetPicture("internal/data/PanelGameAd.png", 120, 40);
        for (const char* f : {"PanelToko.png", "PanelTokoDepan.png", "EN_PanelTokoDepan.png", "ItemBajuA.png",
                              "ItemBajuB.png", "ItemBukuA.png", "ItemBukuB.png"})
            addAssetPicture(std::string("internal/store/menu/") + f, 80, 80);
        addAssetPicture("native_data/Ribbon0.png", 1000, 120);
        addAssetPicture("native_data/Panel.png", 170, 170);
        addAssetPicture("native_data/icon.png", 110, 110);
        for (const char* f :
             {"SceneMenu/IconMore1.png", "SceneMenu/IconMore2.png", "SceneMenu/IconMore3.png"})
            addFrame(f, 40, 40);
        addFrame("PanelKecil.png", 600, 400);
        addFrame("ButtonClose.png", 60, 60);
    }
    // PNG bytes of a picture, as a server sends them.
    std::string pngBytes(int w, int h) {
        // Each call overwrites the same scratch file, but the bytes are read back before it
        // returns, so earlier results stay good.
        const auto p = root / "tmp.png";
        EXPECT_TRUE(eng::savePng(blank(w, h), p.string()));
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A file in the writable directory.
    void writeData(const std::string& relative, const std::string& bytes) {
        auto p = root / "data" / relative;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when the caller goes on.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    bool dataExists(const std::string& relative) const {
        return std::filesystem::exists(root / "data" / relative);
    }

    // Holds the picture decoder for the scope: downloaded pictures are "on their way".
    struct HeldDecoder {
        HeldDecoder() { eng::PictureDecoder::holdForTests(true); }
        // Released in the destructor, so a failed ASSERT that leaves the scope early does not keep
        // the decoder held for later tests.
        ~HeldDecoder() { eng::PictureDecoder::holdForTests(false); }
    };
    // Pictures a node and its children draw.
    static size_t picturesDrawn(eng::Node* node) {
        support::RecordingRenderer r;
        r.drawTree(*node);
        return r.textures.size();
    }

    // --- time ----------------------------------------------------------------------------------
    // Runs the main-thread queue until pred holds (real-time limit, for network and threads).
    bool pumpUntil(const std::function<bool()>& pred, double seconds = 5) {
        // The limit is real time, because the simulated clock moves only when a test advances it.
        // The queue is drained before each check and the check comes before the limit, so pred is
        // tried at least once.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            eng::main_thread::drain();
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Runs the main-thread queue for a while (to show that nothing arrives).
    void pumpFor(double seconds) {
        pumpUntil([] { return false; }, seconds);
    }
    // Runs actions and timers for `seconds` of frames.
    static void runFrames(float seconds) {
        // Steps of 1/60 s, so 0.6 s is about 36 updates. Only the action manager is driven: the
        // main-thread queue is not drained here, and work posted from other threads needs
        // pumpUntil.
        const float dt = 1.0f / 60;
        for (float t = 0; t < seconds; t += dt) eng::ActionManager::instance().update(dt);
    }
    // Requests of the server to a path, once the client's reports have gone out.
    size_t served(const std::string& path) {
        // Without the wait a report just sent might not have reached the server, and the count
        // would come out too low.
        eng::HttpClient::waitForIdle();
        return server.requestCount(path);
    }

    std::filesystem::path root;
    support::HttpServer server;
    eng::TraceRecorder trace;

    // The host's answers, to be set before the call that asks for them. gtest builds a new fixture
    // for each test, so they start from these values again.
    bool tablet = false;
    std::string country;
    std::string hostText;
    std::vector<std::string> hostFetches;
    std::vector<std::string> storePages;
    std::vector<std::string> loggedActions;
};
