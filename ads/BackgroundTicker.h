#pragma once
// A background thread that calls a function at once and then once per interval of the engine's
// clock, so that a headless run (simulated time) sees the same schedule as a real one. The ad
// services start one each and never stop it; it ends when the engine wakes its sleepers at
// shutdown (Clock::wakeAll), at the latest when the process exits, and tests stop theirs to start
// the next one clean.

#include <atomic>
#include <functional>
#include <memory>

namespace ads {

class BackgroundTicker {
public:
    // Starts the thread (detached). With an interval of 0 the function is called without pause.
    static std::shared_ptr<BackgroundTicker> start(std::function<void()> fn, double intervalSeconds);

    // Asks the thread to end and waits (briefly) until it has; the function is not called again.
    void stop();
    bool stopped() const { return stop_.load(); }

private:
    static void stopAll();

    std::atomic<bool> stop_{false};
    std::atomic<bool> exited_{false};
};

}  // namespace ads
