/*
 * Shared steps for screens that recite: a sound button that joins the back button's menu hidden,
 * and parts chained by callbacks delayed on the layer, which can be started over.
 */
#include "scenes/games/PrayerGame.h"

#include <utility>

#include "app/audio/OrvikAudio.h"
#include "app/frame/SceneFrame.h"
#include "app/res/OrvikRes.h"
#include "eng/focus/Focus.h"

namespace games::prayer {

eng::MenuItemSprite* addSoundButton(eng::MenuItemSprite* backButton, float offset,
                                    std::function<void()> onPress) {
    auto button = OrvikRes::createButton(
        "ButtonSound1.png", [fn = std::move(onPress)](eng::MenuItem*) { fn(); }, 2, false);
    button->setName("soundButton");
    button->setPosition(965 + 2 * offset, 710);
    button->setVisible(false);
    auto* menu = dynamic_cast<eng::Menu*>(backButton->getParent());
    if (menu) menu->addItem(button);
    // The keys start on the recitation, not on the way out.
    eng::focus::setFirst(button.get());
    return button.get();
}

void recite(eng::Node* layer, const char* sound, float wait, std::function<void()> next) {
    OrvikAudio::playEffect(sound, false);
    frame::afterDelay(layer, wait, std::move(next));
}

void restartRecitation(eng::Node* layer, std::function<void()> firstPart) {
    // Stopping the layer's actions also drops the step recite() left waiting, so the old chain
    // cannot run on beside the new one. The touch sound comes after the stop, which would
    // otherwise silence it.
    OrvikAudio::stopAllEffects();
    layer->stopAllActions();
    OrvikAudio::playEffect("sfx/touch", false);
    frame::afterDelay(layer, 0.5f, std::move(firstPart));
}

}  // namespace games::prayer
