#include "eng/core/Threads.h"

#include <mutex>
#include <vector>

#include "eng/core/MainThread.h"

namespace eng::threads {

namespace {

struct Owner {
    Stage stage;
    std::string name;
    std::function<void()> end;
};

struct Registry {
    std::mutex mutex;
    std::vector<Owner> owners;  // in order of first registration
};

// Never destroyed: an owner may register from a static's constructor or after main.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

constexpr Stage kStages[] = {Stage::Game, Stage::Jobs, Stage::Workers, Stage::Network, Stage::Records};

std::vector<Owner> ownersOf(Stage stage) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<Owner> out;
    for (const Owner& o : r.owners)
        if (o.stage == stage) out.push_back(o);
    return out;
}

}  // namespace

void endInStage(Stage stage, const std::string& name, std::function<void()> end) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (Owner& o : r.owners)
        if (o.name == name) {
            o.stage = stage;
            o.end = std::move(end);
            return;
        }
    r.owners.push_back({stage, name, std::move(end)});
}

void endAll() {
    for (Stage stage : kStages) {
        // Every thread that hands work to the main thread has ended: what it left is dropped.
        if (stage == Stage::Records) main_thread::discard();
        // Copied out: an owner's end may register another owner.
        for (const Owner& o : ownersOf(stage))
            if (o.end) o.end();
    }
}

std::string order() {
    std::string out;
    for (Stage stage : kStages) {
        if (stage == Stage::Records) out += out.empty() ? "main queue" : ", main queue";
        for (const Owner& o : ownersOf(stage)) out += (out.empty() ? "" : ", ") + o.name;
    }
    return out;
}

}  // namespace eng::threads
