#pragma once
// What every screen does the same way: its factory, the frame's part of the layer's
// initialisation (screen logged, banner call, input routed to the layer's handlers), the end of
// the opening, and leaving through the fade of its row in the reference table. Screens derive
// from eng::Layer directly and call these helpers, so that their own code reads as their design:
//
//     bool SceneMap::init() {
//         if (!Layer::init()) return false;
//         frame::initLayer(this);
//         ...content...
//         playOpening();
//         return true;
//     }
//     void SceneMap::playOpening() { frozen = true; ...; frame::afterDelay(this, 0.6f, [this] {
//     afterOpening(); }); } void SceneMap::afterClosing() { frame::leave(this, &SceneMenu::scene); }

#include <functional>
#include <string>
#include <string_view>

#include "eng/director/Scene.h"

// The banner call a screen makes when its layer is initialised.
enum class BannerAtInit { None, Hide, InterstitialThenHide };

// A screen's factory: its static scene().
using SceneFactory = eng::Ref<eng::Scene> (*)();

// One row of the per-screen reference.
struct SceneReference {
    const char* screenName;
    BannerAtInit banner;
    bool nativeAd;  // the native text ad is placed in the opening and removed when leaving
    float fade;     // seconds of the fade when leaving; 0: an immediate replacement
};

// The row of a screen, or null for a name the table does not know.
const SceneReference* sceneReference(std::string_view screenName);

namespace frame {

// The factory every screen's scene() is: a new scene holding a new layer of class L, tag 1,
// z-order 0. Null (and a log line) if the layer's initialisation fails.
template <class L>
eng::Ref<eng::Scene> makeScene();

// Logs the screen, makes the banner call of its row, and attaches the swallowing touch listener
// and the key listener that call the layer's handlers. The screen name is the layer's class name.
void initLayer(eng::Layer* layer);
// The same without input listeners (the splash has none).
void initLayerWithoutInput(eng::Layer* layer);

// Runs on the layer a delay followed by fn: the end of an opening, or any "wait, then" step.
void afterDelay(eng::Node* layer, float seconds, std::function<void()> fn);

// The native text ad of the screen's row, if it has one (end of playOpening).
void addNativeAd(eng::Layer* layer);

// afterClosing's common part: stops the layer's actions and every effect, and only then builds
// the next screen with `next` and replaces the running scene with it through the fade of the
// screen's row. Taking the factory rather than a built scene keeps that order: a screen starts its
// music and first voice while it is built, and the leaving screen's stops must come before.
// A null `next` leaves the screen frozen where it is.
void leave(eng::Layer* layer, SceneFactory next);
// The same with an explicit fade.
void leave(eng::Layer* layer, SceneFactory next, float fade);

// The screen name (class name) of a layer.
std::string screenName(const eng::Layer* layer);

void logFactoryFailure(const char* what);

}  // namespace frame

template <class L>
eng::Ref<eng::Scene> frame::makeScene() {
    auto scene = eng::Scene::create();
    auto layer = std::make_shared<L>();
    if (!layer->init()) {
        logFactoryFailure(typeid(L).name());
        return nullptr;
    }
    layer->setTag(1);
    scene->addChild(layer, 0);
    return scene;
}
