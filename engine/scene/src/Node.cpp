/*
 * Builds a tree of nodes and turns each node's position, scale, rotation and anchor into a matrix.
 * Links go both ways: the parent owns the child through a Ref and the child points back plainly,
 * so both sides change together in attach, detach, removeAllChildren and the destructor. Setters
 * only store values and mark the local matrix or the parent's drawing order stale; the getters and
 * visit rebuild these when asked. Actions and timers are kept in the shared ActionManager under
 * the node's address, which is why the destructor must sign off there.
 */
#include "eng/scene/Node.h"

#include <algorithm>
#include <atomic>

#include "eng/scene/Action.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/RenderContext.h"

namespace eng {

namespace {
std::atomic<uint64_t> gArrival{0};

// A delay followed by a call: the one composite the node itself needs (the action module has
// the general ones).
class AfterAction final : public Action {
public:
    AfterAction(float seconds, std::function<void()> fn) : seconds_(seconds), fn_(std::move(fn)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        elapsed_ = 0;
        done_ = false;
    }
    void step(float dt) override {
        if (done_) return;
        elapsed_ += dt;
        // The tolerance absorbs rounding. Three steps of 0.1f sum to 0.3000000045, just under 0.3f
        // (0.3000000119), and would otherwise need a fourth step.
        if (elapsed_ + 1e-6 >= seconds_) {
            done_ = true;
            if (fn_) fn_();
        }
    }
    bool isDone() const override { return done_; }
    std::shared_ptr<Action> clone() const override { return std::make_shared<AfterAction>(seconds_, fn_); }

private:
    float seconds_;
    double elapsed_ = 0;  // summed in double: frames of 1/60 s add up to long waits exactly
    bool done_ = false;
    std::function<void()> fn_;
};
}  // namespace

Node::Node() = default;

Node::~Node() {
    // The manager's entries hold this node's bare address, so they must be stopped before the
    // members go. Children held elsewhere may live on, hence the cleared parent pointers.
    ActionManager::instance().removeTarget(this);
    for (auto& c : children_) c->parent_ = nullptr;
}

Ref<Node> Node::create() {
    return std::make_shared<Node>();
}

// --- tree ------------------------------------------------------------------------------------

void Node::attach(Ref<Node> child, int z) {
    if (!child || child.get() == this) return;
    // Moving a child between parents keeps its actions and timers running. Re-adding it to the
    // same parent also passes here, so it never appears twice and becomes the newest among equals.
    if (child->parent_) child->parent_->detach(child.get(), false);
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++gArrival;
    child->markTransformDirty();
    children_.push_back(std::move(child));
    sortDirty_ = true;
}

void Node::addChild(Ref<Node> child, int localZOrder) {
    attach(std::move(child), localZOrder);
}

void Node::addChild(Ref<Node> child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    attach(std::move(child), localZOrder);
}

void Node::addChild(Ref<Node> child, int localZOrder, std::string_view name) {
    if (child) child->setName(name);
    attach(std::move(child), localZOrder);
}

void Node::detach(Node* child, bool cleanup) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    Ref<Node> keep = *it;  // the child may be destroyed only after we are done with it
    children_.erase(it);
    // The drawing-order copy must not keep a removed child alive until the next draw.
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), keep), sorted_.end());
    sortDirty_ = true;
    keep->parent_ = nullptr;
    // Cleanup reaches only the removed node; its descendants keep their own actions and timers for
    // as long as something owns them.
    if (cleanup) {
        keep->stopAllActions();
        keep->unscheduleAllCallbacks();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    detach(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last reference, in which case this node is destroyed before detach
    // returns. No member may be used after the call.
    if (parent_) parent_->detach(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Children move to a local list first, so this node is already empty when stopped actions or
    // child destructors run. sorted_ holds references too and must be cleared for the children to
    // be released.
    auto old = std::move(children_);
    children_.clear();
    sorted_.clear();
    sortDirty_ = true;
    for (auto& c : old) {
        c->parent_ = nullptr;
        if (cleanup) {
            c->stopAllActions();
            c->unscheduleAllCallbacks();
        }
    }
}

// Searches direct children in adding order and returns the first match. Tags start at -1, so
// looking for -1 finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// The reference stays bound to sorted_: a removal shows in it at once, while additions and z
// changes appear after the next call. Children added as A (z 0), B (z -1), C (z 0) come out as B,
// A, C.
const std::vector<Ref<Node>>& Node::getSortedChildren() {
    if (sortDirty_) {
        sorted_ = children_;
        std::stable_sort(sorted_.begin(), sorted_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
            if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
            return a->orderOfArrival_ < b->orderOfArrival_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // The arrival number is kept, so a node that changes z and returns takes its old place among
    // its equals.
    if (parent_) parent_->sortDirty_ = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->parent_ == this) child->setLocalZOrder(localZOrder);
}

// --- geometry --------------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Only the local matrix is cached. World transforms are multiplied afresh on each request, so
    // descendants need no marking.
    transformDirty_ = true;
    onTransformChanged();
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

const Affine& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // translate(position) * rotate(-rotation) * scale * translate(-anchor in points)
        float rad = -degToRad(rotation_);
        float cs = std::cos(rad), sn = std::sin(rad);
        Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
        Affine t;
        t.a = cs * scaleX_;
        t.b = sn * scaleX_;
        t.c = -sn * scaleY_;
        t.d = cs * scaleY_;
        // The offset makes the anchor land on the position. With position (100, 50), size 40x20,
        // anchor (0.5, 0.5), scale 2 and no rotation, ap is (20, 10) and the offset is (60, 30);
        // the anchor then maps to 2 * 20 + 60 = 100 and 2 * 10 + 30 = 50.
        t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
        t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
        toParent_ = t;
        transformDirty_ = false;
    }
    return toParent_;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each parent multiplies from the left, so a point passes through the node's own matrix first
    // and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const {
    // An inverse exists only while no scale between this node and the root is zero.
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- look ------------------------------------------------------------------------------------

bool Node::isVisibleInWorld() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
}

void Node::setColor(Color3B c) {
    color_ = c;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    // The walk ends at the first ancestor that does not cascade, even if one above it does. Own
    // opacity 200 under a cascading parent of 128 gives 200 * 128 / 255 = 100; under a
    // non-cascading parent it stays 200.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// --- actions and timers ----------------------------------------------------------------------

Action* Node::runAction(Ref<Action> action) {
    // Taken before the move empties the Ref. The pointer is good only while the manager holds the
    // action, which it drops at the end of an update once the action is done or stopped.
    Action* raw = action.get();
    if (action) ActionManager::instance().addAction(this, std::move(action));
    return raw;
}

Action* Node::after(float seconds, std::function<void()> fn) {
    return runAction(std::make_shared<AfterAction>(seconds, std::move(fn)));
}

void Node::stopAllActions() {
    ActionManager::instance().removeAllActions(this);
}
void Node::stopAction(Action* action) {
    ActionManager::instance().removeAction(this, action);
}
void Node::stopActionByTag(int tag) {
    ActionManager::instance().removeActionByTag(this, tag);
}
Action* Node::getActionByTag(int tag) const {
    return ActionManager::instance().getActionByTag(this, tag);
}
size_t Node::getNumberOfRunningActions() const {
    return ActionManager::instance().actionCount(this);
}

void Node::schedule(std::function<void(float)> fn, std::string_view key, float interval, int repeat,
                    float delay) {
    // An empty fn is ignored and leaves a timer under the same key running. With interval 1,
    // repeat 2 and delay 0.5, the calls come at about 0.5, 1.5 and 2.5 seconds; without a delay
    // the first comes after one interval.
    ActionManager::instance().schedule(this, std::move(fn), key, interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> fn, std::string_view key, float delay) {
    // Repeat 0 removes the timer after its first call, so isScheduled still answers true inside
    // that call.
    ActionManager::instance().schedule(this, std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
    ActionManager::instance().unschedule(this, key);
}
void Node::unscheduleAllCallbacks() {
    ActionManager::instance().unscheduleAll(this);
}
bool Node::isScheduled(std::string_view key) const {
    return ActionManager::instance().isScheduled(this, key);
}

void Node::pause() {
    // The manager reads this flag before a node's timers and again before its actions. A timer
    // that pauses its own node therefore stops the actions in that same frame, but not the node's
    // remaining timers.
    paused_ = true;
}
void Node::resume() {
    paused_ = false;
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(RenderContext& ctx) {
    if (!visible_) return;
    const Affine parentTransform = ctx.transform;
    const uint8_t parentOpacity = ctx.inheritedOpacity;
    const Color3B parentColor = ctx.inheritedColor;

    ctx.transform = parentTransform * getNodeToParentTransform();
    ctx.opacity = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    ctx.color = {static_cast<uint8_t>(unsigned(color_.r) * parentColor.r / 255),
                 static_cast<uint8_t>(unsigned(color_.g) * parentColor.g / 255),
                 static_cast<uint8_t>(unsigned(color_.b) * parentColor.b / 255)};
    const Affine own = ctx.transform;
    const uint8_t ownOpacity = ctx.opacity;
    const Color3B ownColor = ctx.color;

    // Children below z 0 first, then this node, then the rest.
    auto& kids = getSortedChildren();
    size_t i = 0;
    // Run before each child, because draw and the previous child share this context. ownOpacity
    // already includes what this node inherited, so cascading chains downwards; 255 and white cut
    // the chain.
    auto prepareChild = [&] {
        ctx.transform = own;
        ctx.inheritedOpacity = cascadeOpacity_ ? ownOpacity : 255;
        ctx.inheritedColor = cascadeColor_ ? ownColor : Color3B::white();
    };
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) {
        prepareChild();
        kids[i]->visit(ctx);
    }
    // Children drawn so far left their own opacity and colour in the context, so this node's
    // values go back before its draw.
    ctx.transform = own;
    ctx.opacity = ownOpacity;
    ctx.color = ownColor;
    draw(ctx);
    for (; i < kids.size(); ++i) {
        prepareChild();
        kids[i]->visit(ctx);
    }
    // The caller gets back its transform and inherited values, but not opacity and color, which
    // each visit sets for itself.
    ctx.transform = parentTransform;
    ctx.inheritedOpacity = parentOpacity;
    ctx.inheritedColor = parentColor;
}

void Node::draw(RenderContext&) {}

void Node::describe(DumpWriter&) const {}

}  // namespace eng
