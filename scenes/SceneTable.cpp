#include "scenes/SceneTable.h"

#include <utility>

#include "scenes/shell/SceneLoading.h"
#include "scenes/shell/SceneSplash.h"

namespace {

// Every screen built so far. A screen that is not here is not part of this build.
const std::pair<std::string_view, scenes::Factory> kFactories[] = {
    {"SceneSplash", &SceneSplash::scene},
    {"SceneLoading", &SceneLoading::scene},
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
