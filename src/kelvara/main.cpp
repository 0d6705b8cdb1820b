#include <filesystem>
#include <string>

#include "app/launch/AppDelegate.h"
#include "app/launch/GameFlags.h"
#include "app/settings/Settings.h"
#include "eng/harness/Launch.h"
#include "eng/net/HttpClient.h"
#include "eng/platform/Platform.h"
#include "scenes/shell/SceneSplash.h"

int main(int argc, char** argv) {
    // The build's own asset tree while it is there; an installed program finds its tree beside it.
    const std::string builtAssets = std::filesystem::is_directory(KELVARA_ASSET_DIR) ? KELVARA_ASSET_DIR : "";
    const GameFlags gameFlags = GameFlags::take(argc, argv);  // --profile, --progress, --captions
    eng::LaunchOptions options = eng::parseCommandLine(argc, argv, builtAssets);
    if (auto done = gameFlags.runBeforeLaunch(options)) return *done;
    if (!options.settingsFile.empty() && !Settings::overrideFromFile(options.settingsFile)) return 2;
    eng::Platform::setHeadless(options.headless);
    AppDelegate::firstScene = &SceneSplash::scene;
    AppDelegate app;
    const int status = eng::runApplication(app, options);
    eng::shutdownNetwork();
    return status;
}
