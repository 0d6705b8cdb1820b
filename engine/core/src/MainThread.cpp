/*
 * Collects functions in one locked vector and runs them in posting order on the thread that calls
 * drain().
 */
#include "eng/core/MainThread.h"

#include <mutex>
#include <vector>

namespace eng::main_thread {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void post(std::function<void()> fn) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(fn));
}

void drain() {
    Queue& q = queue();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(q.mutex);
        // Taking the whole batch out lets the functions run unlocked, so one may call post(); what
        // it adds waits for the next drain().
        work.swap(q.work);
    }
    for (auto& fn : work) fn();
}

void keepAlive() {
    queue();
}

}  // namespace eng::main_thread
