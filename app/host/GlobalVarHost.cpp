/*
 * Gives the game plain functions for what it asks of the platform. Most pass their arguments
 * through HostBridge to the method registered under the same class and method name, and return its
 * answer unchanged. Opening an address, reading the version and leaving the program do without the
 * bridge.
 */
#include "app/GlobalVar.h"
#include "app/host/HostBridge.h"
#include "app/host/HostMethods.h"
#include "app/host/HostPolicy.h"
#include "app/settings/Settings.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Files.h"
#include "eng/director/Director.h"
#include "eng/platform/Platform.h"

namespace {
// The registering side must use the same class name; DesktopHost takes it from the same function.
const std::string kCreative = host::creativeClass();
}  // namespace

// fileName is relative to the writable folder, while name is what the copy should be called.
bool GlobalVar::jniCopyScreenshot(const std::string& fileName, const std::string& name) {
    return HostBridge::callBool(kCreative, host::method::kCopyFileToSD,
                                {eng::Files::writablePath() + "/" + fileName, name});
}

void GlobalVar::jniShowRate() {
    HostBridge::callVoid(kCreative, host::method::kShowRate);
}

void GlobalVar::jniShowMail() {
    HostBridge::callVoid(kCreative, host::method::kShowMail);
}

bool GlobalVar::jniIsTablet() {
    return HostBridge::callBool(kCreative, host::method::kIsTablet);
}

std::string GlobalVar::jniGetPackageName() {
    return HostBridge::callString(kCreative, host::method::kGetPackageName);
}

std::string GlobalVar::jniGetCountry() {
    return HostBridge::callString(kCreative, host::method::kGetCountry);
}

std::string GlobalVar::jniGetStringFromURL(const std::string& url) {
    return HostBridge::callString(kCreative, host::method::kGetStringFromURL, {url});
}

void GlobalVar::jniOpenOtherApps(const std::string& packageName) {
    HostBridge::callVoid(kCreative, host::method::kOpenOtherApp, {packageName});
}

void GlobalVar::jniShowUrl(const std::string& url) {
    eng::Platform::openUrl(url);
}

std::string GlobalVar::jniGetVersion() {
    return Settings::text("version");
}

void GlobalVar::jniExitApp() {
    // Captures nothing, so an override may keep it and call it after jniExitApp has returned.
    auto exit = [] {
        // Sound stops at once; the program releases the sound device once the frame loop has ended.
        eng::AudioEngine::instance().stopAllEffects();
        eng::AudioEngine::instance().stopBackgroundMusic();
        eng::Director::instance().end();
    };
    // An override takes over completely: it receives the exit steps and decides whether and when
    // to run them. The return keeps them from also running here.
    if (const auto& instead = host_policy::exitOverride()) return instead(exit);
    exit();
}
