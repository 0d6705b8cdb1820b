/*
 * Builds the back button and the entrance actions as ready objects, which the calling screen adds
 * and runs itself.
 */
#include "scenes/cards/CardKit.h"

#include "app/res/OrvikRes.h"

using namespace eng::act;

namespace cards {

eng::Ref<eng::MenuItemSprite> makeBackButton(std::function<void()> onPress) {
    auto button = OrvikRes::createButton(
        "ButtonBack.png", [onPress = std::move(onPress)](eng::MenuItem*) { onPress(); }, 8);
    button->setPosition(-40, 810);
    return button;
}

eng::Ref<eng::Sequence> backButtonEntrance(bool eased) {
    eng::Ref<eng::ActionInterval> move = moveBy(0.25f, {100, -100});
    // Easing changes the pace along the way, not the distance or the 0.25 s.
    if (eased) move = sineInOut(move);
    return seq(delay(0.25f), move);
}

eng::Ref<eng::Sequence> growIn(float after, float seconds) {
    return seq(delay(after), spawn(fadeIn(seconds), backOut(scaleTo(seconds, 1))));
}

}  // namespace cards
