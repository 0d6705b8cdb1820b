#pragma once
// A folder of the test's own: "kelvara-<kind>-XXXXXX" under the temporary directory, unique across
// the test processes that run in parallel, removed with everything in it when the object goes
// (also when the test made parts of it read-only).

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace support {

// The test folders this process made and has not removed yet. A death test's child ends in exit()
// without its fixture's tear-down or its folders' destructors: what it made goes when it exits. A
// forked child inherits the list; it removes only the folders it made itself (its own process id).
struct MadeFolders {
    pid_t by = ::getpid();
    std::vector<std::filesystem::path> paths;
};
inline std::vector<std::filesystem::path>& madeFolders() {
    static auto* made = [] {
        std::atexit([] {
            std::error_code ec;
            for (const auto& dir : madeFolders()) std::filesystem::remove_all(dir, ec);
        });
        return new MadeFolders;
    }();
    if (made->by != ::getpid()) *made = MadeFolders{};
    return made->paths;
}

class ScratchDir {
public:
    explicit ScratchDir(const std::string& kind = "test") : path(make(kind)) {}
    ~ScratchDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
        std::erase(madeFolders(), fs::path(path));
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }

    const std::string path;

private:
    static std::string make(const std::string& kind) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("kelvara-" + kind + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        madeFolders().push_back(pattern);
        return pattern;
    }
};

}  // namespace support
