#include "scenes/SceneTable.h"

#include <utility>

#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"
#include "scenes/games/SceneBermain01.h"
#include "scenes/games/SceneBermain02A.h"
#include "scenes/games/SceneBermain02B.h"
#include "scenes/games/SceneBermain03.h"
#include "scenes/games/SceneBermain04.h"
#include "scenes/games/SceneBermain05.h"
#include "scenes/games/SceneBermain06.h"
#include "scenes/games/SceneBermain07.h"
#include "scenes/games/SceneBermain08.h"
#include "scenes/games/SceneBermain09.h"
#include "scenes/games/SceneBermain10.h"
#include "scenes/games/SceneBermain11.h"
#include "scenes/games/SceneBermain12.h"
#include "scenes/games/SceneBermain13.h"
#include "scenes/games/SceneBermain14.h"
#include "scenes/games/SceneBermain15.h"
#include "scenes/games/SceneBermain16.h"
#include "scenes/learning/SceneBelajar.h"
#include "scenes/parents/SceneInfo.h"
#include "scenes/parents/SceneInfoAwal.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "scenes/parents/SceneMore.h"
#include "scenes/parents/ScenePromo.h"
#include "scenes/parents/SceneTokoOrvik.h"
#include "scenes/shell/SceneBye.h"
#include "scenes/shell/SceneExit.h"
#include "scenes/shell/SceneLoading.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/SceneMenu.h"
#include "scenes/shell/SceneResult.h"
#include "scenes/shell/SceneSplash.h"

namespace {

// Every screen of the game, reachable by name. A name that is not here is not part of this build.
const std::pair<std::string_view, scenes::Factory> kFactories[] = {
    {"SceneSplash", &SceneSplash::scene},
    {"SceneLoading", &SceneLoading::scene},
    {"SceneInfoAwal", &SceneInfoAwal::scene},
    {"SceneMenu", &SceneMenu::scene},
    {"SceneMap", &SceneMap::scene},
    {"SceneResult", &SceneResult::scene},
    {"SceneExit", &SceneExit::scene},
    {"SceneBye", &SceneBye::scene},
    {"SceneBelajar", &SceneBelajar::scene},
    {"SceneBermain01", &SceneBermain01::scene},
    {"SceneBermain02A", &SceneBermain02A::scene},
    {"SceneBermain02B", &SceneBermain02B::scene},
    {"SceneBermain03", &SceneBermain03::scene},
    {"SceneBermain04", &SceneBermain04::scene},
    {"SceneBermain05", &SceneBermain05::scene},
    {"SceneBermain06", &SceneBermain06::scene},
    {"SceneBermain07", &SceneBermain07::scene},
    {"SceneBermain08", &SceneBermain08::scene},
    {"SceneBermain09", &SceneBermain09::scene},
    {"SceneBermain10", &SceneBermain10::scene},
    {"SceneBermain11", &SceneBermain11::scene},
    {"SceneBermain12", &SceneBermain12::scene},
    {"SceneBermain13", &SceneBermain13::scene},
    {"SceneBermain14", &SceneBermain14::scene},
    {"SceneBermain15", &SceneBermain15::scene},
    {"SceneBermain16", &SceneBermain16::scene},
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

std::vector<std::string> scenes::names() {
    std::vector<std::string> out;
    for (const auto& entry : kFactories) out.emplace_back(entry.first);
    return out;
}
