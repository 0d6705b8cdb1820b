#pragma once
// Every screen by name: for the house ads' targets, the program's harness and the tests.

#include <string>
#include <string_view>
#include <vector>

#include "app/frame/SceneFrame.h"
#include "eng/director/Scene.h"

namespace scenes {

using Factory = SceneFactory;

// The factory of a screen ("SceneBelajar", "SceneBermain05", ...), or null.
Factory factory(std::string_view screenName);
bool exists(std::string_view screenName);
// Every screen of this build, in the table's order.
std::vector<std::string> names();

}  // namespace scenes
