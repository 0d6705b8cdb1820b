#pragma once
// The main thread's queue: any thread may post a function; the main loop runs what is queued at
// the start of each frame (the scene library's action manager drains it in its update). Workers
// (sound decoding, downloads, page loading) hand their results to the main thread through it.

#include <functional>

namespace eng::main_thread {

void post(std::function<void()> fn);
// Runs what is queued now, on the calling thread (the main thread; tests may call it).
void drain();
// Makes the queue exist now, so that it outlives an object that posts from its destructor's
// threads at exit (construct the queue first, it is destroyed last).
void keepAlive();

}  // namespace eng::main_thread
