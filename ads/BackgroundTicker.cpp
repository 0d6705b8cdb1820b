#include "ads/BackgroundTicker.h"

#include <chrono>
#include <thread>

#include "eng/core/Clock.h"

namespace ads {

std::shared_ptr<BackgroundTicker> BackgroundTicker::start(std::function<void()> fn, double intervalSeconds) {
    auto ticker = std::make_shared<BackgroundTicker>();
    std::thread([ticker, fn = std::move(fn), intervalSeconds] {
        // Deadlines are counted from the start, so a slow call or a late wake-up does not make
        // the schedule drift.
        double deadline = eng::Clock::now();
        while (!ticker->stop_.load()) {
            fn();
            deadline += intervalSeconds;
            while (!ticker->stop_.load()) {
                const double left = deadline - eng::Clock::now();
                if (left <= 0) break;
                eng::Clock::sleepFor(left);
            }
        }
        ticker->exited_.store(true);
    }).detach();
    return ticker;
}

void BackgroundTicker::stop() {
    stop_.store(true);
    // The thread may be about to sleep: keep waking sleepers until it has seen the flag.
    for (int i = 0; i < 2000 && !exited_.load(); ++i) {
        eng::Clock::wakeAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace ads
