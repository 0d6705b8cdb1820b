#include "app/launch/AppDelegate.h"

#include <cstdio>

#include "ads/InternalAds.h"
#include "ads/NativeAds.h"
#include "app/CustomVar.h"
#include "app/GlobalVar.h"
#include "app/ads/OrvikAds.h"
#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/cards/CardStore.h"
#include "app/cards/PrintJob.h"
#include "app/host/DesktopHost.h"
#include "app/host/HostPolicy.h"
#include "app/launch/AdultCheck.h"
#include "app/launch/GameFlags.h"
#include "app/launch/SecondCopy.h"
#include "app/profiles/Profiles.h"
#include "app/progress/PlayTime.h"
#include "app/screen/ScreenGeometry.h"
#include "app/settings/Settings.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Files.h"
#include "eng/core/FolderLock.h"
#include "eng/core/Log.h"
#include "eng/director/Director.h"
#include "eng/platform/Platform.h"
#include "eng/storage/Records.h"
#include "scenes/SceneTable.h"
#include "scenes/shell/SceneIstirahat.h"

std::function<eng::Ref<eng::Scene>()> AppDelegate::firstScene;
std::function<void()> AppDelegate::prepareFirstScene;
PlayerOptions AppDelegate::options;
std::string AppDelegate::rememberIn;

namespace {

// A name without a factory gives a null scene, so the result is tested before a switch to it.
eng::Ref<eng::Scene> sceneNamed(std::string_view name) {
    auto make = scenes::factory(name);
    return make ? make() : nullptr;
}

// Kiosk mode: links, the shop, the store, the pages and quitting wait for an adult. The goodbye
// comes after the answer; an ending nobody answered for (no way to it) asks there and then.
void guardTheWaysOut() {
    host_policy::setKiosk(true);
    eng::Platform::setLinkGuard(
        [](const std::string&, std::function<void()> open) { host_policy::withAdult(std::move(open)); });
    host_policy::setExitOverride([](std::function<void()> exit) {
        if (host_policy::endAllowed()) return exit();
        host_policy::withAdult(std::move(exit), [] {
            if (auto menu = sceneNamed("SceneMenu")) eng::Director::instance().replaceScene(menu, 0.15f);
        });
    });
}

// The options' class set-up: games opened for a lesson, and the play time and volumes of children
// who have none of their own.
void applySetUp(const PlayerOptions& o) {
    for (int n : o.openGames) CustomVar::openForLesson(n);
    PlayTime::setDefaults(o.dailyLimit, o.breakEvery);
    OrvikAudio::setDefaultVolume(OrvikAudio::Volume::Music, o.musicVolume);
    OrvikAudio::setDefaultVolume(OrvikAudio::Volume::Effects, o.effectsVolume);
    OrvikAudio::setDefaultVolume(OrvikAudio::Volume::Voices, o.voicesVolume);
    OrvikAudio::applyVolumes();
}

}  // namespace

void AppDelegate::applicationWillOpenWindow() {
    if (prepareFirstScene) prepareFirstScene();
}

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() {
    if (playWatch_) playtime_guard::uninstall();
}

bool AppDelegate::refuseSecondCopy() {
    std::fprintf(stderr, "%s: %s\n", Settings::text("program_name").c_str(),
                 second_copy::message(eng::Files::writablePath(), dataLock_->holder()).c_str());
    exitCode_ = second_copy::kExitCode;
    eng::Director::instance().setAnimationInterval(1.0 / 60);
    screen::choosePolicy();
    screen::recordGeometry();
    eng::Director::instance().runWithScene(second_copy::scene());
    if (eng::Platform::isHeadless()) eng::Director::instance().end();
    return true;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The engine has made the window and its drawing surface (titled "Kelvara") already.
    // One copy per data folder: a second one says so and ends without reading or writing there.
    dataLock_.reset();
    playWatch_.reset();
    dataLock_ = std::make_unique<eng::FolderLock>(eng::Files::writablePath(), second_copy::kLockFile);
    if (dataLock_->state() == eng::FolderLock::State::Taken) return refuseSecondCopy();
    eng::Records::instance().open(eng::Files::writablePath());
    // A fresh install starts in the language the options name; a stored choice always wins (the
    // current child's: the first one's may have been reset or removed).
    const std::string language = Profiles::key(CustomVar::VAR_LANGUAGE);
    if (!eng::Records::instance().hasKey(language))
        eng::Records::instance().setIntegerForKey(language, options.language);
    Voices::forRun(options.voices);
    host_policy::setKiosk(false);
    // Asked in kiosk mode for every way out, and always before printing, wiping a child's records,
    // opening a game for a lesson or letting play go on past the day's limit.
    host_policy::setAdultCheck(&adult_check::ask);
    eng::Platform::setLinkGuard({});
    host_policy::setExitOverride({});
    if (options.kiosk) guardTheWaysOut();
    cards::setPrintCommand(options.printCommand);
    card_store::setSetUpFolder(options.cardFolder);
    eng::Platform::removeStaleTempFiles(eng::Files::writablePath());
    DesktopHost::install();
    GameFlags::applyAtLaunch();
    PlayTime::reset();
    applySetUp(options);
    playtime_guard::install();
    playWatch_ = eng::Node::create();
    playWatch_->schedule([](float) { playtime_guard::tick(); }, "playtime");
    OrvikAds::_AdServiceID = Settings::integer("ad_service_id");

    eng::Director::instance().setAnimationInterval(1.0 / 60);
    screen::choosePolicy();
    NativeAds::initWithAdspotID(Settings::text("ad_spot_id").c_str());
    NativeAds::setOfflineData(
        Settings::text("offline_ad_title").c_str(), Settings::text("offline_ad_text").c_str(),
        Settings::text("offline_ad_package").c_str(), Settings::text("offline_ad_icon").c_str());
    screen::recordGeometry();
    OrvikInternalAds::sceneFactory = &sceneNamed;
    OrvikInternalAds::whenAllowed = [](std::string_view name, std::function<void()> open) {
        scenes::whenAllowed(name, std::move(open));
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
    PlayTime::pause();                 // time away is not play
    eng::Records::instance().flush();  // the app may be killed from here on without notice
    eng::Director::instance().stopAnimation();
    eng::AudioEngine::instance().pauseAllEffects();
    eng::AudioEngine::instance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::AudioEngine::instance().resumeAllEffects();
    eng::AudioEngine::instance().resumeBackgroundMusic();
}

void AppDelegate::applicationWillTerminate() {
    // A second copy never counted anything, and must not write.
    if (playWatch_) PlayTime::save();
}

// Kiosk mode refuses here outright, without asking the adult check; the goodbye screen's ending
// goes through the exit override instead.
bool AppDelegate::applicationShouldQuit() {
    return !options.kiosk;
}

bool AppDelegate::applicationMayToggleFullscreen() {
    return !options.kiosk;
}

// The screen on show keeps its layout, fitted into the new frame; the next one is laid out for it.
void AppDelegate::applicationDidChangeFrameSize() {
    // The next screen built takes the new shape (frame::makeScene); the one on show keeps its own.
    screen::choosePolicy();
}

void AppDelegate::applicationDidToggleFullscreen(bool fullscreen) {
    // The option changes even when nothing can be saved: an empty path skips the write, and a
    // failed write costs only a warning.
    options.fullscreen = fullscreen;
    if (!rememberIn.empty() && !player_options::remember(rememberIn, "fullscreen", fullscreen ? "yes" : "no"))
        ENG_LOGW("cannot remember the full-screen choice in %s", rememberIn.c_str());
}
