#include "NetLoop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "PageFetch.h"
#include "eng/core/Program.h"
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
class Loop final : public NetLoop {
    void wake() override { idle_.notify_all(); }

    void add(std::unique_ptr<Transfer> t) {
        if (isOffline()) return fail(*t, kOfflineFailure);
        auto fetch = PageFetch::start(t->url, t->timeouts, t->maxBytes, [this] {
            std::lock_guard lock(mutex_);
            answered_ = true;
            idle_.notify_all();
        });
        active_.push_back({std::move(t), std::move(fetch)});
    }

    void run() override {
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

    std::condition_variable idle_;
    bool answered_ = false;
    std::list<Active> active_;  // network thread only
};

}  // namespace

NetLoop& netLoop() {
    static Loop* l = new Loop;
    return *l;
}

}  // namespace eng::net
