#pragma once
// What the two card screens share: their back button, which waits above the top-left corner and
// slides in, and their entrances.

#include <functional>

#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"

namespace cards {

// "ButtonBack.png" (position code 8) at (-40, 810), off screen, calling onPress.
eng::Ref<eng::MenuItemSprite> makeBackButton(std::function<void()> onPress);

// The back button's entrance: after 0.25 s it moves by (100, -100) in 0.25 s, ending at (60, 710).
eng::Ref<eng::Sequence> backButtonEntrance(bool eased);

// A delay, then a fade-in together with a back-out scale to 1, both `seconds` long.
eng::Ref<eng::Sequence> growIn(float after, float seconds = 0.25f);

}  // namespace cards
