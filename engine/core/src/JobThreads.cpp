/*
 * Keeps a list of one-off threads, each with an optional test for being finished and an optional
 * way to cancel it. Finished threads are joined whenever one is added or counted, and endAll
 * cancels and joins the rest.
 */
#include "eng/core/JobThreads.h"

#include <atomic>

namespace eng {

JobThreads::JobThreads(threads::Stage stage, std::string name) : stage_(stage), name_(std::move(name)) {
    threads::endInStage(stage_, name_, [this] { endAll(); });
}

JobThreads::~JobThreads() {
    // The empty function replaces the registered one, which holds a pointer to this object.
    threads::endInStage(stage_, name_, {});
    endAll();
}

void JobThreads::start(std::function<void()> job, std::function<void()> cancel) {
    auto over = std::make_shared<std::atomic<bool>>(false);
    std::thread t([job = std::move(job), over] {
        job();
        over->store(true);
    });
    adopt(
        std::move(t), [over] { return over->load(); }, std::move(cancel));
}

void JobThreads::adopt(std::thread thread, std::function<bool()> finished, std::function<void()> cancel) {
    std::lock_guard lock(mutex_);
    joinFinished();
    jobs_.push_back({std::move(thread), std::move(finished), std::move(cancel)});
}

void JobThreads::joinFinished() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // A job without a finished test is joined here at once, which blocks until it ends.
        if (it->finished && !it->finished()) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();
        it = jobs_.erase(it);
    }
}

void JobThreads::endAll() {
    std::list<Job> ending;
    {
        // The list is moved out so that no join happens under the mutex, which a running job may
        // need.
        std::lock_guard lock(mutex_);
        ending.swap(jobs_);
    }
    for (Job& j : ending)
        if (j.cancel) j.cancel();
    for (Job& j : ending)
        if (j.thread.joinable()) j.thread.join();
}

size_t JobThreads::count() {
    std::lock_guard lock(mutex_);
    joinFinished();
    return jobs_.size();
}

}  // namespace eng
