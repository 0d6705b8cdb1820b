#pragma once
// Small pieces the parents' corner screens share: entrances that fade in while growing to full
// size, the idle pulse of a button, and pictures that come from their own files.

#include "eng/action/Actions.h"
#include "eng/director/Scene.h"
#include "eng/sprite/Sprite.h"

namespace parents {

enum class Ease { None, BackOut, BounceOut };

// A fade-in together with a scale to 1, both `seconds` long, the scale eased.
eng::Ref<eng::Spawn> fadeInGrowing(float seconds, Ease ease);
// The same after a delay.
eng::Ref<eng::Sequence> fadeInGrowing(float after, float seconds, Ease ease);

// Forever: a scale to `first` in `seconds`, then to `second` in `seconds`, optionally sine in-out.
eng::Ref<eng::RepeatForever> pulse(float first, float second, float seconds, bool eased);

// Starts transparent at 1.3 times its size, ready for fadeInGrowing.
void startLargeAndClear(eng::Node* node);

}  // namespace parents
