#pragma once
// A disk that fills up, for tests: while one of these lives, no file of the process may grow past
// the given size (writes beyond it fail with EFBIG, as on a full disk; SIGXFSZ is ignored). Works
// without privileges, unlike mounting a small file system.

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace support {

class FullDisk {
public:
    explicit FullDisk(size_t bytesLeft) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(bytesLeft);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace support
