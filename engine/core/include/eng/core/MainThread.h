#pragma once
// The one hand-off to the main thread: any thread may post a function; the main loop runs what is
// queued at the start of each frame (the scene library's action manager drains it in its update).
// Workers (sound decoding, pack and picture decoding, downloads, page loading, the ads' threads)
// hand their results to the main thread through it and nothing else.
//
// The queue is never destroyed, and at exit it is emptied on the main thread once every thread
// that posts has ended (eng/core/Threads.h), so nothing is posted to a queue that is gone and no
// pending work's captures are let go on another thread.

#include <functional>

namespace eng::main_thread {

void post(std::function<void()> fn);
// Runs what is queued now, on the calling thread (the main thread; tests may call it).
void drain();
// Drops what is queued without running it, on the calling thread (the main thread, at exit).
void discard();

}  // namespace eng::main_thread
