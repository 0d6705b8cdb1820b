/*
 * Runs an outside command with a card's path as its last argument and follows it without blocking.
 * start() spawns the process and hands back a job holding its pid and the read end of a pipe; the
 * owner then calls poll() until it no longer answers Running, and these calls drain the pipe into
 * written_. Once poll() or stop() has reaped the process, pid_ goes back to -1, so a later call
 * cannot signal a process id the system may have given to another program.
 */
#include "app/cards/PrintJob.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

extern char** environ;

namespace cards {

namespace {

std::string gCommand = "lp";
// A command's words are a few lines at most; more is not read.
constexpr size_t kMaxOutput = 4096;

// Text without a newline is taken whole, since find() then gives npos; "queued \r\nmore" gives
// "queued".
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

void setPrintCommand(const std::string& command) {
    gCommand = command;
}

const std::string& printCommand() {
    return gCommand;
}

std::vector<std::string> PrintJob::words(const std::string& command) {
    std::vector<std::string> out;
    std::istringstream in(command);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::unique_ptr<PrintJob> PrintJob::start(const std::string& command, const std::string& file,
                                          std::string* problem, bool* notFound) {
    std::vector<std::string> argv = words(command);
    if (argv.empty()) {
        if (problem) *problem = "no print command";
        return nullptr;
    }
    // Added after the split, so blanks in the path do not break it into several arguments.
    argv.push_back(file);
#if defined(__EMSCRIPTEN__)
    // A browser has no print service to start: the card is saved (a download) instead.
    if (problem) *problem = argv[0] + ": no printing in the browser";
    if (notFound) *notFound = true;
    return nullptr;
#else
    std::vector<char*> args;
    // These pointers reach into argv's strings, so argv must not grow or change between here and
    // the spawn.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        if (problem) *problem = std::strerror(errno);
        return nullptr;
    }
    // Nothing to read from; both outputs into the pipe, which the game reads without waiting.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Both pipe ends close on exec, but the copies made here as 1 and 2 do not inherit that flag
    // and stay open in the command.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    // Its own process group, so that stopping it ends whatever it started too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipe[1]);
    if (rc != 0) {
        ::close(pipe[0]);
        // posix_spawnp returns the error number rather than setting errno.
        if (problem) *problem = argv[0] + ": " + std::strerror(rc);
        if (notFound) *notFound = rc == ENOENT;
        return nullptr;
    }
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    auto job = std::unique_ptr<PrintJob>(new PrintJob);
    job->pid_ = pid;
    job->output_ = pipe[0];
    return job;
#endif
}

void PrintJob::readOutput() {
    if (output_ < 0) return;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n > 0) {
            // Output past the limit is still read but dropped, so a talkative command never blocks
            // on a full pipe. With 4000 bytes kept and 512 read, 96 are appended.
            if (written_.size() < kMaxOutput)
                written_.append(buffer, std::min(static_cast<size_t>(n), kMaxOutput - written_.size()));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Reached only when no write end is left open, which is why start() closes its own after
        // the spawn.
        if (n == 0) {  // every writer gone
            ::close(output_);
            output_ = -1;
        }
        return;
    }
}

PrintJob::State PrintJob::poll() {
    if (state_ != State::Running) return state_;
    readOutput();
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return state_;
    pid_ = -1;
    // The command may have written between the first read and its exit, so the pipe is drained
    // again before the message is made.
    readOutput();
    if (r < 0) {
        message_ = std::strerror(errno);
        return state_ = State::Failed;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        message_ = firstLine(written_);
        return state_ = State::Done;
    }
    message_ = firstLine(written_);
    if (message_.empty())
        message_ = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                     : std::string("ended by signal ") + std::to_string(WTERMSIG(status));
    return state_ = State::Failed;
}

void PrintJob::stop() {
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
    // A job poll() already found Done stays Done, also when the destructor comes through here.
    if (state_ == State::Running) state_ = State::Failed;
}

PrintJob::~PrintJob() {
    stop();
}

}  // namespace cards
