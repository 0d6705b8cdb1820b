#include "eng/scene/ActionManager.h"

#include "eng/core/MainThread.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "eng/scene/Action.h"
#include "eng/scene/Node.h"

namespace eng {

namespace {
struct ActionEntry {
    std::shared_ptr<Action> action;
    uint64_t addedFrame = 0;  // work added during frame N starts in frame N + 1
    bool removed = false;
};

struct TimerEntry {
    std::string key;
    // Shared so that a call in progress keeps its function (and any state a mutable lambda holds)
    // even if the call-back replaces or removes its own timer.
    std::shared_ptr<std::function<void(float)>> fn;
    float interval = 0;
    int repeat = -1;  // < 0 forever; else the number of calls left after the next one
    float delay = 0;
    float elapsed = 0;
    bool inDelay = false;
    uint64_t addedFrame = 0;
    bool removed = false;
};

struct Element {
    std::vector<ActionEntry> actions;
    std::vector<std::shared_ptr<TimerEntry>> timers;
    // The node was destroyed during an update: everything is stopped, the entry goes at the end of
    // the update (so that the update can keep its pointer to it).
    bool gone = false;
};
}  // namespace

struct ActionManager::Impl {
    std::unordered_map<const Node*, Element> elements;
    // Insertion order of targets keeps updates deterministic.
    std::vector<Node*> order;
    uint64_t frame = 1;
    int updating = 0;  // > 0 while update() runs: elements are then only marked gone, never erased

    Element& element(Node* n) {
        auto [it, inserted] = elements.try_emplace(n);
        if (inserted) order.push_back(n);
        it->second.gone = false;  // a new node at a destroyed one's address; the old entries are all stopped
        return it->second;
    }
    Element* find(const Node* n) {
        auto it = elements.find(n);
        return it == elements.end() ? nullptr : &it->second;
    }
    const Element* find(const Node* n) const {
        auto it = elements.find(n);
        return it == elements.end() ? nullptr : &it->second;
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}
ActionManager::~ActionManager() = default;

ActionManager& ActionManager::instance() {
    // Never destroyed: nodes leave the manager as they are destroyed, and at exit some are held by
    // statics that go after it would have (the running scene, a caption's ticking node).
    static ActionManager* manager = new ActionManager;
    return *manager;
}

void ActionManager::addAction(Node* target, std::shared_ptr<Action> action) {
    if (!target || !action) return;
    action->startWithTarget(target);
    impl_->element(target).actions.push_back({std::move(action), impl_->frame});
}

static void stopEntry(ActionEntry& e) {
    if (e.removed) return;
    e.removed = true;
    e.action->stop();
}

void ActionManager::removeAction(Node* target, Action* action) {
    if (auto* el = impl_->find(target))
        for (auto& e : el->actions)
            if (e.action.get() == action) stopEntry(e);
}

void ActionManager::removeActionByTag(Node* target, int tag) {
    if (auto* el = impl_->find(target))
        for (auto& e : el->actions)
            if (!e.removed && e.action->getTag() == tag) {
                stopEntry(e);
                return;
            }
}

void ActionManager::removeAllActions(Node* target) {
    if (auto* el = impl_->find(target))
        for (auto& e : el->actions) stopEntry(e);
}

Action* ActionManager::getActionByTag(const Node* target, int tag) const {
    if (auto* el = impl_->find(target))
        for (auto& e : el->actions)
            if (!e.removed && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::actionCount(const Node* target) const {
    size_t n = 0;
    if (auto* el = impl_->find(target))
        for (auto& e : el->actions)
            if (!e.removed) ++n;
    return n;
}

void ActionManager::schedule(Node* target, std::function<void(float)> fn, std::string_view key,
                             float interval, int repeat, float delay) {
    if (!target || !fn) return;
    auto& el = impl_->element(target);
    for (auto& t : el.timers)
        if (!t->removed && t->key == key) t->removed = true;
    auto t = std::make_shared<TimerEntry>();
    t->key = std::string(key);
    t->fn = std::make_shared<std::function<void(float)>>(std::move(fn));
    t->interval = std::max(0.f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.f, delay);
    t->inDelay = delay > 0;
    t->addedFrame = impl_->frame;
    el.timers.push_back(std::move(t));
}

void ActionManager::unschedule(Node* target, std::string_view key) {
    if (auto* el = impl_->find(target))
        for (auto& t : el->timers)
            if (t->key == key) t->removed = true;
}

void ActionManager::unscheduleAll(Node* target) {
    if (auto* el = impl_->find(target))
        for (auto& t : el->timers) t->removed = true;
}

bool ActionManager::isScheduled(const Node* target, std::string_view key) const {
    if (auto* el = impl_->find(target))
        for (auto& t : el->timers)
            if (!t->removed && t->key == key) return true;
    return false;
}

void ActionManager::removeTarget(Node* target) {
    auto it = impl_->elements.find(target);
    if (it == impl_->elements.end()) return;
    for (auto& e : it->second.actions) {
        // The target is going away: the action must not touch it any more.
        if (!e.removed) {
            e.removed = true;
            e.action->stop();
        }
    }
    for (auto& t : it->second.timers) t->removed = true;
    if (impl_->updating > 0) {
        it->second.gone = true;
        return;
    }
    impl_->elements.erase(it);
    auto& o = impl_->order;
    o.erase(std::remove(o.begin(), o.end(), target), o.end());
}

// One frame of a timer; the timer may be removed by its own call-back.
static void tickTimer(TimerEntry& t, float dt) {
    auto fire = [&](float arg) {
        auto fn = t.fn;  // the call-back may replace or remove this timer
        (*fn)(arg);
        if (t.repeat == 0)
            t.removed = true;
        else if (t.repeat > 0)
            --t.repeat;
    };
    t.elapsed += dt;
    if (t.inDelay) {
        if (t.elapsed + 1e-6f < t.delay) return;
        t.inDelay = false;
        float carry = t.elapsed - t.delay;
        t.elapsed = carry;
        fire(t.delay + carry);
        return;
    }
    if (t.interval <= 0) {
        t.elapsed = 0;
        fire(dt);
        return;
    }
    if (t.elapsed + 1e-6f >= t.interval) {
        float spent = t.elapsed;
        t.elapsed = std::max(0.f, t.elapsed - t.interval);
        fire(spent);
    }
}

void ActionManager::update(float dt) {
    main_thread::drain();
    if (paused_) return;
    const uint64_t frame = ++impl_->frame - 1;  // entries added from now on carry a later frame

    // Snapshot the targets, each held alive for the duration of the update (a call-back may
    // remove a node from the tree and so drop its last owner).
    std::vector<std::pair<Node*, std::shared_ptr<Node>>> targets;
    targets.reserve(impl_->order.size());
    for (Node* n : impl_->order) targets.emplace_back(n, n->weak_from_this().lock());

    // Timers first, then actions. Elements are not erased while this runs, so each node's entry is
    // looked up once; a node destroyed by a call-back is seen as gone.
    ++impl_->updating;
    for (auto& [node, hold] : targets) {
        Element* el = impl_->find(node);
        if (!el || el->gone || node->isPaused()) continue;
        for (size_t i = 0; !el->gone && i < el->timers.size(); ++i) {
            std::shared_ptr<TimerEntry> t = el->timers[i];
            if (t->removed || t->addedFrame > frame) continue;
            tickTimer(*t, dt);
        }
    }

    for (auto& [node, hold] : targets) {
        Element* el = impl_->find(node);
        if (!el || el->gone || node->isPaused()) continue;
        for (size_t i = 0; !el->gone && i < el->actions.size(); ++i) {
            if (el->actions[i].removed || el->actions[i].addedFrame > frame) continue;
            auto action = el->actions[i].action;  // keep alive across the step
            action->step(dt);
            if (el->gone) break;
            if (!el->actions[i].removed && action->isDone()) {
                el->actions[i].removed = true;
                action->stop();
            }
        }
    }
    --impl_->updating;

    // Compact.
    for (auto it = impl_->elements.begin(); it != impl_->elements.end();) {
        auto& el = it->second;
        std::erase_if(el.actions, [](const ActionEntry& e) { return e.removed; });
        std::erase_if(el.timers, [](const std::shared_ptr<TimerEntry>& t) { return t->removed; });
        if (el.actions.empty() && el.timers.empty()) {
            const Node* n = it->first;
            auto& o = impl_->order;
            o.erase(std::remove(o.begin(), o.end(), n), o.end());
            it = impl_->elements.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
