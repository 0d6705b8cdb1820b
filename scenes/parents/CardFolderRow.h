#pragma once
// The parents' page's row for the greeting cards: the folder they are saved in, and a button that
// moves to the next folder offered (card_store::folders()).

#include "eng/director/Scene.h"

namespace eng {
class Label;
class MenuItemSprite;
}  // namespace eng

namespace parents {

class CardFolderRow : public eng::Node {
public:
    // offset: the page's horizontal offset.
    static eng::Ref<CardFolderRow> create(float offset);
    // The entrance, with the page's opening.
    void playOpening();

    eng::MenuItemSprite* button = nullptr;
    eng::Label* folderLabel = nullptr;

private:
    void next();
};

}  // namespace parents
