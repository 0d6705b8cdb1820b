#pragma once
// The options a parent or a school sets, in three layers, each over the one before: the system's
// file (/etc/kelvara/kelvara.conf), the user's file ($XDG_CONFIG_HOME/kelvara/kelvara.conf), then
// the command line. A file holds "key = value" lines; '#' starts a comment. The keys are
// player_options::keys(); yes/no values also read as true/false, on/off and 1/0.

#include <cstddef>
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

inline constexpr const char* kSystemFile = "/etc/kelvara/kelvara.conf";
// An options file is a few lines; anything larger is not one.
inline constexpr size_t kMaxFileBytes = 64 * 1024;
// $XDG_CONFIG_HOME/kelvara/kelvara.conf, or ~/.config/kelvara/kelvara.conf.
std::string userFile();
// $XDG_DATA_HOME/kelvara, or ~/.local/share/kelvara.
std::string dataFolder();
// Writes key = value into a file, replacing that key's line and keeping every other line (the
// folder is made if needed). False when it cannot be written, or when the path holds something
// other than a regular options file (left untouched).
bool remember(const std::string& path, const std::string& key, const std::string& value);

}  // namespace player_options
