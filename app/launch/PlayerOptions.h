#pragma once
// The options a parent or a school sets, in three layers, each over the one before: the system's
// file (/etc/kelvara/kelvara.conf), the user's file ($XDG_CONFIG_HOME/kelvara/kelvara.conf), then
// the command line. A file holds "key = value" lines; '#' starts a comment. The keys are
// player_options::keys(); yes/no values also read as true/false, on/off and 1/0.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PlayerOptions {
    bool fullscreen = false;
    // The language a fresh install starts in: 0 Indonesian, 1 English.
    int language = 0;
    bool mute = false;     // no sound at all
    bool offline = false;  // no request leaves the machine
    bool kiosk = false;    // for schools and shared computers: the way out needs an adult
    // A class set-up: games open for every child whatever their stars (1..the game count).
    std::vector<int> openGames;
    // Minutes of play a day and between breaks for children with none of their own; 0 for none.
    int dailyLimit = 0;
    int breakEvery = 0;
    // Volumes in percent for children who have not set their own.
    int musicVolume = 100, effectsVolume = 100, voicesVolume = 100;
    // The prompts' language this run (Voices: a language's number or Voices::kFollow); none: the
    // parents' choice.
    std::optional<int> voices;
    std::string printCommand = "lp";  // a card is printed with it, the card's path added last
    std::string cardFolder;           // where saved cards go; empty: the pictures folder's Kelvara

    // Applies one key; an error text (naming the key or the value) when it is not taken.
    std::string set(const std::string& key, const std::string& value);
    // Applies a file's lines; a missing file changes nothing. Returns one warning per line not
    // taken, or a single one when the file is not a regular file of at most kMaxFileBytes (then
    // nothing of it is applied and nothing waits for it).
    std::vector<std::string> readFile(const std::string& path);
};

namespace player_options {

// Every key an options file may hold, each also a flag of the command line ("--" + key, see
// app/launch/CommandLine.h), in the order the help and the man page list them.
std::vector<std::string> keys();
// The keys as the help lists them: "fullscreen, lang, ...".
std::string keyList();
// A value the key takes ("yes" for a switch), as the template and the man page show it.
std::string exampleValue(const std::string& key);

// The language of a fresh install as the desktop's locale names it, read as gettext reads it:
// LANGUAGE (a list, first usable entry), then LC_ALL, LC_MESSAGES, LANG (the first one set). 0
// Indonesian ("id", or its old code "in"), 1 English; none for another language or the C locale.
// get reads one variable (getenv, or a test's table).
std::optional<int> localeLanguage(const std::function<const char*(const char*)>& get);

inline constexpr const char* kSystemFile = "/etc/kelvara/kelvara.conf";
// An options file is a few lines; anything larger is not one.
inline constexpr size_t kMaxFileBytes = 64 * 1024;
// $XDG_CONFIG_HOME/kelvara/kelvara.conf, or ~/.config/kelvara/kelvara.conf.
std::string userFile();
// The records' folder: $XDG_DATA_HOME/<the desktop id>, or ~/.local/share/<the desktop id>. Not
// "kelvara": an install with the prefix ~/.local puts its asset tree in ~/.local/share/kelvara, and
// removing one must never remove the other.
std::string dataFolder();
// Where the records were kept before: $XDG_DATA_HOME/kelvara.
std::string oldDataFolder();
// Downloads, which can be fetched again: $XDG_CACHE_HOME/kelvara, or ~/.cache/kelvara.
std::string cacheFolder();
// The record of play: $XDG_STATE_HOME/kelvara, or ~/.local/state/kelvara.
std::string stateFolder();
// Moves the records (and the cards not yet copied out) from the old folder into the new one, once:
// when the new folder has no records and the old one has. The old folder's other contents (an
// installed asset tree, downloads) stay. False, having said why, when a move failed.
bool moveRecordsFrom(const std::string& oldFolder, const std::string& newFolder);
// Writes key = value into a file, replacing that key's line and keeping every other line (the
// folder is made if needed). False when it cannot be written, or when the path holds something
// other than a regular options file (left untouched).
bool remember(const std::string& path, const std::string& key, const std::string& value);

}  // namespace player_options
