/*
 * Finds, reads, writes and removes files, and reports missing assets. Reading and the existence
 * test share one lookup through the asset roots, while writing and removing use the path as given.
 * Durable writes go to a temporary file that is renamed into place, and a numbered name is claimed
 * by creating an empty file first. The roots and folder paths are held without a lock, so they
 * have to be set before other threads read them.
 */
#include "eng/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
std::string gCache, gState;  // empty: the writable directory

// Trailing slashes go, because AssetCheck::missing expects the slash right after the folder's
// name; a lone "/" stays. If the folder cannot be created, the slot keeps the path all the same
// and the failure is only logged.
void setFolder(std::string& slot, std::string dir, const char* what) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    slot = std::move(dir);
    std::error_code ec;
    if (!slot.empty()) fs::create_directories(slot, ec);
    if (ec) ENG_LOGW("cannot create %s directory %s: %s", what, slot.c_str(), ec.message().c_str());
}
std::atomic<bool> gStrict{false};
std::mutex gMissingMutex;
std::set<std::string> gMissingSeen;
}  // namespace

void Files::setAssetRoots(std::vector<std::string> roots) {
    gRoots = std::move(roots);
}

void Files::setWritablePath(std::string dir) {
    setFolder(gWritable, std::move(dir), "writable");
}

const std::string& Files::writablePath() {
    return gWritable;
}

void Files::setCachePath(std::string dir) {
    setFolder(gCache, std::move(dir), "cache");
}

const std::string& Files::cachePath() {
    return gCache.empty() ? gWritable : gCache;
}

void Files::setStatePath(std::string dir) {
    setFolder(gState, std::move(dir), "state");
}

const std::string& Files::statePath() {
    return gState.empty() ? gWritable : gState;
}

// The first root that has the file wins, so earlier roots override later ones. An absolute path
// skips the roots. Folders do not count as found, and the empty string means not found.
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
    ss << in.rdbuf();
    return ss.str();
}

bool Files::removeFile(const std::string& path) {
    struct stat st;
    // lstat looks at a symbolic link itself, so a link to a folder is not taken for a folder here
    // and the link is unlinked.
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
    return !ec && fs::is_directory(path);
}

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A rename or a new name reaches the disk with its folder.
void syncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

// The bytes go to a temporary file beside the target, since a rename works only within one file
// system. Readers of the path see the old content or the whole new one, and a failure before the
// rename leaves the old file as it was.
bool Files::writeFileDurably(const std::string& path, std::string_view data) {
    static std::atomic<unsigned> serial{0};
    // The process id keeps processes apart and the serial keeps calls within one process apart.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        ENG_LOGW("could not create %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    auto fail = [&](const char* step, int err) {
        ENG_LOGW("could not write %s (%s): %s", path.c_str(), step, std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved first because close may change it. A write that returns 0 sets no
            // errno, so it is reported as a full disk.
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail("write", err);
        }
        done += size_t(n);
    }
    // The sync has to come before the rename; otherwise a power cut could leave the final name on
    // a file whose bytes never reached the disk.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("sync", err);
    }
    if (::close(fd) != 0) return fail("close", errno);
    // What the disk holds must be every byte: anything less is a broken file.
    struct stat st {};
    if (::stat(tmp.c_str(), &st) != 0) return fail("size", errno);
    if (st.st_size != off_t(data.size())) return fail("size", EIO);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    syncFolder(folderOf(path));
    return true;
}

// O_EXCL tests for the name and creates it in one step, so two callers cannot claim the same
// number. With first 0 and the names for 1 and 2 taken, the search starts at 1, fails twice with
// EEXIST and returns 3. The empty file stays behind as the claim.
std::optional<int> Files::claimNewFile(const std::string& dir, const std::function<std::string(int)>& nameFor,
                                       int first) {
    // Bounded: a folder that refuses every name for another reason than "taken" ends at once.
    constexpr int kTries = 100000;
    for (int n = std::max(first, 1), tries = 0; tries < kTries; ++n, ++tries) {
        const std::string path = dir + "/" + nameFor(n);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            syncFolder(dir);
            return n;
        }
        if (errno != EEXIST) {
            ENG_LOGW("could not create %s: %s", path.c_str(), std::strerror(errno));
            return std::nullopt;
        }
    }
    ENG_LOGW("no free name left in %s", dir.c_str());
    return std::nullopt;
}

std::string Files::writeNewFileDurably(const std::string& dir, const std::function<std::string(int)>& nameFor,
                                       int first, std::string_view data) {
    const std::optional<int> n = claimNewFile(dir, nameFor, first);
    if (!n) return "";
    // nameFor is asked a second time here, so it must give the same name for the same number. The
    // rename in writeFileDurably then replaces the empty claimed file.
    const std::string path = dir + "/" + nameFor(*n);
    if (writeFileDurably(path, data)) return path;
    ::unlink(path.c_str());  // the empty file claimed above, nobody else's
    return "";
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
        // Each pair of kind and name is reported once; repeats return before the trace, the log
        // and the strict exit.
        if (!gMissingSeen.insert(key).second) return;
    }
    Trace::event("missing_asset", {{"kind", kind}, {"name", name}});
    // Strictness is about the packaged assets: a file of the writable directory (a download) that
    // is missing or broken is the network's doing, never a reason to stop.
    const std::string& writable = Files::writablePath();
    // With the writable path "/data", "/data/a.png" counts as downloaded but "/database/a.png"
    // does not, as the character after the prefix must be a slash.
    const bool downloaded = !writable.empty() && name.size() > writable.size() &&
                            name.substr(0, writable.size()) == writable && name[writable.size()] == '/';
    if (gStrict && !downloaded) {
        ENG_LOGE("missing %.*s: %.*s", int(kind.size()), kind.data(), int(name.size()), name.data());
        // _Exit flushes no streams and runs no static destructors or atexit handlers, so buffered
        // output is written out first.
        std::fflush(nullptr);
        std::_Exit(3);
    }
    ENG_LOGW("missing %.*s: %.*s", int(kind.size()), kind.data(), int(name.size()), name.data());
}

}  // namespace eng
