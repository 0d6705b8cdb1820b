#pragma once
// The scene graph's node. A parent owns its children (shared ownership through Ref); a child keeps
// a plain pointer to its parent. Destroying a node stops its actions, timers and listeners, so
// nothing pending can call into a destroyed scene.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Math.h"

namespace eng {

template <class T>
using Ref = std::shared_ptr<T>;

class Action;
class RenderContext;
class DumpWriter;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Ref<Node> create();

    // --- tree ---------------------------------------------------------------------------------
    // Adds a child; among equal z-orders, children keep the order they were added in.
    void addChild(Ref<Node> child, int localZOrder = 0);
    void addChild(Ref<Node> child, int localZOrder, int tag);
    void addChild(Ref<Node> child, int localZOrder, std::string_view name);
    // Adds a child and returns it as a plain pointer of its own type (the tree keeps it alive).
    template <class T>
    T* add(Ref<T> child, int localZOrder = 0) {
        T* raw = child.get();
        addChild(std::move(child), localZOrder);
        return raw;
    }
    // cleanup: also stop the child's actions and timers (the default).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    const std::vector<Ref<Node>>& getChildren() const { return children_; }
    // Children in drawing order: by local z-order, then by order of adding.
    const std::vector<Ref<Node>>& getSortedChildren();
    Node* getParent() const { return parent_; }
    Ref<Node> ref() { return shared_from_this(); }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);

    // --- identity ------------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string_view name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserValue(intptr_t v) { userValue_ = v; }
    intptr_t getUserValue() const { return userValue_; }
    // The class name used by the node dump ("Node", "Sprite", "Label", ...).
    virtual const char* typeName() const { return "Node"; }

    // --- geometry ------------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    // Uniform scale; meaningful when x and y agree (returns x).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Maps this node's space (origin at its lower-left corner) into its parent's space.
    const Affine& getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle in the parent's space (the game's hit tests).
    virtual Rect getBoundingBox() const;
    // The content rectangle in world space.
    virtual Rect getWorldBoundingBox() const;

    // --- look ----------------------------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInWorld() const;
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c);
    Color3B getColor() const { return color_; }
    // With cascading on, this node's opacity / colour multiply into its children's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour after the cascading of the ancestors.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- actions -------------------------------------------------------------------------------
    // Starts an action on this node; returns it (owned by the action manager while it runs).
    Action* runAction(Ref<Action> action);
    // Shorthand for the most common sequence: wait, then call.
    Action* after(float seconds, std::function<void()> fn);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    bool isRunningAnyAction() const { return getNumberOfRunningActions() > 0; }

    // --- scheduled functions ------------------------------------------------------------------
    // Calls fn(dt) every `interval` seconds (0: every frame) under `key`; a second schedule
    // with the same key replaces the first. repeat < 0: forever; else runs repeat + 1 times.
    void schedule(std::function<void(float)> fn, std::string_view key, float interval = 0, int repeat = -1,
                  float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, std::string_view key, float delay);
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;

    // Pauses this node's actions, timers and input listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- drawing -------------------------------------------------------------------------------
    // Draws this node and its children (children with z < 0 before the node's own content).
    // Nodes that wrap their subtree (clipping, render targets) override it.
    virtual void visit(RenderContext& ctx);
    // Draws the node's own content; the context carries the node's world transform.
    virtual void draw(RenderContext& ctx);

    // --- dump ----------------------------------------------------------------------------------
    // Adds type-specific fields (frame, text, ...) to the node dump.
    virtual void describe(DumpWriter& w) const;

    // Incremented on every add: stable ordering among equal z-orders.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    // Called when this node or an ancestor changed parent/transform (render caches may care).
    virtual void onTransformChanged() {}

private:
    void attach(Ref<Node> child, int z);
    void detach(Node* child, bool cleanup);
    void markTransformDirty();

    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    std::vector<Ref<Node>> sorted_;
    bool sortDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    int tag_ = -1;
    std::string name_;
    intptr_t userValue_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable Affine toParent_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool paused_ = false;
};

}  // namespace eng
