/*
 * Keeps one flat list of listeners and, for each new touch, key or text, ranks it afresh by
 * drawing order before running the callbacks. A touch is ranked only once: its claimers are stored
 * under the touch id, and its moves and end go straight to them. The loops run over copies, so
 * callbacks may change the registered list; each loop therefore checks registration and locks the
 * owner again just before calling. Without a live root the ranking is empty and no listener hears.
 */
#include "eng/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "eng/core/Log.h"
#include "eng/scene/Node.h"

namespace eng {

namespace {
// Numbers every visible node of the subtree in drawing order (the order Node::visit draws in).
void numberInDrawingOrder(Node* n, std::unordered_map<const Node*, size_t>& index) {
    // Returning here leaves the whole subtree without numbers, which is how a hidden ancestor
    // silences the listeners below it.
    if (!n->isVisible()) return;
    auto& kids = n->getSortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberInDrawingOrder(kids[i].get(), index);
    // Children with negative z are numbered before their parent, the rest after it: with A at z -1
    // and B at z 0 under P, A gets 0, P gets 1 and B gets 2.
    index.emplace(n, index.size());
    for (; i < kids.size(); ++i) numberInDrawingOrder(kids[i].get(), index);
}
}  // namespace

bool EventDispatcher::insideRoot(const Node* n) const {
    const Node* root = root_.lock().get();
    if (!root) return false;
    for (; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher d;
    return d;
}

void EventDispatcher::addListener(std::shared_ptr<EventListener> listener, Node* owner) {
    if (!listener || !owner) return;
    std::weak_ptr<Node> weak = owner->weak_from_this();
    if (weak.expired()) {
        ENG_LOGE("input: a listener needs a node held by a Ref; ignored");
        return;
    }
    // Adding a registered listener again moves it: the old entry goes, and the new order number
    // puts it behind the others of its node.
    if (listener->registered_) removeListener(listener.get());
    listener->owner_ = std::move(weak);
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener) return;
    // Cleared before the erase, which may release the last reference. A loop already running over
    // a copy sees the flag and skips the listener.
    listener->registered_ = false;
    std::erase_if(listeners_, [&](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_) l->registered_ = false;
    listeners_.clear();
}

size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const auto& l) { return !l->owner_.expired(); }));
}

void EventDispatcher::setRoot(const std::shared_ptr<Node>& root) {
    root_ = root;
}

void EventDispatcher::setEnabled(bool on) {
    // While disabled, touchEnded returns early, so a touch left open here would stay in touches_
    // after the finger lifts.
    if (enabled_ && !on) cancelAllTouches();
    enabled_ = on;
}

void EventDispatcher::purge() {
    std::erase_if(listeners_, [](const auto& l) {
        if (!l->owner_.expired()) return false;
        l->registered_ = false;
        return true;
    });
}

std::vector<std::shared_ptr<EventListener>> EventDispatcher::ranked(EventListener::Type type) {
    purge();
    std::vector<std::shared_ptr<EventListener>> out;
    Ref<Node> root = root_.lock();
    if (!root) return out;
    std::unordered_map<const Node*, size_t> index;
    numberInDrawingOrder(root.get(), index);
    std::vector<std::pair<size_t, std::shared_ptr<EventListener>>> keyed;
    for (auto& l : listeners_) {
        if (l->type() != type || !l->enabled_) continue;
        Ref<Node> owner = l->owner_.lock();
        if (!owner || owner->isPaused()) continue;
        auto it = index.find(owner.get());
        if (it == index.end()) continue;  // outside the running scene, or hidden
        keyed.emplace_back(it->second, l);
    }
    // Highest drawing number first, then lowest order: keys (2, order 5), (0, order 1), (2, order
    // 3) sort to orders 3, 5, 1.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->order_ < b.second->order_;
    });
    out.reserve(keyed.size());
    for (auto& [i, l] : keyed) out.push_back(std::move(l));
    return out;
}

void EventDispatcher::touchBegan(int id, Vec2 p) {
    if (!enabled_) return;
    if (filter_) filter_->touchBegan(id);
    beginTouch(id, p);
}

void EventDispatcher::syntheticTouchBegan(int id, Vec2 p) {
    if (!enabled_) return;
    beginTouch(id, p);
}

void EventDispatcher::beginTouch(int id, Vec2 p) {
    if (touches_.count(id)) finishTouch(id, p, true);  // a lost release: close the old touch first
    ActiveTouch active{Touch(id, p), {}};
    for (auto& l : ranked(EventListener::Type::Touch)) {
        auto tl = std::static_pointer_cast<TouchListener>(l);
        Ref<Node> keepOwner = tl->owner_.lock();  // the owner lives through its own callback
        if (!tl->registered_ || !keepOwner || !tl->onTouchBegan) continue;
        Event ev;
        bool claimed = tl->onTouchBegan(&active.touch, &ev);
        if (claimed) active.claimers.push_back(tl);
        if ((claimed && tl->isSwallowTouches()) || ev.isStopped()) break;
    }
    // Stored only after the callbacks have run, so isTouchActive is still false for a new id
    // inside onTouchBegan. A touch nobody claimed is not kept, and its moves and end find no
    // entry.
    if (!active.claimers.empty()) touches_[id] = std::move(active);
}

void EventDispatcher::touchMoved(int id, Vec2 p) {
    if (!enabled_) return;
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.touch.moveTo(p);
    // Touch and claimers are copied because a callback may end this touch, say through
    // cancelAllTouches, which erases the entry the iterator points to.
    Touch copy = it->second.touch;
    auto claimers = it->second.claimers;
    for (auto& tl : claimers) {
        Ref<Node> keepOwner = tl->owner_.lock();
        if (!tl->registered_ || !keepOwner || !tl->enabled_ || !tl->onTouchMoved) continue;
        if (!insideRoot(keepOwner.get())) continue;
        Event ev;
        tl->onTouchMoved(&copy, &ev);
    }
}

void EventDispatcher::touchEnded(int id, Vec2 p) {
    if (!enabled_) return;
    finishTouch(id, p, false);
}

void EventDispatcher::finishTouch(int id, Vec2 p, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // Taken out of the map before any callback runs, so a callback that cancels all touches cannot
    // end this one twice.
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    active.touch.moveTo(p);
    for (auto& tl : active.claimers) {
        Ref<Node> keepOwner = tl->owner_.lock();
        if (!tl->registered_ || !keepOwner || !tl->enabled_) continue;
        if (!insideRoot(keepOwner.get())) continue;
        auto& fn = cancelled ? tl->onTouchCancelled : tl->onTouchEnded;
        if (!fn) continue;
        Event ev;
        fn(&active.touch, &ev);
    }
}

void EventDispatcher::cancelAllTouches() {
    // The ids are collected first because finishTouch erases from touches_. One that a callback
    // has already finished is simply not found. Passing the touch's own location gives the cancel
    // a zero delta.
    std::vector<std::pair<int, Vec2>> open;
    for (auto& [id, t] : touches_) open.emplace_back(id, t.touch.getLocation());
    for (auto& [id, p] : open) finishTouch(id, p, true);
}

void EventDispatcher::keyPressed(int code) {
    deliverKey(code, true);
}

void EventDispatcher::keyReleased(int code) {
    deliverKey(code, false);
}

void EventDispatcher::deliverKey(int code, bool pressed) {
    if (!enabled_) return;
    auto live = ranked(EventListener::Type::Keyboard);
    // One swallowing listener anywhere in the ranking is enough to bypass the filter, even if a
    // listener in front of it hears the key first.
    const bool typing = std::any_of(live.begin(), live.end(), [](const auto& l) {
        return std::static_pointer_cast<KeyboardListener>(l)->isSwallowKeys();
    });
    if (filter_ && !typing && (pressed ? filter_->keyPressed(code) : filter_->keyReleased(code))) return;
    for (auto& l : live) {
        auto kl = std::static_pointer_cast<KeyboardListener>(l);
        Ref<Node> keepOwner = kl->owner_.lock();
        auto& fn = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (!kl->registered_ || !keepOwner) continue;
        if (fn) fn(code);
        // Stops even when the swallowing listener has no callback for this key event.
        if (kl->isSwallowKeys()) break;
    }
}

void EventDispatcher::textInput(const std::string& text) {
    if (!enabled_ || text.empty()) return;
    for (auto& l : ranked(EventListener::Type::Keyboard)) {
        auto kl = std::static_pointer_cast<KeyboardListener>(l);
        Ref<Node> keepOwner = kl->owner_.lock();
        if (!kl->registered_ || !keepOwner || !kl->onTextInput) continue;
        kl->onTextInput(text);
    }
}

void EventDispatcher::textEditing(const std::string& composition, int cursor) {
    // Unlike textInput, an empty string is passed on, since it tells listeners that the
    // composition is over.
    if (!enabled_) return;
    for (auto& l : ranked(EventListener::Type::Keyboard)) {
        auto kl = std::static_pointer_cast<KeyboardListener>(l);
        Ref<Node> keepOwner = kl->owner_.lock();
        if (!kl->registered_ || !keepOwner || !kl->onTextEditing) continue;
        kl->onTextEditing(composition, cursor);
    }
}

void EventDispatcher::reset() {
    // Open touches are dropped without a cancel callback.
    touches_.clear();
    removeAllListeners();
    root_.reset();
    enabled_ = true;
}

}  // namespace eng
