#pragma once
// One GET in the browser, asked for by a worker and run by the page through emscripten_fetch: a
// browser request is driven by its thread's event loop, which the page's thread returns to every
// frame and the engine's workers, which block, never do. The worker waits for the answer. The
// desktop's limits hold: the connection and the whole transfer each have their time, a body past
// its limit is stopped as it arrives, and a redirect may not lead from the address asked for into
// this machine or a local network (the browser follows redirects itself, so the address it ended
// at is judged; the browser's own rules keep pages from reaching local networks besides).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "eng/net/Request.h"

namespace eng::net {

struct PageAnswer {
    bool transportOk = false;  // an answer with a status came
    long status = 0;
    std::string error;  // readable text when not ok
    bool tooLarge = false;
    std::string body;
};

class PageFetch {
public:
    struct State;

    // Starts the GET from any thread but the page's own; `wake` runs on the page's thread once
    // the answer is in (it must only wake the waiter).
    static std::shared_ptr<PageFetch> start(const std::string& url, Timeouts timeouts, size_t maxBytes,
                                            std::function<void()> wake = {});
    // Is the answer in? Then take() hands it over, once.
    bool finished() const;
    // Waits up to `slice` for the answer; true when it is in.
    bool waitFor(std::chrono::milliseconds slice);
    PageAnswer take();
    // The page stops the request (any thread); its answer, if any, is dropped.
    void abandon();

    explicit PageFetch(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

}  // namespace eng::net
