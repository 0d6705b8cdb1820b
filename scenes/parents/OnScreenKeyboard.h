#pragma once
// A keyboard drawn on the screen, for typing a child's name on a touch screen: Latin letters (a
// shift for capitals, on by itself at the start of each word), a page of the accented letters
// names carry ("Zoë", "José", "Ñ", "Ç"), a page of Arabic letters, space, backspace and done.
// It only hands over what was pressed; the field it types into decides what to keep.

#include <functional>
#include <string>
#include <vector>

#include "eng/director/Scene.h"

namespace eng {
class Menu;
class MenuItemSprite;
}  // namespace eng

namespace parents {

class OnScreenKeyboard : public eng::Node {
public:
    enum class Page { Latin, Accents, Arabic };
    // centreX: the middle of the keys; top: the top of the first row.
    static eng::Ref<OnScreenKeyboard> create(float centreX, float top);

    std::function<void(const std::string& text)> onText;
    std::function<void()> onBackspace, onDone;

    void showPage(Page page);
    Page page() const { return page_; }
    // Capitals for the next letter; set after a space and when the field is empty.
    void setShift(bool on);
    bool shift() const { return shift_; }

    // Where the key that types this text is (world units), for tests that tap it; false when the
    // page on show has none.
    bool keyCentre(const std::string& text, eng::Vec2& at) const;
    // The named keys: "space", "backspace", "shift", "done", "latin", "accents", "arabic".
    bool keyCentre(const char* name, eng::Vec2& at) const;

private:
    struct Key {
        std::string text;  // typed text ("" for a named key)
        std::string name;  // named keys
        eng::MenuItemSprite* button = nullptr;
    };
    void build();
    void press(const Key& key);
    void relabel();
    // What a letter key types now: its capital while shift is on.
    std::string typed(const std::string& text) const;
    bool centreOf(const std::string& text, const std::string& name, eng::Vec2& at) const;
    float centreX_ = 0, top_ = 0;
    Page page_ = Page::Latin;
    bool shift_ = true;
    eng::Menu* menu_ = nullptr;
    std::vector<Key> keys_;
};

}  // namespace parents
