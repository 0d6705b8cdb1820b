#include "app/launch/AppDelegate.h"

#include "ads/InternalAds.h"
#include "ads/NativeAds.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/host/DesktopHost.h"
#include "app/screen/ScreenGeometry.h"
#include "app/settings/Settings.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/director/Director.h"
#include "eng/platform/Platform.h"
#include "eng/storage/Records.h"
#include "scenes/SceneTable.h"

std::function<eng::Ref<eng::Scene>()> AppDelegate::firstScene;

bool AppDelegate::applicationDidFinishLaunching() {
    // The engine has made the window and its drawing surface (titled "Kelvara") already.
    eng::Records::instance().open(eng::Files::writablePath());
    eng::Platform::removeStaleTempFiles(eng::Files::writablePath());
    DesktopHost::install();
    OrvikAds::_AdServiceID = Settings::integer("ad_service_id");

    eng::Director::instance().setAnimationInterval(1.0 / 60);
    screen::choosePolicy();
    NativeAds::initWithAdspotID(Settings::text("ad_spot_id").c_str());
    NativeAds::setOfflineData(
        Settings::text("offline_ad_title").c_str(), Settings::text("offline_ad_text").c_str(),
        Settings::text("offline_ad_package").c_str(), Settings::text("offline_ad_icon").c_str());
    screen::recordGeometry();
    OrvikInternalAds::sceneFactory = [](std::string_view name) {
        auto make = scenes::factory(name);
        return make ? make() : nullptr;
    };
    OrvikInternalAds::init();

    auto scene = firstScene ? firstScene() : nullptr;
    if (!scene) {
        ENG_LOGE("launch: no first scene to run");
        return false;
    }
    eng::Director::instance().runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    eng::AudioEngine::instance().pauseAllEffects();
    eng::AudioEngine::instance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::AudioEngine::instance().resumeAllEffects();
    eng::AudioEngine::instance().resumeBackgroundMusic();
}
