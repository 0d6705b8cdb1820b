#pragma once
// The engine's clock: seconds since launch. In a normal run it follows the wall clock; in a
// headless run it is simulated and advanced by the frame loop by a fixed step, so that timers
// of every thread see the same schedule however fast the machine runs the frames.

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
    // Wakes every thread blocked in sleepFor (used at shutdown).
    static void wakeAll();
};

}  // namespace eng
