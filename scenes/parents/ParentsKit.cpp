/*
 * Builds the actions that bring the parents' screens' nodes in and keep buttons pulsing. The
 * caller runs the returned action itself, and startLargeAndClear sets the pose that fadeInGrowing
 * then undoes.
 */
#include "scenes/parents/ParentsKit.h"

using namespace eng::act;

namespace parents {

eng::Ref<eng::Spawn> fadeInGrowing(float seconds, Ease ease) {
    eng::Ref<eng::ActionInterval> grow = scaleTo(seconds, 1);
    switch (ease) {
        case Ease::None:
            break;
        case Ease::BackOut:
            grow = backOut(grow);
            break;
        case Ease::BounceOut:
            grow = bounceOut(grow);
            break;
    }
    // The ease wraps the scale alone, so an overshoot never reaches the opacity.
    return spawn(fadeIn(seconds), grow);
}

eng::Ref<eng::Sequence> fadeInGrowing(float after, float seconds, Ease ease) {
    return seq(delay(after), fadeInGrowing(seconds, ease));
}

eng::Ref<eng::RepeatForever> pulse(float first, float second, float seconds, bool eased) {
    eng::Ref<eng::ActionInterval> a = scaleTo(seconds, first), b = scaleTo(seconds, second);
    if (eased) {
        a = sineInOut(a);
        b = sineInOut(b);
    }
    // One round lasts twice `seconds`.
    return forever(seq(a, b));
}

void startLargeAndClear(eng::Node* node) {
    node->setScale(1.3f);
    node->setOpacity(0);
}

}  // namespace parents
