#include "NetLoop.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "eng/core/Log.h"
#include "eng/core/Program.h"
#include "eng/net/CurlLibrary.h"
#include "eng/net/Downloader.h"

namespace eng::net {

namespace {

size_t writeToSink(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->maxBytes > 0 && t->written + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->written += n;
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->fileWriteFailed = true;
            return 0;  // aborts the transfer
        }
    } else if (t->body) {
        t->body->append(data, n);
    }
    return n;
}

class Loop final : public NetLoop {
private:
    // The library is opened by this thread when the first transfer that goes online needs it, so
    // the thread that submits (often the main one) never waits for it, and offline it is never
    // opened at all. Once the thread has ended, nothing uses the library: its global cleanup
    // follows, on the main thread, long before libcrypto's own cleanup runs at exit.
    void ended() override { endCurl(); }

    // With mutex_ held. Until the multi handle exists the thread sleeps on the condition instead.
    void wake() override {
        if (multi_) curl_->multi_wakeup(multi_);
        idle_.notify_all();
    }

    // On this thread: the library and the multi handle, made once.
    bool ready() {
        if (multi_) return true;
        if (failed_) return false;
        curl_ = curl();
        CURLM* multi = curl_ ? curl_->multi_init() : nullptr;
        if (!multi) {
            failed_ = true;
            return false;
        }
        std::lock_guard lock(mutex_);
        multi_ = multi;
        return true;
    }

    void finish(CURL* easy, CURLcode code) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second.transfer);
        std::string errbuf = it->second.errbuf;
        active_.erase(it);
        Outcome o;
        o.transportOk = code == CURLE_OK;
        curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &o.status);
        if (!o.transportOk) o.error = errbuf[0] ? errbuf.c_str() : curl_->easy_strerror(code);
        if (t->fileWriteFailed) o.error = "cannot write the file";
        if (t->tooLarge) o.error = "larger than " + std::to_string(t->maxBytes) + " bytes";
        if (t->guard.refused)
            o.error = "redirected into this machine or a local network (" + t->guard.refusedIp + ")";
        curl_->multi_remove_handle(multi_, easy);
        curl_->easy_cleanup(easy);
        if (t->done) t->done(*t, o);
    }

    void drop(CURL* easy) {
        auto it = active_.find(easy);
        std::unique_ptr<Transfer> t = std::move(it->second.transfer);
        active_.erase(it);
        curl_->multi_remove_handle(multi_, easy);
        curl_->easy_cleanup(easy);
        if (t->dropped) t->dropped(*t);
    }

    void add(std::unique_ptr<Transfer> t) {
        // Offline, nothing is sent, not even a name lookup: the transfer fails unsent.
        if (isOffline()) return fail(*t, kOfflineFailure);
        if (!ready()) return fail(*t, curl_ ? "cannot start the network" : curlFailure());
        CURL* easy = curl_->easy_init();
        if (!easy) return fail(*t, "cannot start a transfer");
        Active a;
        a.errbuf.assign(CURL_ERROR_SIZE + 1, '\0');
        setUpRequest(*curl_, easy, {t->url, t->timeouts, true, 5, &t->guard});
        curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToSink);
        curl_->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        a.transfer = std::move(t);
        auto& slot = active_[easy] = std::move(a);
        curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, slot.errbuf.data());
        curl_->multi_add_handle(multi_, easy);
    }

    void run() override {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                fresh.swap(incoming_);
                stopping = stopping_;
            }
            for (auto& t : fresh) add(std::move(t));
            std::vector<CURL*> cancelled;
            for (auto& [easy, a] : active_)
                if (stopping || (a.transfer->cancelled && a.transfer->cancelled->load()))
                    cancelled.push_back(easy);
            for (CURL* easy : cancelled) drop(easy);
            if (stopping) break;

            if (!multi_) {
                std::unique_lock lock(mutex_);
                idle_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
                continue;
            }
            int running = 0;
            curl_->multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            }
            // Cancellation is polled; 50 ms keeps a cancelled transfer from lingering.
            curl_->multi_poll(multi_, nullptr, 0, active_.empty() ? 1000 : 50, nullptr);
        }
        std::lock_guard lock(mutex_);
        if (multi_) curl_->multi_cleanup(multi_);
        multi_ = nullptr;
    }

    struct Active {
        std::unique_ptr<Transfer> transfer;
        std::string errbuf;
    };

    std::condition_variable idle_;
    std::map<CURL*, Active> active_;  // network thread only
    const Curl* curl_ = nullptr;      // set by the network thread before multi_
    bool failed_ = false;             // network thread only
    CURLM* multi_ = nullptr;          // written with mutex_ held
};

}  // namespace

NetLoop& netLoop() {
    static Loop* l = new Loop;
    return *l;
}

}  // namespace eng::net
