#include "NetThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "PageFetch.h"
#include "eng/core/Program.h"
#include "eng/core/Threads.h"
#include "eng/net/Downloader.h"

namespace eng::net {

namespace {

// The body of a finished transfer into its sink, with the limit the desktop's streaming write
// keeps (the page has stopped an answer long past it already).
void deliver(Transfer& t, PageAnswer& a, Outcome& o) {
    if (t.maxBytes > 0 && a.body.size() > t.maxBytes) a.tooLarge = true;
    if (a.tooLarge) {
        t.tooLarge = true;
        o.transportOk = false;
        o.error = "larger than " + std::to_string(t.maxBytes) + " bytes";
        return;
    }
    t.written = a.body.size();
    if (t.file) {
        if (std::fwrite(a.body.data(), 1, a.body.size(), t.file) != a.body.size()) {
            t.fileWriteFailed = true;
            o.transportOk = false;
            o.error = "cannot write the file";
        }
    } else if (t.body) {
        *t.body = std::move(a.body);
    }
}

// The one network thread, as on the desktop: it hands each transfer to the page and waits for
// the answers, all at once, dropping cancelled ones within a moment.
class Loop {
public:
    void submit(std::unique_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        if (!running_) start();
        incoming_.push_back(std::move(t));
        idle_.notify_all();
    }

    void stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            if (!running_) return;
            stopping_ = true;
            idle_.notify_all();
            worker = std::move(thread_);
        }
        worker.join();
        std::lock_guard lock(mutex_);
        running_ = false;
        stopping_ = false;
    }

private:
    void start() {
        running_ = true;
        thread_ = std::thread([this] { run(); });
        threads::endInStage(threads::Stage::Network, "network thread", [this] { stop(); });
    }

    static void fail(Transfer& t, std::string why) {
        Outcome o;
        o.error = std::move(why);
        if (t.done) t.done(t, o);
    }

    void add(std::unique_ptr<Transfer> t) {
        if (isOffline()) return fail(*t, kOfflineFailure);
        auto fetch = PageFetch::start(t->url, t->timeouts, t->maxBytes, [this] {
            std::lock_guard lock(mutex_);
            answered_ = true;
            idle_.notify_all();
        });
        active_.push_back({std::move(t), std::move(fetch)});
    }

    void run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            bool stopping;
            {
                std::unique_lock lock(mutex_);
                // Cancellation is polled; 50 ms keeps a cancelled transfer from lingering.
                const auto ready = [this] { return stopping_ || !incoming_.empty() || answered_; };
                if (active_.empty())
                    idle_.wait(lock, ready);
                else
                    idle_.wait_for(lock, std::chrono::milliseconds(50), ready);
                answered_ = false;
                fresh.swap(incoming_);
                stopping = stopping_;
            }
            for (auto& t : fresh) add(std::move(t));
            for (auto it = active_.begin(); it != active_.end();) {
                Transfer& t = *it->transfer;
                if (stopping || (t.cancelled && t.cancelled->load())) {
                    it->fetch->abandon();
                    if (t.dropped) t.dropped(t);
                } else if (it->fetch->finished()) {
                    PageAnswer a = it->fetch->take();
                    Outcome o;
                    o.transportOk = a.transportOk;
                    o.status = a.status;
                    o.error = a.error;
                    if (a.transportOk || a.tooLarge) deliver(t, a, o);
                    if (t.done) t.done(t, o);
                } else {
                    ++it;
                    continue;
                }
                it = active_.erase(it);
            }
            if (stopping) break;
        }
    }

    struct Active {
        std::unique_ptr<Transfer> transfer;
        std::shared_ptr<PageFetch> fetch;
    };

    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    bool answered_ = false;
    std::list<Active> active_;  // network thread only
    std::thread thread_;
    bool running_ = false;
    bool stopping_ = false;
};

// Never destroyed: the thread is ended by its stage at exit, not by a static destructor.
Loop& loop() {
    static Loop* l = new Loop;
    return *l;
}

}  // namespace

void submit(std::unique_ptr<Transfer> t) {
    loop().submit(std::move(t));
}
void shutdown() {
    loop().stop();
}

}  // namespace eng::net
