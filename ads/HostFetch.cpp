/*
 * Runs blocking fetches on one detached thread and passes the answers to the main thread. A caller
 * leaves its request in a one-place box guarded by the worker's mutex; the thread takes it out,
 * fetches with the mutex released and queues the outcome on the action manager. The first request
 * starts the thread and registers the exit handler.
 */
#include "ads/HostFetch.h"

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "eng/scene/ActionManager.h"

namespace ads {

namespace {

struct Request {
    std::function<std::string()> fetch;
    std::function<void(std::string)> done;
};

struct Worker {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<Request> waiting;
    bool busy = false;
    bool started = false;
    bool stopping = false;
};

// Shared with the thread, so that it outlives the statics if the process ends mid-fetch.
std::shared_ptr<Worker>& worker() {
    static auto w = std::make_shared<Worker>();
    return w;
}

void run(std::shared_ptr<Worker> w) {
    std::unique_lock lock(w->mutex);
    for (;;) {
        w->wake.wait(lock, [&] { return w->stopping || w->waiting.has_value(); });
        if (w->stopping) return;
        Request r = std::move(*w->waiting);
        // The move leaves the optional engaged, so without this reset the next wait would pass at
        // once and run an emptied request.
        w->waiting.reset();
        w->busy = true;
        lock.unlock();
        std::string answer = r.fetch();
        lock.lock();
        if (w->stopping) return;
        // The mutex stays held from the stopping test through the hand-over, so the exit handler
        // cannot slip in between. Busy drops afterwards, so waitIdle returns with the answer
        // already queued.
        eng::ActionManager::instance().runOnMainThread(
            [done = std::move(r.done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
        w->busy = false;
        w->idle.notify_all();
    }
}

void stopAtExit() {
    auto w = worker();
    std::lock_guard lock(w->mutex);
    w->stopping = true;
    w->wake.notify_all();
}

}  // namespace

void HostFetch::request(std::function<std::string()> fetch, std::function<void(std::string)> done) {
    auto w = worker();
    std::lock_guard lock(w->mutex);
    w->waiting = Request{std::move(fetch), std::move(done)};
    if (!w->started) {
        w->started = true;
        // Outcomes go through the action manager: made first, it outlives this thread's hand-overs.
        eng::ActionManager::instance();
        std::atexit(&stopAtExit);
        std::thread(run, w).detach();
    }
    w->wake.notify_all();
}

void HostFetch::waitIdle() {
    auto w = worker();
    std::unique_lock lock(w->mutex);
    w->idle.wait(lock, [&] { return !w->busy && !w->waiting.has_value(); });
}

}  // namespace ads
