// The order in which the program's threads end, the one-off jobs' owner, the shared worker, and
// sleeping until a deadline of the engine's clock.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "eng/core/Clock.h"
#include "eng/core/JobThreads.h"
#include "eng/core/MainThread.h"
#include "eng/core/Threads.h"
#include "eng/core/Worker.h"

namespace {

using eng::threads::Stage;

TEST(Threads, EndAllGoesStageByStageAndDropsTheMainQueueBeforeTheRecords) {
    // Shared by value with every function registered below, so the log lives as long as any of
    // them is still held.
    auto log = std::make_shared<std::vector<std::string>>();
    // Registered out of order, and one name twice: the stage decides, the second registration wins.
    eng::threads::endInStage(Stage::Records, "t.records", [log] { log->push_back("records"); });
    eng::threads::endInStage(Stage::Network, "t.network", [log] { log->push_back("network"); });
    eng::threads::endInStage(Stage::Game, "t.game", [log] { log->push_back("old game"); });
    // This one posts to the main queue while the end is already under way. The queue is dropped
    // after the network stage and before the records, so the posted work must never reach the log.
    eng::threads::endInStage(Stage::Game, "t.game", [log] {
        log->push_back("game");
        eng::main_thread::post([log] { log->push_back("handed over after the game ended"); });
    });
    eng::threads::endInStage(Stage::Workers, "t.workers", [log] { log->push_back("workers"); });
    eng::threads::endInStage(Stage::Jobs, "t.jobs", [log] { log->push_back("jobs"); });

    eng::threads::endAll();
    EXPECT_EQ(*log, (std::vector<std::string>{"game", "jobs", "workers", "network", "records"}));
    // Runs whatever is still queued; the log staying at five entries is what proves the posted
    // work was dropped.
    eng::main_thread::drain();
    EXPECT_EQ(log->size(), 5u) << "work posted during the end was dropped, not run later";

    const std::string order = eng::threads::order();
    EXPECT_LT(order.find("t.network"), order.find("main queue"));
    EXPECT_LT(order.find("main queue"), order.find("t.records"));
    // Empty functions take over these names, because later tests in this program call endAll
    // again.
    for (const char* name : {"t.records", "t.network", "t.game", "t.workers", "t.jobs"})
        eng::threads::endInStage(Stage::Game, name, {});
}

TEST(JobThreads, EndAllCancelsWhatRunsAndWaitsForIt) {
    eng::JobThreads jobs(Stage::Jobs, "t.jobs under test");
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> finished{false};
    // The first function is the job and the second is how to cancel it. The job loops until the
    // flag is set, so endAll can return only if it calls the cancel function.
    jobs.start(
        [&, cancelled] {
            while (!cancelled->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Without this delay, an endAll that cancelled but did not wait could still find the
            // job finished by luck.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // ends a moment after
            finished = true;
        },
        [cancelled] { cancelled->store(true); });
    // A job may come without a cancel function; endAll must cope with that too.
    jobs.start([] {});
    jobs.endAll();
    EXPECT_TRUE(finished.load()) << "endAll returned before the job's thread ended";
    EXPECT_EQ(jobs.count(), 0u);
}

TEST(JobThreads, FinishedJobsAreJoinedAsNewOnesStart) {
    eng::JobThreads jobs(Stage::Jobs, "t.finished jobs");
    for (int i = 0; i < 50; ++i) jobs.start([] {});
    // Measured in real time, so a count that never falls fails the test after 20 seconds instead
    // of hanging it. No job is started during the wait, so the count has to reach 0 without the
    // help of a further start.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (jobs.count() > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(jobs.count(), 0u);
}

// The parameter chooses simulated time (true) or wall time (false). The setting is shared by the
// whole program, so TearDown goes back to wall time for the tests that follow.
class SleepUntil : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { eng::Clock::useSimulatedTime(GetParam()); }
    void TearDown() override { eng::Clock::useSimulatedTime(false); }
};

TEST_P(SleepUntil, AStopFlagEndsOneSleeperAndLeavesTheOthersAsleep) {
    std::atomic<bool> stopOne{false}, stopOther{false};
    std::atomic<int> ended{0};
    // Both start as true, so a false can only come from sleepUntil, which returns it when a stop
    // flag ended the sleep.
    std::atomic<bool> oneSlept{true}, otherSlept{true};
    std::thread one([&] {
        oneSlept = eng::Clock::sleepUntil(eng::Clock::now() + 600, &stopOne);
        ++ended;
    });
    std::thread other([&] {
        otherSlept = eng::Clock::sleepUntil(eng::Clock::now() + 600, &stopOther);
        ++ended;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The flag must be set before the sleepers are told to look again; the other way round, the
    // sleeper could find it still false and sleep on.
    stopOne = true;
    eng::Clock::recheckSleepers();
    one.join();
    EXPECT_FALSE(oneSlept.load());
    // Gives a sleeper woken by mistake the time to return and be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ended.load(), 1) << "the other sleeper woke too";
    // The second sleeper has to end as well: it uses this test's locals, and destroying a thread
    // that was not joined terminates the program.
    stopOther = true;
    eng::Clock::recheckSleepers();
    other.join();
}

TEST_P(SleepUntil, ADeadlineAlreadyPastReturnsAtOnce) {
    if (GetParam()) eng::Clock::advance(5);
    const auto started = std::chrono::steady_clock::now();
    // True means the deadline was reached. The time taken is measured on steady_clock, because the
    // engine's clock may be simulated here.
    EXPECT_TRUE(eng::Clock::sleepUntil(eng::Clock::now() - 1));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

INSTANTIATE_TEST_SUITE_P(Clock, SleepUntil, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Simulated" : "Wall"; });

}  // namespace

// The shared worker: jobs in order on one thread of its own, ended by its stage.
class WorkerTest : public ::testing::Test {
protected:
    // Stops the thread before the fixture is taken apart, as its jobs and callbacks write to
    // members and to the fixture's flags.
    void TearDown() override {
        worker.stop();
        eng::threads::endInStage(Stage::Workers, "t.worker", {});  // the worker goes with the test
    }
    // Declared before the worker, so they are destroyed after it and its callbacks never write to
    // a dead member.
    std::atomic<bool> interrupted{false};
    std::atomic<std::thread::id> endedOn{};
    eng::Worker worker{{"t.worker", Stage::Workers, [this] { interrupted = true; },
                        [this] { endedOn = std::this_thread::get_id(); }}};
};

TEST_F(WorkerTest, RunsJobsInOrderOnItsOwnThreadAndStartsAgainAfterItsEnd) {
    // The first round ends the worker's thread, so the second passes only if posting starts it
    // again.
    for (int round = 0; round < 2; ++round) {
        // Needs no lock: the jobs run one after another on a single thread, and the test reads the
        // list only after waitIdle.
        std::vector<int> done;
        std::atomic<std::thread::id> ranOn{};
        for (int i = 0; i < 50; ++i)
            worker.post([&done, &ranOn, i] {
                done.push_back(i);
                ranOn = std::this_thread::get_id();
            });
        worker.waitIdle();
        ASSERT_EQ(done.size(), 50u);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(done[size_t(i)], i);
        EXPECT_NE(ranOn.load(), std::this_thread::get_id());
        eng::threads::endAll();  // its stage ends it, as at exit
        EXPECT_EQ(endedOn.load(), ranOn.load()) << "the thread's own end ran on it";
    }
}

TEST_F(WorkerTest, ItsEndInterruptsTheJobUnderWayWaitsForItAndDropsTheRest) {
    std::atomic<bool> started{false}, finished{false}, sawStopping{false};
    std::atomic<int> later{0};
    // This job ends only once the worker's interrupt callback has set the flag, so a stop that
    // merely waited would hang.
    worker.post([&] {
        started = true;
        while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStopping = worker.stopping();
        finished = true;
    });
    // These queue up behind the blocked job. The wait below makes sure that job has begun, so it
    // is the one interrupted and these five are the ones dropped.
    for (int i = 0; i < 5; ++i) worker.post([&] { ++later; });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    worker.stop();
    EXPECT_TRUE(finished.load()) << "the end returned before the job did";
    EXPECT_TRUE(sawStopping.load()) << "the job could not tell that its answer is not wanted";
    EXPECT_EQ(later.load(), 0) << "jobs not begun are dropped";
    EXPECT_FALSE(worker.stopping());
    // The worker takes jobs again after a stop. A count of 1, not 6, shows that the dropped jobs
    // did not come back with the new thread.
    worker.post([&] { ++later; });
    worker.waitIdle();
    EXPECT_EQ(later.load(), 1);
}

TEST_F(WorkerTest, HeldJobsWaitAndOnlyTheLatestReplacementIsKept) {
    std::vector<std::string> done;
    worker.hold(true);
    worker.post([&] { done.push_back("first"); });
    worker.waitIdle();  // returns while held
    EXPECT_TRUE(done.empty());
    // Each replacement throws out what is waiting: the second job removes the first, and the third
    // removes the second, so one job is left when the hold ends.
    worker.replaceQueued([&] { done.push_back("second"); });
    worker.replaceQueued([&] { done.push_back("third"); });
    worker.hold(false);
    worker.waitIdle();
    EXPECT_EQ(done, std::vector<std::string>{"third"});
}
