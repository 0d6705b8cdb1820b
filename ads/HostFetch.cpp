#include "ads/HostFetch.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "eng/core/MainThread.h"
#include "eng/core/Threads.h"
#include "eng/net/HttpClient.h"

namespace ads {

namespace {

struct Request {
    std::function<std::string()> fetch;
    std::function<void(std::string)> done;
};

class Worker {
public:
    void request(Request r) {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(r);
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { run(); });
            eng::threads::endInStage(eng::threads::Stage::Game, "host fetch", [this] { stop(); });
        }
        wake_.notify_all();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !busy_ && !waiting_.has_value(); });
    }

    // A fetch under way is told to give up (the engine's blocking fetch does so at once); its
    // answer and any request still waiting are dropped. The next request starts the thread again.
    void stop() {
        std::thread ending;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            waiting_.reset();
            ending = std::move(thread_);
        }
        wake_.notify_all();
        eng::HttpClient::cancelBlockingFetches();
        if (ending.joinable()) ending.join();
        std::lock_guard lock(mutex_);
        busy_ = false;
        idle_.notify_all();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || waiting_.has_value(); });
            if (stopping_) return;
            Request r = std::move(*waiting_);
            waiting_.reset();
            busy_ = true;
            lock.unlock();
            std::string answer = r.fetch();
            lock.lock();
            if (stopping_) return;
            eng::main_thread::post([done = std::move(r.done), answer = std::move(answer)]() mutable {
                done(std::move(answer));
            });
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Request> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// Never destroyed: its thread ends in the game's stage at exit (eng/core/Threads.h).
Worker& worker() {
    static Worker* w = new Worker;
    return *w;
}

}  // namespace

void HostFetch::request(std::function<std::string()> fetch, std::function<void(std::string)> done) {
    worker().request({std::move(fetch), std::move(done)});
}

void HostFetch::waitIdle() {
    worker().waitIdle();
}

}  // namespace ads
