#pragma once
// Scene: the root of what is on screen. Layer: a full-screen node that a screen's class derives
// from; it owns the screen's touch and key handlers as virtual functions.

#include <string>

#include "eng/input/EventListener.h"
#include "eng/input/Touch.h"
#include "eng/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    // An empty scene as large as the visible window.
    static Ref<Scene> create();
    Scene();
    const char* typeName() const override { return "Scene"; }

    // The name the "scene" trace event reports. Without one set, the class name of the first
    // child (the screen's layer) is used, else "Scene".
    void setScreenName(std::string_view name) { screenName_ = name; }
    std::string screenName() const;

private:
    std::string screenName_;
};

class Layer : public Node {
public:
    static Ref<Layer> create();
    Layer();
    const char* typeName() const override { return "Layer"; }

    // Engine-side initialisation a screen class calls first from its own init; false on failure.
    virtual bool init() { return true; }

    // The screen's handlers; called through the listeners that the enable functions attach.
    virtual bool onTouchBegan(Touch*, Event*) { return false; }
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}
    virtual void onKeyPressed(int /*code*/) {}
    virtual void onKeyReleased(int /*code*/) {}

    // Attaches a one-by-one touch listener to this layer whose callbacks are the virtual
    // handlers above. The layer must already be held by a Ref.
    Ref<TouchListener> enableTouchHandlers(bool swallow = true);
    // Attaches a keyboard listener calling onKeyPressed / onKeyReleased.
    Ref<KeyboardListener> enableKeyHandlers();
};

// The demangled class name of a node's dynamic type without namespaces ("SceneMenu").
std::string dynamicClassName(const Node& node);

}  // namespace eng
