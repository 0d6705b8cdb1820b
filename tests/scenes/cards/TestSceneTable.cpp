// The scene table for the tests of the cards and the parents' corner: their own screens, and a
// stand-in for every other one, an empty layer under the screen's name, so that leaving for the
// main menu shows in the trace as the real table's would.

#include <string>
#include <utility>

#include "scenes/SceneTable.h"
#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"
#include "scenes/parents/SceneInfo.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "scenes/parents/SceneMore.h"
#include "scenes/parents/ScenePromo.h"
#include "scenes/parents/SceneTokoOrvik.h"

namespace {

eng::Ref<eng::Scene> standInMenu() {
    auto scene = eng::Scene::create();
    scene->setScreenName("SceneMenu");
    scene->addChild(eng::Layer::create(), 0, 1);
    return scene;
}

const std::pair<std::string_view, scenes::Factory> kFactories[] = {
    {"SceneMenu", &standInMenu},
    {"ScenePilihKartuLebaran", &ScenePilihKartuLebaran::scene},
    {"SceneEditKartuLebaran", &SceneEditKartuLebaran::scene},
    {"SceneKhususOrangTua", &SceneKhususOrangTua::scene},
    {"SceneInfo", &SceneInfo::scene},
    {"SceneMore", &SceneMore::scene},
    {"SceneTokoOrvik", &SceneTokoOrvik::scene},
    {"ScenePromo", &ScenePromo::scene},
};

}  // namespace

scenes::Factory scenes::factory(std::string_view screenName) {
    for (const auto& [name, make] : kFactories)
        if (name == screenName) return make;
    return nullptr;
}

bool scenes::exists(std::string_view screenName) {
    return factory(screenName) != nullptr;
}
