#pragma once
// One thread that runs its owner's jobs in the order they were posted. The thread starts at the
// first post and says then, in its stage, how it ends (eng/core/Threads.h): the jobs not begun are
// dropped, the one under way is asked to give up (`interrupt`) and finishes, and the thread is
// joined. A post after that starts it again. Jobs hand their results to the main thread
// themselves (eng/core/MainThread.h).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "eng/core/Threads.h"

namespace eng {

class Worker {
public:
    struct Options {
        std::string name;  // in the stages' order (threads::order)
        threads::Stage stage = threads::Stage::Workers;
        // Called on the ending thread, between dropping the queue and the join: tells a job under
        // way to give up (a blocking fetch, say). May be empty.
        std::function<void()> interrupt;
        // Run on the worker thread as it ends (its libraries' per-thread state). May be empty.
        std::function<void()> atThreadEnd;
    };
    explicit Worker(Options options);
    // Ends the thread as its stage would.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a job. Any thread, jobs included.
    void post(std::function<void()> job);
    // Drops the jobs not begun and queues this one (only the latest request matters).
    void replaceQueued(std::function<void()> job);
    // Blocks until no job runs and none is queued (or the queue is held).
    void waitIdle();
    // Jobs not begun wait while held (tests: something on its way while a screen is built).
    void hold(bool on);
    // True from the moment the thread is told to end until it has: a job that finishes then should
    // not hand its result over.
    bool stopping() const;
    // Ends the thread now (as its stage does at exit).
    void stop();

private:
    void startLocked();
    void run();

    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false, held_ = false, stopping_ = false, registered_ = false;
    std::thread thread_;
};

}  // namespace eng
