#include "eng/core/MainThread.h"

#include <mutex>
#include <vector>

namespace eng::main_thread {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

// Made on first use and never destroyed: no thread can ever find it gone.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

std::vector<std::function<void()>> take() {
    Queue& q = queue();
    std::vector<std::function<void()>> work;
    std::lock_guard lock(q.mutex);
    work.swap(q.work);
    return work;
}

}  // namespace

void post(std::function<void()> fn) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(fn));
}

void drain() {
    for (auto& fn : take()) fn();
}

void discard() {
    // Posted work may post more as its captures go: until nothing is left.
    for (auto work = take(); !work.empty(); work = take()) work.clear();
}

}  // namespace eng::main_thread
