#include "Opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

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
    // Reap the opener when it ends so that it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace eng
