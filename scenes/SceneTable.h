#pragma once
// The screens reachable by name, for the buttons and targets whose screen may not be part of this
// build yet. A screen without an entry is not linked in: callers leave its button out and log it.

#include <string>
#include <string_view>
#include <vector>

#include "eng/director/Scene.h"

namespace scenes {

using Factory = eng::Ref<eng::Scene> (*)();

// The factory of a screen ("SceneBelajar", "SceneBermain05", ...), or null.
Factory factory(std::string_view screenName);
bool exists(std::string_view screenName);
// Every screen of this build, in the table's order.
std::vector<std::string> names();

}  // namespace scenes
