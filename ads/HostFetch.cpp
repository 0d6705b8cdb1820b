#include "ads/HostFetch.h"

#include "eng/core/MainThread.h"
#include "eng/core/Threads.h"
#include "eng/core/Worker.h"
#include "eng/net/HttpClient.h"

namespace ads {

namespace {

// A fetch under way when the thread ends is told to give up (the engine's blocking fetch does so
// at once); its answer and any request still waiting are dropped. Never destroyed: its thread
// ends in the game's stage at exit (eng/core/Threads.h).
eng::Worker& worker() {
    static eng::Worker* w = new eng::Worker(
        {"host fetch", eng::threads::Stage::Game, [] { eng::HttpClient::cancelBlockingFetches(); }, {}});
    return *w;
}

}  // namespace

void HostFetch::request(std::function<std::string()> fetch, std::function<void(std::string)> done) {
    worker().replaceQueued([fetch = std::move(fetch), done = std::move(done)]() mutable {
        std::string answer = fetch();
        if (worker().stopping()) return;
        eng::main_thread::post(
            [done = std::move(done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
    });
}

void HostFetch::waitIdle() {
    worker().waitIdle();
}

}  // namespace ads
