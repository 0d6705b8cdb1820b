/*
 * Builds the table of flags the command line is parsed with. Nearly every entry passes its text to
 * PlayerOptions::set under an options-file key, so a flag and a file line go through the same
 * checks and give the same error texts. The rest set the log level, store the settings path or
 * come from GameFlags. An entry's function returns an empty string when the value is taken and the
 * reason when it is not. These functions write through references, so the objects behind
 * CommandLine must outlive the table.
 */
#include "app/launch/CommandLine.h"

#include <filesystem>

#include "eng/core/Log.h"
#include "eng/harness/Launch.h"

namespace launch {

namespace {

// A flag that sets one key of the options files to a fixed value.
eng::ProgramFlag keyFlag(const char* name, PlayerOptions& o, const char* key, const char* value,
                         const char* help) {
    // The function ignores its argument and passes the fixed value instead. It keeps key and value
    // as bare pointers, so callers must give strings that last as long as the table, as the
    // literals below do.
    return {name, "", help, [&o, key, value](const std::string&) { return o.set(key, value); }};
}

}  // namespace

std::vector<eng::ProgramFlag> programFlags(const CommandLine& into) {
    // Captured from these references, the lambdas below refer to the player and the settings
    // string themselves. The CommandLine passed in may therefore be a temporary that is gone
    // before parsing starts.
    PlayerOptions& player = into.player;
    std::string& settingsFile = into.settingsFile;
    // Flags that share a key overwrite each other: --fullscreen and --windowed both set
    // "fullscreen", and the last one applied stands. --open-game adds up instead, because set
    // appends to the list: "12" and then "14,15" leaves 12, 14 and 15.
    std::vector<eng::ProgramFlag> flags = {
        keyFlag("--fullscreen", player, "fullscreen", "yes", "starts in full screen"),
        keyFlag("--windowed", player, "fullscreen", "no", "starts in a window (the default)"),
        {"--lang", "id|en",
         "the language a fresh install starts in (default: the desktop's, when it is id or en; else id)",
         [&player](const std::string& v) { return player.set("lang", v); }},
        {"--voices", "id|en|follow",
         "the language of the games' prompts, praise and titles: Indonesian, English, or the screen's "
         "(default: the parents' page's choice, else id)",
         [&player](const std::string& v) { return player.set("voices", v); }},
        keyFlag("--mute", player, "mute", "yes", "no sound at all (default off)"),
        keyFlag(
            "--offline", player, "offline", "yes",
            "nothing is sent or fetched over the network, no web pages, no records of play (default off)"),
        keyFlag("--kiosk", player, "kiosk", "yes",
                "for schools and shared computers: leaving, links, the shop, the store, the web pages, the "
                "promotion and the parents' page need an adult's answer; F11 and the window's close button "
                "are ignored (default off)"),
        {"--print-command", "COMMAND",
         "the command a card is printed with, started without a shell, the card's file added last (default "
         "lp)",
         [&player](const std::string& v) { return player.set("print-command", v); }},
        {"--card-folder", "FOLDER", "where saved cards are copied (default Kelvara in the pictures folder)",
         [&player](const std::string& v) { return player.set("card-folder", v); }},
        {"--open-game", "N[,N...]",
         "opens these games for the child whatever their stars, for a lesson (repeatable; default none)",
         [&player](const std::string& v) { return player.set("open-game", v); }},
        {"--daily-limit", "MINUTES",
         "minutes of play a day for children with no limit of their own, then the rest screen (default 0: "
         "none)",
         [&player](const std::string& v) { return player.set("daily-limit", v); }},
        {"--break-every", "MINUTES",
         "a break reminder after this many minutes of play, for children with none of their own (default 0: "
         "none)",
         [&player](const std::string& v) { return player.set("break-every", v); }},
        {"--music-volume", "0-100", "the music's volume for children who have not set one (default 100)",
         [&player](const std::string& v) { return player.set("music-volume", v); }},
        {"--effects-volume", "0-100", "the effects' volume for children who have not set one (default 100)",
         [&player](const std::string& v) { return player.set("effects-volume", v); }},
        {"--voices-volume", "0-100", "the voices' volume for children who have not set one (default 100)",
         [&player](const std::string& v) { return player.set("voices-volume", v); }},
        {"--log-level", "debug|info|warn|error", "the least a message must be to be written (default info)",
         [](const std::string& v) {
             // The level changes as soon as this entry runs, not at the launch, and is kept in no
             // option. An unknown name returns before anything is changed.
             const auto level = eng::log::levelNamed(v);
             if (!level) return "'" + v + "' is not debug, info, warn or error";
             eng::log::setMinimumLevel(*level);
             return std::string();
         }},
        {"--settings", "FILE", "a JSON object over the build settings (tests point the servers at it)",
         [&settingsFile](const std::string& v) {
             std::error_code ec;
             // Resolved against the working directory at parse time, so a later change of
             // directory does not move it. The error_code form reports failure without throwing.
             const auto path = std::filesystem::absolute(v, ec);
             // Tidied as text only: "/a/b/../c.json" becomes "/a/c.json" without a look at the
             // disk, so a missing file is not noticed here. If no absolute path could be made, the
             // text stays as typed.
             settingsFile = ec ? v : path.lexically_normal().string();
             return std::string();
         }},
    };
    for (auto& flag : GameFlags::entries(into.game)) flags.push_back(std::move(flag));
    return flags;
}

}  // namespace launch
