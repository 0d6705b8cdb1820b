/*
 * Finds the factory of a screen by its name and puts the screens for adults behind the host's
 * check. Lookup and listing walk the same tables through one helper, so they agree on which
 * screens there are and in what order. Opening is a separate path: whenAllowed goes by the list of
 * adults-only names, neither looks up the factory nor checks that the screen exists, and leaves
 * the opening itself to the caller's callback.
 */
#include "scenes/SceneTable.h"

#include <utility>

#include "app/host/HostPolicy.h"
#include "catalogue/GameScreens.h"

#include "scenes/cards/SceneEditKartuLebaran.h"
#include "scenes/cards/ScenePilihKartuLebaran.h"
#include "scenes/learning/SceneBelajar.h"
#include "scenes/parents/SceneInfo.h"
#include "scenes/parents/SceneInfoAwal.h"
#include "scenes/parents/SceneKhususOrangTua.h"
#include "scenes/parents/SceneMore.h"
#include "scenes/parents/ScenePromo.h"
#include "scenes/parents/SceneTokoOrvik.h"
#include "scenes/shell/SceneBye.h"
#include "scenes/shell/SceneExit.h"
#include "scenes/shell/SceneIstirahat.h"
#include "scenes/shell/SceneLoading.h"
#include "scenes/shell/SceneMap.h"
#include "scenes/shell/SceneMenu.h"
#include "scenes/shell/SceneResult.h"
#include "scenes/shell/SceneSiapaMain.h"
#include "scenes/shell/SceneSplash.h"

namespace {

// Every screen of the game but the games', reachable by the name its row gives; the games'
// screens follow the lessons, from the catalogue of games.
const std::pair<std::string_view, scenes::Factory> kShellScreens[] = {
    {SceneSplash::kRow.name, &SceneSplash::scene},
    {SceneLoading::kRow.name, &SceneLoading::scene},
    {SceneInfoAwal::kRow.name, &SceneInfoAwal::scene},
    {SceneMenu::kRow.name, &SceneMenu::scene},
    {SceneSiapaMain::kRow.name, &SceneSiapaMain::scene},
    {SceneMap::kRow.name, &SceneMap::scene},
    {SceneResult::kRow.name, &SceneResult::scene},
    {SceneExit::kRow.name, &SceneExit::scene},
    {SceneBye::kRow.name, &SceneBye::scene},
    {SceneBelajar::kRow.name, &SceneBelajar::scene},
    {SceneIstirahat::kRow.name, &SceneIstirahat::scene},
};
const std::pair<std::string_view, scenes::Factory> kOtherScreens[] = {
    {ScenePilihKartuLebaran::kRow.name, &ScenePilihKartuLebaran::scene},
    {SceneEditKartuLebaran::kRow.name, &SceneEditKartuLebaran::scene},
    {SceneKhususOrangTua::kRow.name, &SceneKhususOrangTua::scene},
    {SceneInfo::kRow.name, &SceneInfo::scene},
    {SceneMore::kRow.name, &SceneMore::scene},
    {SceneTokoOrvik::kRow.name, &SceneTokoOrvik::scene},
    {ScenePromo::kRow.name, &ScenePromo::scene},
};

// A new screen for adults needs an entry here as well as its row in a table; with the row alone it
// opens without the check.
constexpr std::string_view kAdultsOnly[] = {
    SceneKhususOrangTua::kRow.name, SceneInfo::kRow.name,  SceneMore::kRow.name,
    SceneTokoOrvik::kRow.name,      ScenePromo::kRow.name, SceneBye::kRow.name,
};

// The callback is generic because the catalogue's entries need not have the same type as the pairs
// here. It cannot end the walk early.
template <class Fn>
void forEachScreen(Fn fn) {
    for (const auto& entry : kShellScreens) fn(entry);
    for (const auto& entry : catalogue::kGameScreenFactories) fn(entry);
    for (const auto& entry : kOtherScreens) fn(entry);
}

}  // namespace

scenes::Factory scenes::factory(std::string_view screenName) {
    scenes::Factory found = nullptr;
    forEachScreen([&](const auto& entry) {
        // The first match wins: should a name occur twice, the shell's row goes before a game's,
        // and a game's before the others.
        if (!found && entry.first == screenName) found = entry.second;
    });
    return found;
}

bool scenes::exists(std::string_view screenName) {
    return factory(screenName) != nullptr;
}

std::vector<std::string> scenes::names() {
    std::vector<std::string> out;
    // Copies each name into a string of its own, so the result does not depend on the tables'
    // views.
    forEachScreen([&](const auto& entry) { out.emplace_back(entry.first); });
    return out;
}

// The match is exact, and an unknown name counts as not for adults, so whenAllowed opens it
// directly.
bool scenes::adultsOnly(std::string_view screenName) {
    for (auto name : kAdultsOnly)
        if (name == screenName) return true;
    return false;
}

void scenes::whenAllowed(std::string_view screenName, std::function<void()> open,
                         std::function<void()> refused) {
    if (!adultsOnly(screenName)) {
        if (open) open();
        return;
    }
    // Worked out now rather than in the callback, since the view's text belongs to the caller and
    // may be gone if the callback runs later.
    const bool quitting = screenName == SceneBye::kRow.name;
    host_policy::withAdult(
        [quitting, open = std::move(open)] {
            // Only the goodbye screen calls letEnd, and does so before open, so it has taken
            // effect on the policy by the time the screen is opened.
            if (quitting) host_policy::letEnd();
            if (open) open();
        },
        std::move(refused));
}
