/*
 * Builds a button and a label side by side, both hidden until playOpening brings them in. A press
 * goes through next, which has card_store move to its next folder and then writes the label afresh
 * from the store. The row keeps no copy of the folder, so the text follows whatever card_store
 * holds.
 */
#include "scenes/parents/CardFolderRow.h"

#include <string>

#include "app/audio/OrvikAudio.h"
#include "app/cards/CardStore.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"

using namespace eng::act;

namespace parents {

namespace {

// Along the bottom of the page, clear of the panel and the buttons under it.
constexpr float kRowY = 40, kButtonX = 180, kLabelX = 305;

std::string folderLine() {
    return word("cards.folder_now", card_store::shown(card_store::folder()));
}

}  // namespace

// The button's call-back holds a plain pointer, since a Ref kept there would let the row keep
// itself alive through its own child.
eng::Ref<CardFolderRow> CardFolderRow::create(float offset) {
    auto row = std::make_shared<CardFolderRow>();
    auto button =
        OrvikRes::createButton(OrvikRes::localized("SceneEditKartuLebaran/ButtonFolder.png").c_str(),
                               [r = row.get()](eng::MenuItem*) { r->next(); });
    button->setPosition(kButtonX + offset, kRowY);
    button->setScale(0);
    row->button = button.get();
    auto menu = eng::Menu::createWithItems(button);
    menu->setPosition(0, 0);
    row->addChild(menu, 1);

    auto label = eng::Label::create(folderLine(), "fonts/Curse Casual.ttf", 24);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({91, 58, 34, 255}, 3);
    // Anchored at its left edge, so a longer folder name grows to the right, away from the button.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(kLabelX + offset, kRowY);
    label->setName("cardFolder");
    label->setOpacity(0);
    row->folderLabel = row->add(label);
    return row;
}

// Needs the scale of 0 and opacity of 0 set in create.
void CardFolderRow::playOpening() {
    button->runAction(seq(delay(0.6f), backOut(scaleTo(0.25f, 1))));
    folderLabel->runAction(seq(delay(0.7f), fadeIn(0.3f)));
}

// Like the music switch, it never waits for the opening.
void CardFolderRow::next() {
    OrvikAudio::playEffect("sfx/touch", false);
    card_store::chooseNextFolder();
    folderLabel->setString(folderLine());
}

}  // namespace parents
