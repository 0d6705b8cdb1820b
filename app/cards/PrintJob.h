#pragma once
// One card sent to the system's print service. The command (CUPS' "lp" unless set otherwise) is
// split into words at blanks and started directly, never through a shell, with the card's path as
// its last argument: nothing in a path or a setting is interpreted. The job is watched without
// waiting, so the screen keeps drawing; what the command wrote is kept for the message.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace cards {

class PrintJob {
public:
    enum class State { Running, Done, Failed };

    // Starts `command` on `file`; null with the reason in `problem` when it cannot start (no
    // command, or the program is not found: then `notFound` is set).
    static std::unique_ptr<PrintJob> start(const std::string& command, const std::string& file,
                                           std::string* problem, bool* notFound = nullptr);
    // The words a command is started as.
    static std::vector<std::string> words(const std::string& command);

    // Looks without waiting: still running, ended well, or ended badly (see message()).
    State poll();
    // Ends a command that did not finish in time; the job is then Failed.
    void stop();
    // The first line the command wrote, or how it ended.
    const std::string& message() const { return message_; }

    // A command still running is ended and reaped: nothing is left behind.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

private:
    PrintJob() = default;
    void readOutput();
    pid_t pid_ = -1;
    int output_ = -1;
    State state_ = State::Running;
    std::string written_;
    std::string message_;
};

// The print command in force: --print-command or the options file, else "lp".
void setPrintCommand(const std::string& command);
const std::string& printCommand();

}  // namespace cards
