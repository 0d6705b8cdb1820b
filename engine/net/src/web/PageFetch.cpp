#include "PageFetch.h"

#include <arpa/inet.h>
#include <emscripten/em_js.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cstdlib>
#include <cstring>

#include "eng/core/Log.h"
#include "eng/net/HttpClient.h"

// JavaScript below: not formatted as C++.
// clang-format off

// The request's own XMLHttpRequest, which emscripten keeps by the fetch's id: closing a fetch
// alone would leave it running and writing into the freed fetch, so it is stopped first.
EM_JS(void, eng_fetch_abort, (int id), {
    var x = Fetch.xhrs[id - 1];
    if (!x) return;
    x.onload = x.onerror = x.onprogress = x.ontimeout = x.onreadystatechange = null;
    x.abort();
});

// Where the browser's redirects ended when that is another origin than the address asked for
// (a string to free), else null.
EM_JS(char*, eng_fetch_moved_to, (int id, const char* asked), {
    var x = Fetch.xhrs[id - 1];
    if (!x || !x.responseURL) return 0;
    try {
        if (new URL(x.responseURL).origin === new URL(UTF8ToString(asked)).origin) return 0;
    } catch (e) {
        return 0;
    }
    var n = lengthBytesUTF8(x.responseURL) + 1;
    var p = _malloc(n);
    stringToUTF8(x.responseURL, p, n);
    return p;
});

// clang-format on

namespace eng::net {

struct PageFetch::State {
    std::string url;
    Timeouts timeouts;
    size_t maxBytes = 0;
    std::function<void()> wake;

    std::mutex mutex;
    std::condition_variable cv;
    std::atomic<bool> finished{false};
    std::atomic<bool> abandoned{false};
    PageAnswer answer;  // written on the page's thread before finished

    // The page's thread only.
    std::shared_ptr<State> self;  // kept while the request runs
    emscripten_fetch_t* fetch = nullptr;
    long connectTimer = 0, totalTimer = 0;
    bool ending = false;
};

namespace {

using State = PageFetch::State;
using StatePtr = std::shared_ptr<State>;

// May an answer that ended at `moved` (another origin) be taken? Not when it is this machine or
// a local network by its literal address or name.
bool movedInward(const std::string& moved) {
    std::string host = HttpClient::plainHost(moved);
    if (host.empty()) return true;
    if (host == "localhost" || (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0))
        return true;
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    unsigned char bytes[16];
    const bool literal =
        inet_pton(AF_INET, host.c_str(), bytes) == 1 || inet_pton(AF_INET6, host.c_str(), bytes) == 1;
    return literal && !isPublicAddress(host);
}

// The page's thread: hands the answer over and lets the request go.
void finish(State& s, PageAnswer answer) {
    if (s.ending) return;
    s.ending = true;
    if (s.connectTimer) emscripten_clear_timeout(s.connectTimer);
    if (s.totalTimer) emscripten_clear_timeout(s.totalTimer);
    if (emscripten_fetch_t* f = s.fetch) {
        s.fetch = nullptr;
        if (f->readyState != 4) eng_fetch_abort(static_cast<int>(f->id));
        emscripten_fetch_close(f);
    }
    {
        std::lock_guard lock(s.mutex);
        s.answer = std::move(answer);
        s.finished.store(true, std::memory_order_release);
    }
    s.cv.notify_all();
    if (s.wake) s.wake();
    s.self.reset();  // may be the last owner
}

PageAnswer failure(std::string why) {
    PageAnswer a;
    a.error = std::move(why);
    return a;
}

void onSuccess(emscripten_fetch_t* f) {
    auto& s = *static_cast<State*>(f->userData);
    if (s.ending) return;
    PageAnswer a;
    a.transportOk = true;
    a.status = f->status;
    if (f->numBytes > s.maxBytes && s.maxBytes > 0) {
        a.transportOk = false;
        a.tooLarge = true;
        a.error = "larger than " + std::to_string(s.maxBytes) + " bytes";
    } else if (char* moved = eng_fetch_moved_to(static_cast<int>(f->id), s.url.c_str())) {
        const std::string to = moved;
        std::free(moved);
        if (movedInward(to)) {
            ENG_LOGW("a redirect to %s was refused: it leads into this machine or a local network",
                     to.c_str());
            a = failure("redirected into this machine or a local network (" + to + ")");
        }
    }
    if (a.transportOk) a.body.assign(f->data, static_cast<size_t>(f->numBytes));
    finish(s, std::move(a));
}

void onError(emscripten_fetch_t* f) {
    auto& s = *static_cast<State*>(f->userData);
    if (s.ending) return;
    // An HTTP status is an answer; none (0) is a failed transfer: refused, dropped, or an
    // answer without the headers that let this page read it (CORS).
    if (f->status >= 100 && f->status != static_cast<unsigned short>(-1)) {
        PageAnswer a;
        a.transportOk = true;
        a.status = f->status;
        return finish(s, std::move(a));
    }
    finish(s, failure("the transfer failed (no answer this page may read)"));
}

void onProgress(emscripten_fetch_t* f) {
    auto& s = *static_cast<State*>(f->userData);
    if (s.ending || s.maxBytes == 0) return;
    // The bytes so far, as the page receives them (decoded).
    if (f->dataOffset + f->numBytes > s.maxBytes) {
        PageAnswer a = failure("larger than " + std::to_string(s.maxBytes) + " bytes");
        a.tooLarge = true;
        finish(s, std::move(a));
    }
}

void connectTimedOut(void* user) {
    auto& s = *static_cast<State*>(user);
    s.connectTimer = 0;
    // Headers not yet in: the server has not answered in time.
    if (s.fetch && s.fetch->readyState < 2) finish(s, failure("connection timed out"));
}

void totalTimedOut(void* user) {
    auto& s = *static_cast<State*>(user);
    s.totalTimer = 0;
    finish(s, failure("the transfer timed out"));
}

// The page's thread. `arg` holds a reference made by the asking thread.
void begin(void* arg) {
    std::unique_ptr<StatePtr> held(static_cast<StatePtr*>(arg));
    State& s = **held;
    s.self = *held;
    if (s.abandoned.load()) return finish(s, failure("cancelled"));
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    attr.userData = &s;
    if (s.timeouts.connectMs > 0)
        s.connectTimer = emscripten_set_timeout(connectTimedOut, double(s.timeouts.connectMs), &s);
    if (s.timeouts.totalMs > 0)
        s.totalTimer = emscripten_set_timeout(totalTimedOut, double(s.timeouts.totalMs), &s);
    s.fetch = emscripten_fetch(&attr, s.url.c_str());
    if (!s.fetch && !s.ending) finish(s, failure("cannot start a transfer"));
}

void stop(void* arg) {
    std::unique_ptr<StatePtr> held(static_cast<StatePtr*>(arg));
    State& s = **held;
    if (s.self) finish(s, failure("cancelled"));
}

void onPage(void (*call)(void*), const StatePtr& state) {
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, call, new StatePtr(state));
}

}  // namespace

std::shared_ptr<PageFetch> PageFetch::start(const std::string& url, Timeouts timeouts, size_t maxBytes,
                                            std::function<void()> wake) {
    auto state = std::make_shared<State>();
    state->url = url;
    state->timeouts = timeouts;
    state->maxBytes = maxBytes;
    state->wake = std::move(wake);
    onPage(begin, state);
    return std::make_shared<PageFetch>(state);
}

bool PageFetch::finished() const {
    return state_->finished.load(std::memory_order_acquire);
}

bool PageFetch::waitFor(std::chrono::milliseconds slice) {
    std::unique_lock lock(state_->mutex);
    return state_->cv.wait_for(lock, slice, [&] { return state_->finished.load(); });
}

PageAnswer PageFetch::take() {
    std::lock_guard lock(state_->mutex);
    return std::move(state_->answer);
}

void PageFetch::abandon() {
    if (state_->abandoned.exchange(true) || finished()) return;
    onPage(stop, state_);
}

}  // namespace eng::net
