/*
 * Builds a toggle with one picture per voice choice, in the order Voices lists them, so the
 * toggle's selected index doubles as the choice index both when a press stores a choice and when
 * the stored setting picks the first picture.
 */
#include "scenes/parents/VoicesSwitch.h"

#include <string>
#include <vector>

#include "app/audio/OrvikAudio.h"
#include "app/audio/Voices.h"
#include "app/res/OrvikRes.h"

namespace parents {

eng::Ref<eng::MenuItemToggle> makeVoicesSwitch() {
    std::vector<eng::Ref<eng::MenuItem>> pictures;
    for (int i = 0; i < Voices::choiceCount(); ++i) {
        const std::string name = "Profiles/ButtonVoices_" + Voices::name(Voices::choice(i)) + ".png";
        pictures.push_back(OrvikRes::createButton(OrvikRes::localized(name.c_str()).c_str()));
    }
    auto toggle = eng::MenuItemToggle::create(
        [](eng::MenuItem* item) {
            // The toggle has stepped to the picture of the next choice already.
            OrvikAudio::playEffect("sfx/touch", false);
            Voices::choose(Voices::choice(
                static_cast<int>(static_cast<eng::MenuItemToggle*>(item)->getSelectedIndex())));
        },
        std::move(pictures));
    // Stepping starts from the stored choice, so the first press moves on from what is in force.
    toggle->setSelectedIndex(static_cast<size_t>(Voices::indexOf(Voices::setting())));
    toggle->setAnchorPoint({0.5f, 0.5f});
    toggle->setName("voicesSwitch");
    return toggle;
}

}  // namespace parents
