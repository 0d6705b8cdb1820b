#pragma once
// A folder of the test's own: "kelvara-<kind>-XXXXXX" under the temporary directory, unique across
// the test processes that run in parallel, removed with everything in it when the object goes
// (also when the test made parts of it read-only).

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace support {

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
        return pattern;
    }
};

}  // namespace support
