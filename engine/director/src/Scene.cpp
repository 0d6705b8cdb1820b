/*
 * Builds scenes and layers at the director's visible size and works out the name a scene reports.
 * The enable functions connect the input dispatcher to a layer: they create a listener whose
 * callbacks forward to the layer's virtual handlers, then register it against that layer.
 */
#include "eng/director/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "eng/director/Director.h"
#include "eng/input/EventDispatcher.h"

namespace eng {

std::string dynamicClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && plain) ? plain : mangled;
    // __cxa_demangle returns a malloc'd buffer that the caller must free; on failure it is null,
    // which free accepts, and the mangled name is kept.
    std::free(plain);
    // Keeps what follows the last "::", so "eng::SceneMenu" becomes "SceneMenu".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

Ref<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    // Records the size the scene is built for; Director::fitFor compares it with the current
    // visible size to decide whether to rescale.
    setContentSize(Director::instance().getVisibleSize());
}

std::string Scene::screenName() const {
    if (!screenName_.empty()) return screenName_;
    const auto& kids = getChildren();
    if (kids.empty()) return "Scene";
    std::string type = kids.front()->typeName();
    // A screen class that does not name itself reports its C++ class name.
    if (type == "Layer" || type == "Node") return dynamicClassName(*kids.front());
    return type;
}

Ref<Layer> Layer::create() {
    auto l = std::make_shared<Layer>();
    // A failed init gives the caller null, and the layer is released here.
    return l->init() ? l : nullptr;
}

Layer::Layer() {
    setContentSize(Director::instance().getVisibleSize());
}

Ref<TouchListener> Layer::enableTouchHandlers(bool swallow) {
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    EventDispatcher::instance().addListener(l, this);
    return l;
}

Ref<KeyboardListener> Layer::enableKeyHandlers() {
    auto l = KeyboardListener::create();
    l->onKeyPressed = [this](int code) { onKeyPressed(code); };
    l->onKeyReleased = [this](int code) { onKeyReleased(code); };
    EventDispatcher::instance().addListener(l, this);
    return l;
}

}  // namespace eng
