/*
 * Runs transfers on one background thread through a curl multi handle. submit() queues a Transfer
 * and wakes the thread, starting it if needed; run() takes the queue, gives transfers their easy
 * handles, drives them together and ends them through finish() or drop(). mutex_ guards the queue
 * and the flags shared with other threads, while active_ belongs to the network thread alone.
 * stop() makes the thread drop what is left, joins it and frees the multi handle; a later submit()
 * starts again.
 */
#include "NetThread.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/core/Program.h"

namespace eng::net {

namespace {

// Returning less than n makes curl fail the transfer. A block that would pass the limit is refused
// whole: with maxBytes 100 and 90 written, 20 more sets tooLarge and written stays 90. With
// neither file nor body set, the bytes are only counted.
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

class Loop {
public:
    // Outcomes go through the main thread's queue; constructed first, it outlives this loop at exit.
    Loop() { main_thread::keepAlive(); }

    void submit(std::unique_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        if (!running_) start();
        incoming_.push_back(std::move(t));
        curl_multi_wakeup(multi_);
    }

    void stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            if (!running_) return;
            stopping_ = true;
            curl_multi_wakeup(multi_);
            worker = std::move(thread_);
        }
        // run() uses multi_ without the mutex but needs the mutex to see stopping_, so the join
        // comes before the cleanup and outside the lock.
        worker.join();
        std::lock_guard lock(mutex_);
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
        running_ = false;
        stopping_ = false;
    }

    // A std::thread destroyed while joinable ends the program, so the thread is joined first.
    ~Loop() { stop(); }

private:
    void start() {
        ensureCurl();
        multi_ = curl_multi_init();
        running_ = true;
        thread_ = std::thread([this] { run(); });
    }

    void finish(CURL* easy, CURLcode code) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second.transfer);
        std::string errbuf = it->second.errbuf;
        active_.erase(it);
        Outcome o;
        o.transportOk = code == CURLE_OK;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &o.status);
        if (!o.transportOk) o.error = errbuf[0] ? errbuf.c_str() : curl_easy_strerror(code);
        // A failed write and a passed limit both reach curl as a plain write error, so its text is
        // replaced by the real cause.
        if (t->fileWriteFailed) o.error = "cannot write the file";
        if (t->tooLarge) o.error = "larger than " + std::to_string(t->maxBytes) + " bytes";
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        if (t->done) t->done(*t, o);
    }

    void drop(CURL* easy) {
        auto it = active_.find(easy);
        std::unique_ptr<Transfer> t = std::move(it->second.transfer);
        active_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        if (t->dropped) t->dropped(*t);
    }

    void run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                // Taken under the same lock as stopping_: transfers queued before a stop are still
                // started and then dropped in this turn, so their callbacks run.
                fresh.swap(incoming_);
                stopping = stopping_;
            }
            for (auto& t : fresh) {
                // Offline, nothing is sent, not even a name lookup: the transfer fails unsent.
                if (isOffline()) {
                    Outcome o;
                    o.error = "offline";
                    if (t->done) t->done(*t, o);
                    continue;
                }
                CURL* easy = curl_easy_init();
                Active a;
                a.errbuf.assign(CURL_ERROR_SIZE + 1, '\0');
                configure(easy, t->url, t->connectTimeoutMs, t->totalTimeoutMs);
                curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToSink);
                // This pointer stays valid when t is moved below: only the unique_ptr moves, not
                // the Transfer.
                curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
                a.transfer = std::move(t);
                auto& slot = active_[easy] = std::move(a);
                // Set only now: curl keeps the pointer, so the string must already be in its final
                // place in the map, whose nodes do not move.
                curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, slot.errbuf.data());
                curl_multi_add_handle(multi_, easy);
            }
            // Collected first, as drop() erases from active_ and would invalidate the loop's
            // iterator.
            std::vector<CURL*> cancelled;
            for (auto& [easy, a] : active_)
                if (stopping || (a.transfer->cancelled && a.transfer->cancelled->load()))
                    cancelled.push_back(easy);
            for (CURL* easy : cancelled) drop(easy);
            if (stopping) return;

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                // finish() removes the handle, after which msg is no longer valid, so its fields
                // are passed by value.
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            }
            // Cancellation is polled; 50 ms keeps a cancelled transfer from lingering.
            curl_multi_poll(multi_, nullptr, 0, active_.empty() ? 1000 : 50, nullptr);
        }
    }

    struct Active {
        std::unique_ptr<Transfer> transfer;
        std::string errbuf;
    };

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    std::map<CURL*, Active> active_;  // network thread only
    CURLM* multi_ = nullptr;
    std::thread thread_;
    bool running_ = false;
    bool stopping_ = false;
};

Loop& loop() {
    static Loop l;
    return l;
}

}  // namespace

void ensureCurl() {
    // Whichever thread comes first initialises libcurl; others wait in call_once until that is
    // done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void configure(void* curlEasy, const std::string& url, long connectTimeoutMs, long totalTimeoutMs) {
    CURL* easy = static_cast<CURL*>(curlEasy);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for timeouts, which act on the whole process and do not suit a
    // program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    const auto& id = programIdentity();
    const std::string agent = id.title + "/" + id.version;
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
}

void submit(std::unique_ptr<Transfer> t) {
    loop().submit(std::move(t));
}
void shutdown() {
    loop().stop();
}

}  // namespace eng::net
