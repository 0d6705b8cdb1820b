#include "app/launch/PlayerOptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/core/Files.h"

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::optional<bool> yesNo(const std::string& v) {
    for (const char* yes : {"yes", "true", "on", "1"})
        if (v == yes) return true;
    for (const char* no : {"no", "false", "off", "0"})
        if (v == no) return false;
    return std::nullopt;
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
std::string xdgFolder(const char* variable, const char* underHome) {
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + underHome;
}

}  // namespace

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
    bool* flag = key == "fullscreen" ? &fullscreen
                 : key == "mute"     ? &mute
                 : key == "offline"  ? &offline
                 : key == "kiosk"    ? &kiosk
                                     : nullptr;
    if (!flag) return "unknown key '" + key + "'";
    auto v = yesNo(value);
    if (!v) return key + ": '" + value + "' is not yes or no";
    *flag = *v;
    return {};
}

std::vector<std::string> PlayerOptions::readFile(const std::string& path) {
    std::vector<std::string> warnings;
    std::ifstream in(path);
    if (!in) return warnings;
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

std::string userFile() {
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "/kelvara/kelvara.conf";
}

std::string dataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share") + "/kelvara";
}

bool remember(const std::string& path, const std::string& key, const std::string& value) {
    std::ostringstream out;
    bool replaced = false;
    if (std::ifstream in(path); in) {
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
