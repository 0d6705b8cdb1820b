#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/audio/Voices.h"
#include "app/host/DesktopHost.h"
#include "app/launch/AppDelegate.h"
#include "app/launch/CommandLine.h"
#include "app/settings/Settings.h"
#include "app/words/Words.h"
#include "eng/core/Log.h"
#include "eng/core/Program.h"
#include "eng/harness/Launch.h"
#include "eng/platform/Platform.h"
#include "eng/storage/Records.h"
#include "scenes/shell/SceneSplash.h"

namespace {

std::string yes(bool on) {
    return on ? "on" : "off";
}

// Keys, and where everything lives on this machine.
std::string helpFooter(const PlayerOptions& o) {
    const std::string data = player_options::dataFolder();
    return "Keys:\n"
           "  Esc                   back; on the main menu, the question whether to leave\n"
           "  F11                   full screen on or off (remembered in the user's options file)\n"
           "\n"
           "Options files, each over the one before, then the command line (\"key = value\" lines;\n"
           "keys " +
           player_options::keyList() +
           "; values yes/no, id/en, id/en/follow, game numbers, minutes, 0-100):\n"
           "  " +
           std::string(player_options::kSystemFile) +
           "\n"
           "  " +
           player_options::userFile() +
           "\n"
           "\n"
           "Files:\n"
           "  records (progress, stars, language, sound switches)\n"
           "      " +
           data + "/" + eng::Records::kFileName +
           "\n"
           "  saved greeting cards\n"
           "      " +
           DesktopHost::picturesFolder() +
           "\n"
           "  log: standard error; screens and events of play, kept on this machine:\n"
           "      " +
           player_options::stateFolder() +
           "/analytics.jsonl (none offline)\n"
           "  downloads (the ads' lists and pictures)\n"
           "      " +
           player_options::cacheFolder() +
           "\n"
           "\n"
           "In force now: fullscreen " +
           yes(o.fullscreen) + ", lang " + Words::code(Words::of(o.language)) + ", voices " +
           (o.voices ? Voices::name(*o.voices) : "as the parents chose") + ", mute " + yes(o.mute) +
           ", offline " + yes(o.offline) + ", kiosk " + yes(o.kiosk) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Big passing buffers (a decoded atlas, a screen's pictures on their way to textures) go back
    // to the system when freed rather than stay in the heap: a fixed threshold, which glibc would
    // otherwise raise after each such free.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    std::string settingsFile;
    eng::ProgramInfo info;
    info.identity = {Settings::text("program_name"), Settings::text("window_title"),
                     Settings::text("version"), Settings::text("package_name")};
    eng::setProgramIdentity(info.identity);  // the log names the program from its first line on
    // Options in layers over the desktop's locale: the system's file, the user's file, then the
    // command line.
    PlayerOptions player;
    player.language = player_options::localeLanguage(std::getenv).value_or(player.language);
    const std::string userFile = player_options::userFile();
    for (const std::string& file : {std::string(player_options::kSystemFile), userFile})
        for (const auto& warning : player.readFile(file)) ENG_LOGW("%s", warning.c_str());

    info.width = 1366;
    info.height = 768;
    info.assetDirs = {KELVARA_INSTALLED_ASSETS, KELVARA_BUILT_ASSETS};
    info.dataDir = player_options::dataFolder();
    info.cacheDir = player_options::cacheFolder();
    info.stateDir = player_options::stateFolder();
    info.iconAsset = "icon/app-128.png";
    info.summary =
        "A learning game for young children about Ramadan and Eid al-Fitr, in Indonesian and English.";
    info.flags = launch::programFlags({player, GameFlags::forLaunch(), settingsFile});
    // The help shows the options in force, so it is written once the command line is read.
    eng::LaunchOptions options = eng::parseCommandLine(argc, argv, info);
    options.program.helpFooter = helpFooter(player);
    // Records of an older version move once into the folder they now have (not for --data-dir).
    if (options.dataDir == info.dataDir && !options.help && !options.version)
        player_options::moveRecordsFrom(player_options::oldDataFolder(), options.dataDir);
    if (auto done = GameFlags::forLaunch().runBeforeLaunch(options)) return *done;
    if (!settingsFile.empty() && !Settings::overrideFromFile(settingsFile)) return 2;

    options.fullscreen = player.fullscreen;
    options.silent = player.mute;
    eng::setOffline(player.offline);
    eng::Platform::setHeadless(options.headless);
    AppDelegate::options = player;
    AppDelegate::rememberIn = userFile;
    AppDelegate::firstScene = &SceneSplash::scene;
    AppDelegate::prepareFirstScene = &SceneSplash::prepare;
    AppDelegate app;
    // Every thread has ended by the time it returns (eng/core/Threads.h).
    return eng::runApplication(app, options);
}
