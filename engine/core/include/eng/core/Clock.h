#pragma once
// The engine's clock: seconds since launch. In a normal run it follows the wall clock; in a
// headless run it is simulated and advanced by the frame loop by a fixed step, so that timers
// of every thread see the same schedule however fast the machine runs the frames.

#include <atomic>

namespace eng {

class Clock {
public:
    // Seconds since launch (or since the last reset).
    static double now();
    // Switches between wall time and simulated time; resets the clock to 0.
    static void useSimulatedTime(bool simulated);
    static bool isSimulated();
    // Simulated mode only: moves time forward and wakes the threads waiting in sleepFor.
    static void advance(double seconds);
    // Blocks the calling thread until `seconds` of clock time have passed, or until wake() is called
    // (returns false then). Safe from any thread.
    static bool sleepFor(double seconds);
    // Blocks the calling thread until the clock reads `deadline` (seconds, as now() counts them):
    // in a normal run a wait until that point of the steady clock, worked out once, so a late
    // wake-up or a slow caller never stretches it. Returns early, false, when wakeAll() is called,
    // when *stop (if given) is set before a wakeAll(), or when the clock's mode changes.
    static bool sleepUntil(double deadline, const std::atomic<bool>* stop = nullptr);
    // Wakes every thread blocked in sleepFor or sleepUntil (used at shutdown).
    static void wakeAll();
    // Makes every sleepUntil look at its stop flag again (after one was set); the others sleep on.
    static void recheckSleepers();
};

}  // namespace eng
