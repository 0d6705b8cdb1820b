#include "ads/BackgroundTicker.h"

#include <mutex>
#include <vector>

#include "eng/core/Clock.h"
#include "eng/core/Threads.h"

namespace ads {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<BackgroundTicker>> tickers;
};

// Never destroyed: the tickers end in their stage at exit, not in a static destructor.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

std::shared_ptr<BackgroundTicker> BackgroundTicker::start(std::function<void()> fn, double intervalSeconds) {
    auto ticker = std::make_shared<BackgroundTicker>();
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        std::erase_if(r.tickers, [](const std::weak_ptr<BackgroundTicker>& w) { return w.expired(); });
        r.tickers.push_back(ticker);
    }
    eng::threads::endInStage(eng::threads::Stage::Game, "ad tickers", &BackgroundTicker::stopAll);
    // The thread uses only the ticker, which waits for it in stop().
    BackgroundTicker* self = ticker.get();
    ticker->thread_ =
        std::thread([self, fn = std::move(fn), intervalSeconds] { self->run(fn, intervalSeconds); });
    return ticker;
}

void BackgroundTicker::run(std::function<void()> fn, double intervalSeconds) {
    // Deadlines are counted from the start, so a slow call or a late wake-up does not make the
    // schedule drift; each sleep is until the next deadline, never for a span worked out first.
    double deadline = eng::Clock::now();
    while (!stop_.load()) {
        fn();
        deadline += intervalSeconds;
        while (!stop_.load() && eng::Clock::now() < deadline) {
            const bool asSimulated = eng::Clock::isSimulated();
            if (eng::Clock::sleepUntil(deadline, &stop_)) continue;
            // Woken: the engine is shutting down, or the clock changed its mode (tests).
            if (eng::Clock::isSimulated() == asSimulated) return;
        }
    }
}

void BackgroundTicker::stop() {
    stop_.store(true);
    eng::Clock::recheckSleepers();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

BackgroundTicker::~BackgroundTicker() {
    stop();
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
