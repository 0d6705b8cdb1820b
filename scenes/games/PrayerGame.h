#pragma once
// What the recitation games share: the child listens while the children (or the imam) say a
// prayer whose text is shown on a panel. The recitation is a chain of recordings, each started by
// the previous one after a fixed wait, run as actions of the layer so that stopping the layer's
// actions cancels whatever is still to come. A sound button in the back button's menu starts the
// recitation again from its first part.

#include <functional>

#include "eng/menu/Menu.h"
#include "eng/scene/Node.h"

namespace games::prayer {

// The sound button ("ButtonSound1.png", pressed picture shrinking toward the top right) at the
// right edge, (965 + 2 x offset, 710), hidden until the recitation begins; it joins the menu of
// the back button, so both sit at z-order 1.
eng::MenuItemSprite* addSoundButton(eng::MenuItemSprite* backButton, float offset,
                                    std::function<void()> onPress);

// One part of the recitation: plays `sound` and, `wait` seconds later on the layer, runs `next`.
void recite(eng::Node* layer, const char* sound, float wait, std::function<void()> next);

// The sound button's restart: every effect and every pending action of the layer stop (the next
// part, or a pending close), "sfx/touch" plays, and 0.5 s later `firstPart` runs.
void restartRecitation(eng::Node* layer, std::function<void()> firstPart);

}  // namespace games::prayer
