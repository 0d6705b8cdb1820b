#include "ads/BackgroundTicker.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "eng/core/Clock.h"

namespace ads {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<BackgroundTicker>> tickers;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::shared_ptr<BackgroundTicker> BackgroundTicker::start(std::function<void()> fn, double intervalSeconds) {
    auto ticker = std::make_shared<BackgroundTicker>();
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        std::erase_if(r.tickers, [](const std::weak_ptr<BackgroundTicker>& w) { return w.expired(); });
        r.tickers.push_back(ticker);
        // A thread still asleep on the clock when the process exits would keep the clock's
        // condition variable from being destroyed: stop every ticker first (this handler runs
        // before the clock's and the registry's statics go away, both being made earlier).
        static std::once_flag once;
        std::call_once(once, [] { std::atexit(&BackgroundTicker::stopAll); });
    }
    std::thread([ticker, fn = std::move(fn), intervalSeconds] {
        // Deadlines are counted from the start, so a slow call or a late wake-up does not make
        // the schedule drift.
        double deadline = eng::Clock::now();
        bool woken = false;
        while (!woken && !ticker->stop_.load()) {
            fn();
            deadline += intervalSeconds;
            while (!ticker->stop_.load()) {
                const double left = deadline - eng::Clock::now();
                if (left <= 0) break;
                if (!eng::Clock::sleepFor(left)) {
                    woken = true;  // the engine is shutting down
                    break;
                }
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

void BackgroundTicker::stopAll() {
    std::vector<std::shared_ptr<BackgroundTicker>> live;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (auto& w : r.tickers)
            if (auto t = w.lock()) live.push_back(std::move(t));
        r.tickers.clear();
    }
    for (auto& t : live) t->stop();
}

}  // namespace ads
