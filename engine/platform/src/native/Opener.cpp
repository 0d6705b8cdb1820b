#include "Opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "eng/core/JobThreads.h"
#include "eng/core/Log.h"

extern char** environ;

namespace eng {

bool startOpener(const std::string& program, const std::string& url) {
    // The link is one argv element of a program started directly: nothing in it is interpreted.
    std::string name = program;
    std::string arg = url;
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        ENG_LOGE("cannot start %s: %s", program.c_str(), std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends so that it leaves no zombie. At exit the wait is given up:
    // an opener still running then is the system's to reap once this program is gone.
    static JobThreads* openers = new JobThreads(threads::Stage::Jobs, "link openers");
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    openers->start(
        [pid, givenUp] {
            int status = 0;
            while (!givenUp->load() && waitpid(pid, &status, WNOHANG) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        },
        [givenUp] { givenUp->store(true); });
    return true;
}

}  // namespace eng
