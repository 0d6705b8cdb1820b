/*
 * Makes the back button off screen and hands each caller fresh actions for its entrance; the
 * button stays at the corner until the caller runs backButtonEntrance on it.
 */
#include "scenes/cards/CardKit.h"

#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"

using namespace eng::act;

namespace cards {

eng::Ref<eng::MenuItemSprite> makeBackButton(std::function<void()> onPress) {
    auto button = frame::makeBackButton(std::move(onPress));
    button->setPosition(frame::kBackButtonFromCorner);
    return button;
}

eng::Ref<eng::Sequence> backButtonEntrance(bool eased) {
    // A relative move: it ends at home only when started from kBackButtonFromCorner.
    eng::Ref<eng::ActionInterval> move = moveBy(0.25f, frame::kBackButtonHome - frame::kBackButtonFromCorner);
    if (eased) move = sineInOut(move);
    return seq(delay(0.25f), move);
}

eng::Ref<eng::Sequence> growIn(float after, float seconds) {
    return seq(delay(after), spawn(fadeIn(seconds), backOut(scaleTo(seconds, 1))));
}

}  // namespace cards
