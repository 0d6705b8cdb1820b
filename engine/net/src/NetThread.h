#pragma once
// The one network thread: every transfer of the downloader and the HTTP client runs here at the
// same time through one curl multi handle, so cancelling is immediate and no thread waits on a
// socket per request.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "eng/net/CurlLibrary.h"
#include "eng/net/Request.h"

namespace eng::net {

struct Outcome {
    bool transportOk = false;  // curl finished the transfer
    long status = 0;           // HTTP status, 0 when none arrived
    std::string error;         // readable text when not ok
};

struct Transfer {
    std::string url;
    Timeouts timeouts = kDownloadTimeouts;
    RedirectGuard guard;
    // Where the body goes: a file, a string, or nowhere.
    FILE* file = nullptr;
    std::string* body = nullptr;
    bool fileWriteFailed = false;
    // Bytes of body accepted (after decompression: a small compressed answer that expands past
    // the limit fails all the same); 0: no limit.
    size_t maxBytes = 0;
    size_t written = 0;
    bool tooLarge = false;
    // Set from any thread; the transfer is dropped at the next turn of the loop.
    std::shared_ptr<std::atomic<bool>> cancelled;
    // Runs on the network thread when the transfer ends (not when it is cancelled).
    std::function<void(Transfer&, const Outcome&)> done;
    // Runs on the network thread instead of done when cancelled.
    std::function<void(Transfer&)> dropped;
};

void submit(std::unique_ptr<Transfer> t);
void shutdown();

}  // namespace eng::net
