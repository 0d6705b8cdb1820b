#pragma once
// What the two card screens share: their back button, which waits above the top-left corner and
// slides in, and their entrances.

#include <functional>

#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"

namespace cards {

// The frame's back button, calling onPress, off screen at its corner entry.
eng::Ref<eng::MenuItemSprite> makeBackButton(std::function<void()> onPress);

// The back button's entrance: after 0.25 s it moves home from its corner in 0.25 s.
eng::Ref<eng::Sequence> backButtonEntrance(bool eased);

// A delay, then a fade-in together with a back-out scale to 1, both `seconds` long.
eng::Ref<eng::Sequence> growIn(float after, float seconds = 0.25f);

}  // namespace cards
