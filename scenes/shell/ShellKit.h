#pragma once
// Small pieces the navigation screens share: the star counter of the menu, the map and the
// result screen, its idle wobble, sounds as steps of an action sequence, and the scene of a game
// by its number.

#include "app/frame/SceneFrame.h"
#include "eng/action/Actions.h"
#include "eng/director/Scene.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace shell {

// The star count in its panel: two digits at least, at the panel's centre + (30, 0).
eng::Label* addStarCounter(eng::Sprite* panel, int stars);

// The star panel's idle wobble, forever: squash and stretch, settle, rest, and again the other way.
eng::Ref<eng::RepeatForever> starPanelWobble();

// An action step that plays an effect, unless its screen is being left.
eng::Ref<eng::CallFuncN> sound(const char* name);

// The factory of game n's first screen (its first row in the catalogue of games), or null for a
// number the catalogue lacks.
SceneFactory gameFactory(int n);

}  // namespace shell
