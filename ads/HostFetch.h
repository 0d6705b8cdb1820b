#pragma once
// The host's blocking URL fetch, on a thread of its own so that no frame ever waits for the
// network. One fetch at a time: a request made while one is under way replaces any request still
// waiting. The answer (empty on failure) is handed to the main thread.

#include <functional>
#include <string>

namespace ads {

class HostFetch {
public:
    // Fetches through fetch (on the worker thread) and calls done(answer) on the main thread.
    static void request(std::function<std::string()> fetch, std::function<void(std::string)> done);
    // Waits until no fetch is under way or waiting (tests, before they reset the services).
    static void waitIdle();
};

}  // namespace ads
