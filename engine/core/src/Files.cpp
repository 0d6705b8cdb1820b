/*
 * Resolves names to regular files by trying the asset roots in order, and builds exists() and both
 * readers on that lookup, so a directory or an unknown name counts as no file. Removal and writing
 * take the path as given, without searching the roots. Missing assets are reported once per kind
 * and name through the trace and the log, and in strict mode can end the process.
 */
#include "eng/core/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "eng/core/Log.h"
#include "eng/core/Trace.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
std::vector<std::string> gRoots;
// Until the program names its own (runApplication always does).
std::string gWritable = "/tmp/eng-writable";
std::atomic<bool> gStrict{false};
std::mutex gMissingMutex;
std::set<std::string> gMissingSeen;
}  // namespace

void Files::setAssetRoots(std::vector<std::string> roots) {
    gRoots = std::move(roots);
}

void Files::setWritablePath(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    gWritable = std::move(dir);
    std::error_code ec;
    fs::create_directories(gWritable, ec);
    if (ec) ENG_LOGW("cannot create writable directory %s: %s", gWritable.c_str(), ec.message().c_str());
}

const std::string& Files::writablePath() {
    return gWritable;
}

std::string Files::fullPath(std::string_view relative) {
    if (relative.empty()) return {};
    if (relative.front() == '/') {
        struct stat st;
        return stat(std::string(relative).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? std::string(relative)
                                                                                    : std::string();
    }
    for (const auto& root : gRoots) {
        std::string p = root + "/" + std::string(relative);
        struct stat st;
        // A directory of the wanted name does not end the search; the next root is still tried.
        if (stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
    }
    return {};
}

bool Files::exists(std::string_view relative) {
    return !fullPath(relative).empty();
}

std::optional<std::vector<unsigned char>> Files::readBytes(std::string_view path) {
    std::string full = fullPath(path);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return data;
}

std::optional<std::string> Files::readText(std::string_view path) {
    std::string full = fullPath(path);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file only sets the fail bit of ss, so str() still returns an empty string, not
    // nullopt.
    ss << in.rdbuf();
    return ss.str();
}

bool Files::removeFile(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, so a path naming a symbolic link to a directory is unlinked
    // and the target stays.
    if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool Files::removeDirectory(const std::string& path) {
    // std::filesystem::remove_all removes symbolic links themselves and does not follow them.
    std::error_code ec;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return false;
    fs::remove_all(path, ec);
    return !ec;
}

bool Files::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // A directory that already exists is no error for create_directories, so the result is true
    // then too.
    return !ec && fs::is_directory(path);
}

bool Files::writeFileAtomically(const std::string& path, std::string_view data) {
    // The temporary file sits beside the target, hence on the same file system, which rename needs
    // to replace it in one step. The parent directory must already exist.
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fflush(f) == 0) && ok;
    // The data must reach the disk before the rename, or a crash could leave the new name with
    // incomplete contents. Ending with "&& ok" keeps an earlier failure while the file still gets
    // closed.
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void AssetCheck::setStrict(bool strict) {
    gStrict = strict;
}
bool AssetCheck::strict() {
    return gStrict;
}

void AssetCheck::missing(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    {
        std::lock_guard lock(gMissingMutex);
        // insert reports false for a key already in the set, so a repeat ends here, before the
        // trace and the log.
        if (!gMissingSeen.insert(key).second) return;
    }
    Trace::event("missing_asset", {{"kind", kind}, {"name", name}});
    // Strictness is about the packaged assets: a file of the writable directory (a download) that
    // is missing or broken is the network's doing, never a reason to stop.
    const std::string& writable = Files::writablePath();
    // The slash test keeps out siblings with the same prefix: if /data/app is writable,
    // /data/app/x.png counts as downloaded but /data/app2/x.png does not.
    const bool downloaded = !writable.empty() && name.size() > writable.size() &&
                            name.substr(0, writable.size()) == writable && name[writable.size()] == '/';
    if (gStrict && !downloaded) {
        ENG_LOGE("missing %.*s: %.*s", int(kind.size()), kind.data(), int(name.size()), name.data());
        // _Exit runs no destructors or exit handlers, so buffered output is flushed by hand first.
        std::fflush(nullptr);
        std::_Exit(3);
    }
    ENG_LOGW("missing %.*s: %.*s", int(kind.size()), kind.data(), int(name.size()), name.data());
}

}  // namespace eng
