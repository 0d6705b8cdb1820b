#pragma once
// Who ends the program's threads, and in which order. Every owner of a thread (a worker, a
// one-off job's list, the network loop) says here, when it first starts one, how to end it and in
// which stage. `endAll()` is called on the main thread by the program once its last frame is
// over (runApplication) and by the test programs' environment, before `main` returns: no thread
// is left for static destructors or atexit handlers (libcrypto's cleanup among them) to run under.
//
// The stages run in this order, each one's owners in the order they first registered:
//   Game     the game's own threads (tickers, the host's fetch): they call into the engine;
//   Jobs     one-off engine threads (web page fetches, picture saves, the link opener);
//   Workers  the engine's decoders (texture packs, downloaded pictures, sounds);
//   Network  the network thread, then the network library's global cleanup;
// then the main thread's queue is emptied (what the workers handed over is dropped, here, on the
// main thread), and last
//   Records  the records' writer commits what is queued and ends.
// An owner may start again after endAll (tests run the program several times in one process);
// the next endAll ends it again.

#include <functional>
#include <string>

namespace eng::threads {

enum class Stage { Game, Jobs, Workers, Network, Records };

// Registers (or, under the same name, replaces) how an owner's threads end. Any thread.
void endInStage(Stage stage, const std::string& name, std::function<void()> end);
// Ends every registered owner's threads, stage by stage. Main thread.
void endAll();
// The owners' names in the order endAll ends them (the documentation and tests read it).
std::string order();

}  // namespace eng::threads
