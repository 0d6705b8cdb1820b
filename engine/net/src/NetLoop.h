#pragma once
// The network thread's life, the same on every platform: started by the first transfer handed to
// it, ended in its stage at exit (eng/core/Threads.h) or by shutdown. Each platform's loop
// (src/native: libcurl's multi handle; src/web: the page's fetches) gives the thread's body and
// how to wake it.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "NetThread.h"

namespace eng::net {

class NetLoop {
public:
    void submit(std::unique_ptr<Transfer> t);
    void stop();

protected:
    ~NetLoop() = default;
    // The thread's body: it takes incoming_ and ends soon after stopping_ is set.
    virtual void run() = 0;
    // There is news for the thread (with mutex_ held).
    virtual void wake() = 0;
    // On the main thread once the thread has ended at exit.
    virtual void ended() {}
    // A transfer that is not even sent, with why.
    static void fail(Transfer& t, std::string why);

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    bool stopping_ = false;

private:
    std::thread thread_;
    bool running_ = false;
};

// The platform's one loop, never destroyed (its thread is ended by its stage, not by a static
// destructor).
NetLoop& netLoop();

}  // namespace eng::net
