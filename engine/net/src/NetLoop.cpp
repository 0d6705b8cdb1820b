/*
 * Starts the network thread with the first submitted transfer and joins it on stop, after which a
 * later submit starts a new one; mutex_ guards the queue and the flags that both sides use.
 */
#include "NetLoop.h"

#include "eng/core/Threads.h"

namespace eng::net {

void NetLoop::submit(std::unique_ptr<Transfer> t) {
    std::lock_guard lock(mutex_);
    if (!running_) {
        running_ = true;
        thread_ = std::thread([this] { run(); });
        threads::endInStage(threads::Stage::Network, "network thread", [this] {
            stop();
            ended();
        });
    }
    incoming_.push_back(std::move(t));
    wake();
}

void NetLoop::stop() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        stopping_ = true;
        wake();
        worker = std::move(thread_);
    }
    // Joined without mutex_, which the thread must take to see stopping_ and end.
    worker.join();
    std::lock_guard lock(mutex_);
    running_ = false;
    stopping_ = false;
}

void NetLoop::fail(Transfer& t, std::string why) {
    Outcome o;
    o.error = std::move(why);
    if (t.done) t.done(t, o);
}

void submit(std::unique_ptr<Transfer> t) {
    netLoop().submit(std::move(t));
}

void shutdown() {
    netLoop().stop();
}

}  // namespace eng::net
