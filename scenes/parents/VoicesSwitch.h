#pragma once
// The parents' switch of the prompts' language (app/audio/Voices.h): each press steps to the next
// choice, stores it and shows it. Like the music switch it never waits for the page's opening.

#include "eng/menu/Menu.h"

namespace parents {

eng::Ref<eng::MenuItemToggle> makeVoicesSwitch();

}  // namespace parents
