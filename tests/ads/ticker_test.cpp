// The background ticker of the ad services: its schedule in engine time and its end at shutdown.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "ads/BackgroundTicker.h"
#include "eng/core/Clock.h"

namespace {

// Waits for the ticker's thread to have made n calls. The bound is only there to end a broken run:
// a thread checker on a loaded machine can hold a low-priority thread back for seconds.
bool waitFor(const std::atomic<int>& calls, int n) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (calls.load() < n) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TickerTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Clock::useSimulatedTime(true); }
    void TearDown() override {
        if (ticker) ticker->stop();
        eng::Clock::useSimulatedTime(false);
    }
    std::shared_ptr<ads::BackgroundTicker> ticker;
};

}  // namespace

TEST_F(TickerTest, CallsAtOnceThenOncePerIntervalOfEngineTimeWithoutDrift) {
    std::atomic<int> calls{0};
    ticker = ads::BackgroundTicker::start([&] { ++calls; }, 25);
    ASSERT_TRUE(waitFor(calls, 1));
    eng::Clock::advance(24.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), 1);
    eng::Clock::advance(0.5);
    ASSERT_TRUE(waitFor(calls, 2));
    // A late frame carries the clock past two deadlines at once: both calls are made.
    eng::Clock::advance(50);
    ASSERT_TRUE(waitFor(calls, 4));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), 4);
}

TEST_F(TickerTest, EndsWhenTheEngineWakesItsSleepersAtShutdown) {
    std::atomic<int> calls{0};
    ticker = ads::BackgroundTicker::start([&] { ++calls; }, 1);
    ASSERT_TRUE(waitFor(calls, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // asleep on the clock by now
    eng::Clock::wakeAll();
    eng::Clock::advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(TickerTest, AProcessWithATickerAsleepStillExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            eng::Clock::useSimulatedTime(true);
            // Held: exit() ends the process with the ticker's thread still asleep on the clock.
            auto held = ads::BackgroundTicker::start([] {}, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(TickerTest, StoppingOneTickerLeavesAnotherOnItsSchedule) {
    std::atomic<int> calls{0}, otherCalls{0};
    ticker = ads::BackgroundTicker::start([&] { ++calls; }, 1);
    auto other = ads::BackgroundTicker::start([&] { ++otherCalls; }, 1);
    ASSERT_TRUE(waitFor(calls, 1));
    ASSERT_TRUE(waitFor(otherCalls, 1));
    other->stop();  // returns once its thread has ended
    eng::Clock::advance(1);
    ASSERT_TRUE(waitFor(calls, 2)) << "the first ticker ended with the other";
    EXPECT_EQ(otherCalls.load(), 1);
}
