#pragma once
// A background thread that calls a function at once and then once per interval of the engine's
// clock, so that a headless run (simulated time) sees the same schedule as a real one. The ad
// services start one each; the ticker owns its thread and ends it when stopped or destroyed, and
// every live ticker is stopped first of all at exit (the game's stage, eng/core/Threads.h).

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace ads {

class BackgroundTicker {
public:
    // Starts the thread. With an interval of 0 the function is called without pause.
    static std::shared_ptr<BackgroundTicker> start(std::function<void()> fn, double intervalSeconds);
    ~BackgroundTicker();

    // Asks the thread to end and waits until it has; the function is not called again. Not from
    // the function itself.
    void stop();
    bool stopped() const { return stop_.load(); }

private:
    void run(std::function<void()> fn, double intervalSeconds);
    static void stopAll();

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ads
