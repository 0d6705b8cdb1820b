/*
 * Turns a screen's name into the function that builds that screen. One constant table pairs the
 * name in a screen class's kRow with its static scene function, and the three lookups here read
 * that table, so they cannot disagree about which screens there are. Nothing is built by a lookup:
 * the caller receives a function pointer and calls it when it wants the scene. A new screen
 * becomes reachable by name once it has its header above and a row in the table.
 */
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

// Every screen of the game, reachable by the name its row gives.
const std::pair<std::string_view, scenes::Factory> kFactories[] = {
    {SceneSplash::kRow.name, &SceneSplash::scene},
    {SceneLoading::kRow.name, &SceneLoading::scene},
    {SceneInfoAwal::kRow.name, &SceneInfoAwal::scene},
    {SceneMenu::kRow.name, &SceneMenu::scene},
    {SceneMap::kRow.name, &SceneMap::scene},
    {SceneResult::kRow.name, &SceneResult::scene},
    {SceneExit::kRow.name, &SceneExit::scene},
    {SceneBye::kRow.name, &SceneBye::scene},
    {SceneBelajar::kRow.name, &SceneBelajar::scene},
    {SceneBermain01::kRow.name, &SceneBermain01::scene},
    {SceneBermain02A::kRow.name, &SceneBermain02A::scene},
    {SceneBermain02B::kRow.name, &SceneBermain02B::scene},
    {SceneBermain03::kRow.name, &SceneBermain03::scene},
    {SceneBermain04::kRow.name, &SceneBermain04::scene},
    {SceneBermain05::kRow.name, &SceneBermain05::scene},
    {SceneBermain06::kRow.name, &SceneBermain06::scene},
    {SceneBermain07::kRow.name, &SceneBermain07::scene},
    {SceneBermain08::kRow.name, &SceneBermain08::scene},
    {SceneBermain09::kRow.name, &SceneBermain09::scene},
    {SceneBermain10::kRow.name, &SceneBermain10::scene},
    {SceneBermain11::kRow.name, &SceneBermain11::scene},
    {SceneBermain12::kRow.name, &SceneBermain12::scene},
    {SceneBermain13::kRow.name, &SceneBermain13::scene},
    {SceneBermain14::kRow.name, &SceneBermain14::scene},
    {SceneBermain15::kRow.name, &SceneBermain15::scene},
    {SceneBermain16::kRow.name, &SceneBermain16::scene},
    {ScenePilihKartuLebaran::kRow.name, &ScenePilihKartuLebaran::scene},
    {SceneEditKartuLebaran::kRow.name, &SceneEditKartuLebaran::scene},
    {SceneKhususOrangTua::kRow.name, &SceneKhususOrangTua::scene},
    {SceneInfo::kRow.name, &SceneInfo::scene},
    {SceneMore::kRow.name, &SceneMore::scene},
    {SceneTokoOrvik::kRow.name, &SceneTokoOrvik::scene},
    {ScenePromo::kRow.name, &ScenePromo::scene},
};

}  // namespace

// Walks the table from the top and compares whole names, with upper and lower case distinct.
// "SceneBermain02A" finds its row, while "SceneBermain02" finds none, because that game is listed
// as 02A and 02B. Were a name listed twice, the first row would win.
scenes::Factory scenes::factory(std::string_view screenName) {
    for (const auto& [name, make] : kFactories)
        if (name == screenName) return make;
    // An unknown or empty name ends here, so a caller must test the result before calling it.
    return nullptr;
}

// Asks factory() instead of searching by itself, so a name exists exactly when it can be opened.
bool scenes::exists(std::string_view screenName) {
    return factory(screenName) != nullptr;
}

std::vector<std::string> scenes::names() {
    std::vector<std::string> out;
    // Copies the names into strings of their own, so the caller may keep or change the list
    // without touching the table.
    for (const auto& entry : kFactories) out.emplace_back(entry.first);
    return out;
}
