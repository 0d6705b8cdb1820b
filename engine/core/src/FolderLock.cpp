/*
 * Holds a folder for one owner through an exclusive flock on a file inside it. The constructor
 * makes a single attempt and leaves the outcome in the state; the destructor lets the lock go. The
 * holder writes its process id into the file, so that a later comer can read who has it.
 */
#include "eng/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eng/core/Files.h"
#include "eng/core/Log.h"

namespace eng {

FolderLock::FolderLock(const std::string& dir, const std::string& name) : path_(dir + "/" + name) {
    Files::createDirectories(dir);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        ENG_LOGW("cannot make the lock file %s: %s", path_.c_str(), std::strerror(errno));
        return;
    }
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        state_ = State::Held;
        const std::string pid = std::to_string(::getpid()) + "\n";
        // The id is only information: if writing it fails, the lock is still held.
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) != ssize_t(pid.size()))
            ENG_LOGW("cannot write the lock file %s: %s", path_.c_str(), std::strerror(errno));
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::Taken;
        char text[32] = {};
        // One byte is left unread so that the text stays zero-terminated for strtol.
        if (::pread(fd_, text, sizeof text - 1, 0) > 0) holder_ = std::strtol(text, nullptr, 10);
    } else {
        ENG_LOGW("cannot lock %s: %s", path_.c_str(), std::strerror(errno));
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    // Closing lets the lock go; the file stays, so that no one can lock a file about to vanish.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
