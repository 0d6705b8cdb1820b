#pragma once
// Threads of one-off jobs (a page's fetch, a picture's save, waiting for a started program), with
// an owner that ends them: each job runs on a thread of its own, threads whose job is over are
// joined as new ones start, and the owner's stage at exit (eng/core/Threads.h) asks every job
// still running to give up and joins it. No job's thread is ever detached.

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "eng/core/Threads.h"

namespace eng {

class JobThreads {
public:
    // Registers the owner in `stage` under `name` (one owner a name); destroying it ends its jobs
    // and takes it off the list.
    JobThreads(threads::Stage stage, std::string name);
    ~JobThreads();
    JobThreads(const JobThreads&) = delete;
    JobThreads& operator=(const JobThreads&) = delete;

    // Runs `job` on a thread of its own; `cancel`, if given, asks it to end soon.
    void start(std::function<void()> job, std::function<void()> cancel = {});
    // Takes over a thread already running a job: `finished` says whether it is over, `cancel`
    // asks it to end soon.
    void adopt(std::thread thread, std::function<bool()> finished, std::function<void()> cancel);
    // Cancels every job and waits for their threads (the stage's end).
    void endAll();
    // Jobs whose thread has not been joined yet.
    size_t count();

private:
    struct Job {
        std::thread thread;
        std::function<bool()> finished;
        std::function<void()> cancel;
    };
    void joinFinished();  // with mutex_ held

    const threads::Stage stage_;
    const std::string name_;
    std::mutex mutex_;
    std::list<Job> jobs_;
};

}  // namespace eng
