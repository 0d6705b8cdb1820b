#include "app/launch/PlayerOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/audio/Voices.h"
#include "app/settings/Settings.h"
#include "catalogue/GameCatalogue.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/storage/Records.h"

namespace {

// Also drops the carriage return of Windows line ends: a space, "en" and a return are cut from
// index 1 to 2, giving "en". Spaces inside the text stay.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The match is exact and in lower case, so "Yes" is in neither list and gives no value.
std::optional<bool> yesNo(const std::string& v) {
    for (const char* yes : {"yes", "true", "on", "1"})
        if (v == yes) return true;
    for (const char* no : {"no", "false", "off", "0"})
        if (v == no) return false;
    return std::nullopt;
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
std::string xdgFolder(const char* variable, const char* underHome) {
    // A relative path counts as unset; with no HOME either, the result lies under the current
    // folder.
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + underHome;
}

// Every key of the options files: a yes/no switch, or (no member) the language or the voices.
constexpr std::pair<const char*, bool PlayerOptions::*> kKeyTable[] = {
    {"fullscreen", &PlayerOptions::fullscreen},
    {"lang", nullptr},
    {"voices", nullptr},
    {"mute", &PlayerOptions::mute},
    {"offline", &PlayerOptions::offline},
    {"kiosk", &PlayerOptions::kiosk},
};
// Keys whose value is a text of its own: a command, a folder.
constexpr std::pair<const char*, std::string PlayerOptions::*> kTextKeyTable[] = {
    {"print-command", &PlayerOptions::printCommand},
    {"card-folder", &PlayerOptions::cardFolder},
};

// The keys that take a number: the member, the least and the most it may be, an example.
struct NumberKey {
    const char* name;
    int PlayerOptions::*member;
    int least, most;
    const char* example;
};
constexpr NumberKey kNumberKeys[] = {
    {"daily-limit", &PlayerOptions::dailyLimit, 0, 24 * 60, "30"},
    {"break-every", &PlayerOptions::breakEvery, 0, 24 * 60, "20"},
    {"music-volume", &PlayerOptions::musicVolume, 0, 100, "60"},
    {"effects-volume", &PlayerOptions::effectsVolume, 0, 100, "80"},
    {"voices-volume", &PlayerOptions::voicesVolume, 0, 100, "100"},
};
constexpr const char* kOpenGame = "open-game";

// A whole number from first to last character, or none.
std::optional<int> wholeNumber(const std::string& v) {
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(v);
}

// The whole text of an options file. A missing file is an empty text; anything but a regular file
// of at most kMaxFileBytes is refused with the reason (a FIFO would wait for a writer forever, a
// device such as /dev/zero never ends): the open does not wait and the read stops at the cap.
struct FileText {
    std::string text;
    std::string problem;  // empty: the text is the file's
};

FileText readOptionsFile(const std::string& path) {
    FileText out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) out.problem = std::string("cannot be read: ") + std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.problem = "not a regular file";
    } else if (st.st_size > static_cast<off_t>(player_options::kMaxFileBytes)) {
        out.problem = "larger than " + std::to_string(player_options::kMaxFileBytes) + " bytes";
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.problem = std::string("cannot be read: ") + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            out.text.append(buffer, static_cast<size_t>(n));
            if (out.text.size() > player_options::kMaxFileBytes) {  // it grew while read
                out.problem = "larger than " + std::to_string(player_options::kMaxFileBytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    if (!out.problem.empty()) out.text.clear();
    return out;
}

}  // namespace

namespace {

// "en_US.UTF-8" -> 0/1 by its language part; none for anything else.
std::optional<int> languageOfLocale(std::string_view name) {
    const std::string_view lang = name.substr(0, name.find_first_of("_.@"));
    if (lang == "id" || lang == "in") return 0;
    if (lang == "en") return 1;
    return std::nullopt;
}

}  // namespace

std::optional<int> player_options::localeLanguage(const std::function<const char*(const char*)>& get) {
    // Whichever of these is set first decides the locale; "C" and "POSIX" name no language.
    const char* locale = nullptr;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = get(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    const std::string_view named = locale ? locale : "";
    const bool plain = named.empty() || named == "C" || named == "POSIX" || named.substr(0, 2) == "C.";
    // LANGUAGE is a priority list, but gettext ignores it in the C locale.
    if (const char* list = get("LANGUAGE"); list && *list && !plain) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            if (auto l = languageOfLocale(rest.substr(0, colon))) return l;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return plain ? std::nullopt : languageOfLocale(named);
}

std::string PlayerOptions::set(const std::string& key, const std::string& value) {
    if (key == "lang") {
        if (value == "id")
            language = 0;
        else if (value == "en")
            language = 1;
        else
            return "lang: '" + value + "' is not id or en";
        return {};
    }
    if (key == "voices") {
        const auto v = Voices::parse(value);
        if (!v) return "voices: '" + value + "' is not " + Voices::names();
        voices = v;
        return {};
    }
    for (const auto& [name, member] : kTextKeyTable) {
        if (key != name) continue;
        if (value.empty()) return key + ": no value";
        this->*member = value;
        return {};
    }
    if (key == kOpenGame) {
        // "12", "12,14" or "12 14"; every game named is checked before any is taken.
        std::vector<int> games;
        std::string rest = value;
        for (char& c : rest)
            if (c == ',') c = ' ';
        std::istringstream in(rest);
        for (std::string one; in >> one;) {
            auto n = wholeNumber(one);
            if (!n || *n < 1 || *n > catalogue::kGameCount)
                return key + ": '" + one + "' is not a game from 1 to " +
                       std::to_string(catalogue::kGameCount);
            games.push_back(*n);
        }
        if (games.empty()) return key + ": no game named";
        openGames.insert(openGames.end(), games.begin(), games.end());
        return {};
    }
    for (const NumberKey& k : kNumberKeys) {
        if (key != k.name) continue;
        auto n = wholeNumber(value);
        if (!n || *n < k.least || *n > k.most)
            return key + ": '" + value + "' is not a number from " + std::to_string(k.least) + " to " +
                   std::to_string(k.most);
        this->*k.member = *n;
        return {};
    }
    bool* flag = nullptr;
    for (const auto& [name, member] : kKeyTable)
        if (member && key == name) flag = &(this->*member);
    if (!flag) return "unknown key '" + key + "'";
    auto v = yesNo(value);
    if (!v) return key + ": '" + value + "' is not yes or no";
    *flag = *v;
    return {};
}

std::vector<std::string> PlayerOptions::readFile(const std::string& path) {
    std::vector<std::string> warnings;
    const FileText file = readOptionsFile(path);
    if (!file.problem.empty()) {
        warnings.push_back(path + ": " + file.problem + "; its options are not read");
        return warnings;
    }
    std::istringstream in(file.text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        line = trim(line);
        if (line.empty()) continue;
        const auto eq = line.find('=');
        std::string error = eq == std::string::npos
                                ? "not a key = value line"
                                : set(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
        if (!error.empty()) warnings.push_back(path + ":" + std::to_string(n) + ": " + error);
    }
    return warnings;
}

namespace player_options {

std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const auto& entry : kKeyTable) out.emplace_back(entry.first);
    for (const auto& entry : kTextKeyTable) out.emplace_back(entry.first);
    out.emplace_back(kOpenGame);
    for (const NumberKey& k : kNumberKeys) out.emplace_back(k.name);
    return out;
}

std::string exampleValue(const std::string& key) {
    if (key == "lang") return "id";
    if (key == "voices") return "follow";
    if (key == kOpenGame) return "12";
    for (const NumberKey& k : kNumberKeys)
        if (key == k.name) return k.example;
    return "yes";
}

std::string keyList() {
    std::string out;
    for (const std::string& key : keys()) out += (out.empty() ? "" : ", ") + key;
    return out;
}

std::string userFile() {
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "/kelvara/kelvara.conf";
}

std::string dataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share") + "/" + Settings::text("package_name");
}

std::string oldDataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share") + "/kelvara";
}

std::string cacheFolder() {
    return xdgFolder("XDG_CACHE_HOME", ".cache") + "/kelvara";
}

std::string stateFolder() {
    return xdgFolder("XDG_STATE_HOME", ".local/state") + "/kelvara";
}

bool moveRecordsFrom(const std::string& oldFolder, const std::string& newFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string records = eng::Records::kFileName;
    if (fs::exists(fs::path(newFolder) / records, ec) ||
        !fs::is_regular_file(fs::symlink_status(fs::path(oldFolder) / records, ec)))
        return true;
    fs::create_directories(newFolder, ec);
    bool ok = true;
    // The store with its journal and its note of writes not saved, and card pictures not yet
    // copied out; nothing else of the old folder is the records'.
    for (const auto& entry : fs::directory_iterator(oldFolder, ec)) {
        const std::string name = entry.path().filename().string();
        const bool ours =
            name.rfind(records, 0) == 0 || (name.size() > 4 && name.substr(name.size() - 4) == ".png");
        if (!ours || !entry.is_regular_file(ec)) continue;
        fs::rename(entry.path(), fs::path(newFolder) / name, ec);
        if (ec) {
            ENG_LOGW("cannot move %s to %s: %s", entry.path().c_str(), newFolder.c_str(),
                     ec.message().c_str());
            ok = false;
        }
    }
    if (ok) ENG_LOGI("the records moved from %s to %s", oldFolder.c_str(), newFolder.c_str());
    return ok;
}

bool remember(const std::string& path, const std::string& key, const std::string& value) {
    std::ostringstream out;
    bool replaced = false;
    // What is not a regular options file is left as it is.
    const FileText file = readOptionsFile(path);
    if (!file.problem.empty()) return false;
    if (std::istringstream in(file.text); !file.text.empty()) {
        std::string line;
        while (std::getline(in, line)) {
            const std::string body = trim(line.substr(0, line.find('#')));
            const auto eq = body.find('=');
            if (eq != std::string::npos && trim(body.substr(0, eq)) == key) {
                if (replaced) continue;  // one line per key
                line = key + " = " + value;
                replaced = true;
            }
            out << line << '\n';
        }
    }
    if (!replaced) out << key << " = " << value << '\n';
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return eng::Files::writeFileDurably(path, out.str());
}

}  // namespace player_options
