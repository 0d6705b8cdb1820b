// Per-frame cost of the action manager with many nodes each running an idle loop.

#include <benchmark/benchmark.h>

#include <vector>

#include "eng/action/Actions.h"
#include "eng/scene/ActionManager.h"

using namespace eng;

static void BM_IdleLoops(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto root = Node::create();
    for (int i = 0; i < count; ++i) {
        auto n = Node::create();
        n->runAction(act::forever(act::seq(act::moveBy(0.5f, {10, 0}), act::scaleTo(0.25f, 1.2f),
                                           act::rotateBy(0.4f, 90), act::delay(0.3f))));
        root->addChild(n);
    }
    auto& manager = ActionManager::instance();
    manager.update(0);  // the actions start in the frame after they were added
    for (auto _ : state) manager.update(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["nodes"] = count;
}
BENCHMARK(BM_IdleLoops)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same loops eased and inside spawns: the deepest nesting scenes use.
static void BM_EasedNestedLoops(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto root = Node::create();
    for (int i = 0; i < count; ++i) {
        auto n = Node::create();
        n->runAction(
            act::forever(act::seq(act::spawn(act::sineOut(act::moveBy(0.5f, {0, 40})), act::fadeIn(0.5f)),
                                  act::elasticOut(act::scaleTo(0.75f, 1), 0.3f),
                                  act::repeat(act::jumpBy(0.5f, {0, 0}, 10, 2), 2), act::call([] {}))));
        root->addChild(n);
    }
    auto& manager = ActionManager::instance();
    manager.update(0);
    for (auto _ : state) manager.update(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EasedNestedLoops)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
