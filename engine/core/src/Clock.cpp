/*
 * Tells the time in one of two modes: seconds of the steady clock since a start point, or a
 * simulated number that advance moves on. One mutex guards the mode, the times and the wake
 * generation, and sleepers of both modes wait on one condition variable. Whatever changes this
 * state does so under the mutex and then notifies, so that sleepers test their deadlines again.
 */
#include "eng/core/Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace eng {

namespace {
using Steady = std::chrono::steady_clock;
// Never destroyed: a thread may still be asleep on them when a process exits without ending it.
std::mutex& gMutex = *new std::mutex;
std::condition_variable& gCv = *new std::condition_variable;
bool gSimulated = false;
double gSimNow = 0;
// Raised by wakeAll. A sleeper compares it with the value it started with, so a wake ends the
// sleeps under way and leaves later ones alone.
uint64_t gWakeGeneration = 0;
Steady::time_point gStart = Steady::now();

double wallNow() {
    return std::chrono::duration<double>(Steady::now() - gStart).count();
}
}  // namespace

double Clock::now() {
    std::lock_guard lock(gMutex);
    return gSimulated ? gSimNow : wallNow();
}

void Clock::useSimulatedTime(bool simulated) {
    {
        std::lock_guard lock(gMutex);
        gSimulated = simulated;
        gSimNow = 0;
        gStart = Steady::now();
    }
    gCv.notify_all();  // sleepers in the other mode work their deadline out again
}

bool Clock::isSimulated() {
    std::lock_guard lock(gMutex);
    return gSimulated;
}

void Clock::advance(double seconds) {
    {
        std::lock_guard lock(gMutex);
        if (!gSimulated) return;
        gSimNow += seconds;
    }
    gCv.notify_all();
}

bool Clock::sleepFor(double seconds) {
    std::unique_lock lock(gMutex);
    uint64_t generation = gWakeGeneration;
    auto woken = [&] { return gWakeGeneration != generation; };
    // With the simulated clock at 2.0 and 0.5 asked for, the sleep lasts until advance brings it
    // to 2.5.
    if (gSimulated) {
        double until = gSimNow + seconds;
        gCv.wait(lock, [&] { return woken() || !gSimulated || gSimNow >= until; });
    } else {
        auto deadline = Steady::now() +
                        std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
        gCv.wait_until(lock, deadline, woken);
    }
    return !woken();
}

bool Clock::sleepUntil(double deadline, const std::atomic<bool>* stop) {
    std::unique_lock lock(gMutex);
    const uint64_t generation = gWakeGeneration;
    const bool simulated = gSimulated;
    // A deadline belongs to one clock, so a change of mode ends the sleep as well. Setting the
    // stop flag wakes nobody by itself: it is seen at the next notify, such as recheckSleepers
    // gives.
    auto interrupted = [&] {
        return gWakeGeneration != generation || (stop && stop->load()) || gSimulated != simulated;
    };
    if (simulated) {
        gCv.wait(lock, [&] { return interrupted() || gSimNow >= deadline; });
    } else {
        const auto until =
            gStart + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(deadline));
        gCv.wait_until(lock, until, interrupted);
    }
    return !interrupted();
}

void Clock::recheckSleepers() {
    { std::lock_guard lock(gMutex); }  // a sleeper between its check and its wait gets the notify
    gCv.notify_all();
}

void Clock::wakeAll() {
    {
        std::lock_guard lock(gMutex);
        ++gWakeGeneration;
    }
    gCv.notify_all();
}

}  // namespace eng
