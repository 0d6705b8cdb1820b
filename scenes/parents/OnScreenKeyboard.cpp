/*
 * Draws a keyboard from rows of letters and turns taps into text or call-backs. build lays out the
 * current page as menu buttons and keeps a matching list in keys_; a tap goes through press, which
 * hands text to onText, calls onBackspace or onDone, or changes shift or page. Letters stay small
 * in keys_ and typed makes them capitals when they are shown or sent, so a shift change needs new
 * captions but no new keys. A page change builds the keys again, and Key references or button
 * pointers from before must not be used after it.
 */
#include "scenes/parents/OnScreenKeyboard.h"

#include <cstring>

#include "app/audio/OrvikAudio.h"
#include "app/res/OrvikRes.h"
#include "eng/action/Actions.h"
#include "eng/menu/Menu.h"
#include "eng/ui/Label.h"

namespace parents {

namespace {

constexpr float kPitch = 78, kRowPitch = 74, kWidePitch = 118, kSpaceWidth = 312;
constexpr const char* kFont = "fonts/Hobo Std.ttf";
constexpr eng::Color4B kInk{58, 36, 24, 255};

// The characters of UTF-8 text, one string each.
std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length in bytes: "é" begins with 0xC3, so it is taken as one
        // string of two bytes, while "q" takes one. If the text ends inside a character, substr
        // gives the shorter rest and the loop still ends.
        const size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// A page's letter rows, small letters and capitals in the same places. Arabic has no capitals;
// its rows run from the right, as an Arabic reader looks for alif.
struct Row {
    // Both strings need the same number of characters, since typed finds a capital by the place of
    // its small letter.
    const char* small;
    const char* capital;
};
const std::vector<Row>& rowsOf(OnScreenKeyboard::Page page) {
    static const std::vector<Row> latin = {
        {"qwertyuiop", "QWERTYUIOP"}, {"asdfghjkl", "ASDFGHJKL"}, {"zxcvbnm", "ZXCVBNM"}};
    static const std::vector<Row> accents = {
        {"àáâäãåæçèé", "ÀÁÂÄÃÅÆÇÈÉ"}, {"êëìíîïñòóý", "ÊËÌÍÎÏÑÒÓÝ"}, {"ôöõøùúûü", "ÔÖÕØÙÚÛÜ"}};
    // Stored from the leftmost key on: alif is the last character of the first string and lands at
    // the right end, though an editor that lays out right-to-left text shows the string the other
    // way round.
    static const std::vector<Row> arabic = {
        {"زرذدخحجثتبا", "زرذدخحجثتبا"}, {"قفغعظطضصشس", "قفغعظطضصشس"}, {"ءىةيوهنملك", "ءىةيوهنملك"}};
    return page == OnScreenKeyboard::Page::Latin     ? latin
           : page == OnScreenKeyboard::Page::Accents ? accents
                                                     : arabic;
}

}  // namespace

eng::Ref<OnScreenKeyboard> OnScreenKeyboard::create(float centreX, float top) {
    auto k = std::make_shared<OnScreenKeyboard>();
    k->setName("keyboard");
    k->centreX_ = centreX;
    k->top_ = top;
    // The rows are placed from centreX_ and top_, so both are set before this.
    k->build();
    return k;
}

void OnScreenKeyboard::showPage(Page page) {
    page_ = page;
    build();
}

void OnScreenKeyboard::setShift(bool on) {
    if (on == shift_) return;
    shift_ = on;
    relabel();
}

void OnScreenKeyboard::build() {
    if (menu_) menu_->removeFromParent();
    keys_.clear();
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // Set before the first addKey, which puts its button into menu_.
    menu_ = add(menu);
    const auto& rows = rowsOf(page_);
    const bool cased = page_ != Page::Arabic;
    auto addKey = [&](const char* picture, std::string text, std::string name, float x, float y) {
        // The call-back keeps the key's index, not its address: keys_ moves its elements as it
        // grows. The index is read before the push_back below, so it is the new key's own.
        auto button = OrvikRes::createButton(picture, [this, i = keys_.size()](eng::MenuItem*) {
            if (i < keys_.size()) press(keys_[i]);
        });
        button->setPosition(x, y);
        button->setName(name.empty() ? "key:" + text : "key:" + name);
        keys_.push_back({std::move(text), std::move(name), button.get()});
        menu_->addItem(button);
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto small = characters(rows[r].small);
        const float y = top_ - kRowPitch * float(r);
        // The last row has shift (Latin pages) and backspace beside its letters.
        const bool last = r + 1 == rows.size();
        // The Latin last row is 7 letters * 78 + 2 wide keys * 118 = 782, so it starts 391 left of
        // the centre. x is the left edge of the next key, and a key is placed half its width
        // further on.
        const float width = float(small.size()) * kPitch + (last ? (cased ? 2 : 1) * kWidePitch : 0);
        float x = centreX_ - width / 2;
        if (last && cased) addKey("Children/KeyShift.png", "", "shift", x + kWidePitch / 2, y);
        if (last && cased) x += kWidePitch;
        for (const auto& c : small) {
            addKey("Children/Key.png", c, "", x + kPitch / 2, y);
            x += kPitch;
        }
        if (last) addKey("Children/KeyBackspace.png", "", "backspace", x + kWidePitch / 2, y);
    }
    // The bottom row: the other pages, space, the marks names use, done.
    const float y = top_ - kRowPitch * float(rows.size());
    // The four wide keys are the two other pages, the mark and done: 4 * 118 + 312 + 6 = 790 on
    // each page.
    const float width = 4 * kWidePitch + kSpaceWidth + 6;
    float x = centreX_ - width / 2;
    for (Page other : {Page::Latin, Page::Accents, Page::Arabic}) {
        if (other == page_) continue;
        // In the order of Page, whose value is the index; press and relabel compare against the
        // same names.
        static constexpr const char* kNames[] = {"latin", "accents", "arabic"};
        addKey("Children/KeyWide.png", "", kNames[int(other)], x + kWidePitch / 2, y);
        x += kWidePitch;
    }
    addKey("Children/KeySpace.png", " ", "space", x + kSpaceWidth / 2 + 3, y);
    x += kSpaceWidth + 6;
    addKey("Children/KeyWide.png", page_ == Page::Arabic ? "أ" : "-", "", x + kWidePitch / 2, y);
    x += kWidePitch;
    addKey("Children/KeyWide.png", "", "done", x + kWidePitch / 2, y);
    relabel();
}

std::string OnScreenKeyboard::typed(const std::string& text) const {
    if (!shift_ || page_ == Page::Arabic) return text;
    // Looks the small letter up in its row and takes the capital at the same place: "w" is at 1 in
    // the first Latin row and gives "W". Space, "-" and the empty text of named keys are in no row
    // and come back as they are.
    for (const auto& row : rowsOf(page_)) {
        const auto small = characters(row.small), capital = characters(row.capital);
        for (size_t i = 0; i < small.size(); ++i)
            if (small[i] == text) return capital[i];
    }
    return text;
}

void OnScreenKeyboard::relabel() {
    for (auto& key : keys_) {
        std::string shown = typed(key.text);
        if (key.name == "latin") shown = "abc";
        if (key.name == "accents") shown = "àéñ";
        if (key.name == "arabic") shown = "أ ب";
        if (key.name == "done") shown = "OK";
        if (key.name == "shift")
            key.button->setNormalImage(
                OrvikRes::createSprite(shift_ ? "Children/KeyShiftOn.png" : "Children/KeyShift.png"));
        // These three carry their meaning in the picture and get no caption.
        if (key.name == "space" || key.name == "shift" || key.name == "backspace") continue;
        // The previous caption is found by its name and taken off first, or the new one would be
        // drawn over it.
        eng::Node* old = key.button->getChildByName("cap");
        if (old) old->removeFromParent();
        // size counts bytes, not letters: "abc" has 3 and is drawn large, while "àéñ" has 6 and
        // gets the smaller size.
        auto label = eng::Label::create(shown, kFont, shown.size() > 4 ? 24.f : 32.f);
        label->setTextColor(kInk);
        label->setName("cap");
        const eng::Size size = key.button->getContentSize();
        label->setPosition(size.width / 2, size.height / 2 + 2);
        key.button->addChild(label, 5);
    }
}

void OnScreenKeyboard::press(const Key& key) {
    OrvikAudio::playEffect("sfx/touch", false);
    if (key.name == "backspace") {
        if (onBackspace) onBackspace();
    } else if (key.name == "done") {
        if (onDone) onDone();
    } else if (key.name == "shift") {
        setShift(!shift_);
    } else if (key.name == "latin" || key.name == "accents" || key.name == "arabic") {
        // Called from the key's own button: the page is made again once the call-back is over.
        const Page next = key.name == "latin"     ? Page::Latin
                          : key.name == "accents" ? Page::Accents
                                                  : Page::Arabic;
        // key is a reference into keys_, which showPage empties, so the page wanted is copied into
        // the call-back.
        runAction(eng::act::seq(eng::act::delay(0), eng::act::call([this, next] { showPage(next); })));
    } else if (onText) {
        // The capital is chosen before onText runs, so a handler that changes shift affects the
        // next press and not this one. Shift is not turned off here after a letter.
        onText(typed(key.text));
    }
}

bool OnScreenKeyboard::centreOf(const std::string& text, const std::string& name, eng::Vec2& at) const {
    for (const auto& key : keys_) {
        // Both must match, and letters are compared as kept, in small form, whatever shift shows.
        // at is left alone when no key fits.
        if (key.text != text || key.name != name) continue;
        const eng::Size size = key.button->getContentSize();
        at = key.button->convertToWorldSpace({size.width / 2, size.height / 2});
        return true;
    }
    return false;
}

bool OnScreenKeyboard::keyCentre(const std::string& text, eng::Vec2& at) const {
    return centreOf(text, "", at);
}

bool OnScreenKeyboard::keyCentre(const char* name, eng::Vec2& at) const {
    // Space is the one named key that also has text. A plain literal such as "a" picks this
    // overload, so a letter has to be passed as a std::string.
    return centreOf(std::string(name) == "space" ? " " : "", name, at);
}

}  // namespace parents
