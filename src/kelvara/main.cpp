#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/host/DesktopHost.h"
#include "app/launch/AppDelegate.h"
#include "app/launch/GameFlags.h"
#include "app/launch/PlayerOptions.h"
#include "app/settings/Settings.h"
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
           "keys fullscreen, lang, mute, offline, kiosk; values yes/no, id/en):\n"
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
           data +
           "/analytics.jsonl (none offline)\n"
           "\n"
           "In force now: fullscreen " +
           yes(o.fullscreen) + ", lang " + (o.language == 1 ? "en" : "id") + ", mute " + yes(o.mute) +
           ", offline " + yes(o.offline) + ", kiosk " + yes(o.kiosk) + "\n";
}

eng::ProgramFlag option(const char* name, PlayerOptions& o, const char* key, const char* value,
                        const char* help) {
    return {name, "", help, [&o, key, value](const std::string&) { return o.set(key, value); }};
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
    // Options in layers: the system's file, the user's file, then the command line.
    PlayerOptions player;
    const std::string userFile = player_options::userFile();
    for (const std::string& file : {std::string(player_options::kSystemFile), userFile})
        for (const auto& warning : player.readFile(file)) ENG_LOGW("%s", warning.c_str());

    info.width = 1366;
    info.height = 768;
    info.assetDirs = {KELVARA_INSTALLED_ASSETS, KELVARA_BUILT_ASSETS};
    info.dataDir = player_options::dataFolder();
    info.iconAsset = "icon/app-128.png";
    info.summary =
        "A learning game for young children about Ramadan and Eid al-Fitr, in Indonesian and English.";
    info.flags = {
        option("--fullscreen", player, "fullscreen", "yes", "starts in full screen"),
        option("--windowed", player, "fullscreen", "no", "starts in a window (the default)"),
        {"--lang", "id|en", "the language a fresh install starts in (default id, Indonesian)",
         [&player](const std::string& v) { return player.set("lang", v); }},
        option("--mute", player, "mute", "yes", "no sound at all (default off)"),
        option("--offline", player, "offline", "yes",
               "nothing is sent or fetched over the network, no web pages, no records of play (default off)"),
        option("--kiosk", player, "kiosk", "yes",
               "for schools and shared computers: leaving, links, the shop and the store need an adult's "
               "answer; F11 and the window's close button are ignored (default off)"),
        {"--settings", "FILE", "a JSON object over the build settings (tests point the servers at it)",
         [&settingsFile](const std::string& v) {
             std::error_code ec;
             const auto path = std::filesystem::absolute(v, ec);
             settingsFile = ec ? v : path.lexically_normal().string();
             return std::string();
         }},
    };
    // The children's flags are taken out of the command line before the engine reads it.
    for (auto& flag : GameFlags::helpEntries()) info.flags.push_back(std::move(flag));
    const GameFlags gameFlags = GameFlags::take(argc, argv);
    // The help shows the options in force, so it is written once the command line is read.
    eng::LaunchOptions options = eng::parseCommandLine(argc, argv, info);
    options.program.helpFooter = helpFooter(player);
    if (auto done = gameFlags.runBeforeLaunch(options)) return *done;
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
