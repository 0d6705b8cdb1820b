/*
 * Runs queued jobs in turn on a background thread that the first post starts, not the constructor.
 * post and replaceQueued fill jobs_ under mutex_ and wake run, which takes a job out, unlocks to
 * execute it, then signals idle_. stop empties the queue, joins the thread and clears the flags,
 * so a later post can start a new one.
 */
#include "eng/core/Worker.h"

namespace eng {

Worker::Worker(Options options) : options_(std::move(options)) {}

Worker::~Worker() {
    stop();
}

// The caller holds mutex_. After stop has moved the thread out, thread_ is no longer joinable and
// the next job starts another; registered_ stops that restart from registering again.
void Worker::startLocked() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
    if (!registered_) {
        registered_ = true;
        threads::endInStage(options_.stage, options_.name, [this] { stop(); });
    }
}

void Worker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        startLocked();
    }
    wake_.notify_all();
}

void Worker::replaceQueued(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.clear();
        jobs_.push_back(std::move(job));
        startLocked();
    }
    wake_.notify_all();
}

void Worker::waitIdle() {
    std::unique_lock lock(mutex_);
    // A held queue counts as idle even with jobs in it; otherwise waiting during a hold would
    // block until the hold ended.
    idle_.wait(lock, [this] { return !busy_ && (jobs_.empty() || held_); });
}

void Worker::hold(bool on) {
    {
        std::lock_guard lock(mutex_);
        held_ = on;
    }
    wake_.notify_all();
    idle_.notify_all();
}

bool Worker::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void Worker::stop() {
    std::thread ending;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        // Taken out under the lock but joined without it, because run needs mutex_ to see
        // stopping_.
        ending = std::move(thread_);
    }
    wake_.notify_all();
    if (ending.joinable()) {
        if (options_.interrupt) options_.interrupt();
        ending.join();
    }
    std::lock_guard lock(mutex_);
    stopping_ = false;
    busy_ = false;
    jobs_.clear();  // anything a job posted while it finished
    idle_.notify_all();
}

void Worker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !jobs_.empty()); });
        if (stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr;  // what the job holds goes before the worker counts as idle
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    if (options_.atThreadEnd) options_.atThreadEnd();
}

}  // namespace eng
