#include "app/launch/PlayerOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>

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

// Every key of the options files: a yes/no switch, or (no member) the language.
constexpr std::pair<const char*, bool PlayerOptions::*> kKeyTable[] = {
    {"fullscreen", &PlayerOptions::fullscreen},
    {"lang", nullptr},
    {"mute", &PlayerOptions::mute},
    {"offline", &PlayerOptions::offline},
    {"kiosk", &PlayerOptions::kiosk},
};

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
    return out;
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
    return xdgFolder("XDG_DATA_HOME", ".local/share") + "/kelvara";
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
