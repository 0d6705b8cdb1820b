#pragma once
// Every screen by name: for the house ads' targets, the program's harness and the tests.

#include <functional>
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

// The screens a child may open in kiosk mode only after an adult's answer: they lead out of the
// game (pages, the shop, the store, the promotion), hold the parents' switches, or begin quitting.
bool adultsOnly(std::string_view screenName);
// The way to such a screen from any other: `open` at once when the screen is for anyone or kiosk
// mode is off; else after the adult's answer, or `refused` (the child stays where they are). The
// answer that opens the goodbye also lets the game end.
void whenAllowed(std::string_view screenName, std::function<void()> open, std::function<void()> refused = {});

}  // namespace scenes
