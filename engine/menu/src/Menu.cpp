/*
 * Implements buttons and the menu that drives them by touch. The menu's listener passes each touch
 * to Menu, which looks for the item under the finger and keeps it in current_ until the touch is
 * over. The item's selected flag carries the state between calls: moves set and clear it, and the
 * end reads it to decide whether to activate. Sprite items turn the flags into a visible picture,
 * and toggles forward them to their sub-items.
 */
#include "eng/menu/Menu.h"

#include <algorithm>

#include "eng/input/EventDispatcher.h"
#include "eng/scene/DumpWriter.h"

namespace eng {

// --- MenuItem --------------------------------------------------------------------------------

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Holds the item, and with it callback_, until the call returns.
    Ref<Node> keep = weak_from_this().lock();  // the call-back may remove the item
    callback_(this);
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    // Clearing the flag also calls off a touch in progress: Menu::touchEnded() activates only an
    // item that is still selected.
    if (!on) selected_ = false;
}

bool MenuItem::hitTest(Vec2 worldPoint) const {
    // The test is made in the item's own space, so the rectangle starts at 0,0 whatever the anchor
    // point or the parent's transform.
    Vec2 local = convertToNodeSpace(worldPoint);
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

void MenuItem::describe(DumpWriter& w) const {
    w.field("enabled", enabled_);
    w.field("selected", selected_);
}

// --- MenuItemSprite --------------------------------------------------------------------------

MenuItemSprite::MenuItemSprite() = default;

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selectedImage, Ref<Node> disabled,
                                           Callback cb) {
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selectedImage));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(cb));
    return item;
}

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selectedImage, Callback cb) {
    return create(std::move(normal), std::move(selectedImage), nullptr, std::move(cb));
}

void MenuItemSprite::swapImage(Ref<Node>& slot, Ref<Node> n) {
    if (slot == n) return;
    if (slot) removeChild(slot.get());
    slot = std::move(n);
    if (slot) {
        // Anchor and position at zero lay the picture's lower left corner on the item's own, so
        // the normal picture covers exactly the rectangle that hitTest() checks.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Ref<Node> n) {
    // The size is read before n is moved away. A null picture leaves the old size in place.
    if (n) setContentSize(n->getContentSize());
    swapImage(normal_, std::move(n));
}
void MenuItemSprite::setSelectedImage(Ref<Node> n) {
    swapImage(selected_, std::move(n));
}
void MenuItemSprite::setDisabledImage(Ref<Node> n) {
    swapImage(disabled_, std::move(n));
}

// Falls back to "normal" when the picture for the state is absent: a disabled item with no
// disabled picture shows the normal one.
const char* MenuItemSprite::shownImage() const {
    if (!isEnabled() && disabled_) return "disabled";
    if (isEnabled() && isSelected() && selected_) return "selected";
    return "normal";
}

void MenuItemSprite::updateImages() {
    // A string_view makes the comparisons below compare text; with plain char pointers they would
    // compare addresses.
    std::string_view shown = shownImage();
    if (normal_) normal_->setVisible(shown == "normal");
    if (selected_) selected_->setVisible(shown == "selected");
    if (disabled_) disabled_->setVisible(shown == "disabled");
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImages() picks the picture from the flag it sets.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemSprite::describe(DumpWriter& w) const {
    MenuItem::describe(w);
    w.field("image", shownImage());
}

// --- MenuItemToggle --------------------------------------------------------------------------

MenuItemToggle::MenuItemToggle() = default;

Ref<MenuItemToggle> MenuItemToggle::create(Callback cb, std::vector<Ref<MenuItem>> items) {
    auto t = std::make_shared<MenuItemToggle>();
    for (auto& i : items) {
        if (!i) continue;
        i->setAnchorPoint({0, 0});
        i->setPosition(0, 0);
        t->addChild(i);
        t->items_.push_back(std::move(i));
    }
    t->setCallback(std::move(cb));
    // Shows the first item, hides the others and takes over its size. With no items it does
    // nothing and the toggle keeps its own size.
    t->setSelectedIndex(0);
    return t;
}

Ref<MenuItemToggle> MenuItemToggle::create(Callback cb, Ref<MenuItem> first, Ref<MenuItem> second) {
    return create(std::move(cb), std::vector<Ref<MenuItem>>{std::move(first), std::move(second)});
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (items_.empty()) return;
    // An index past the end is clamped: with 3 items, 7 becomes 2. The check for an empty list
    // above must stay, as size() - 1 would wrap round to a huge number.
    index_ = std::min(index, items_.size() - 1);
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->setVisible(i == index_);
    setContentSize(items_[index_]->getContentSize());
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // Steps round the list, so with 3 items index 2 goes to (2 + 1) % 3 = 0. The step comes before
    // the callback, which therefore sees the new index, and it happens even when no callback is
    // set.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (auto* i = getSelectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (auto* i = getSelectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // Hidden items get the flag too, so one that is shown later already has the right state.
    for (auto& i : items_) i->setEnabled(on);
}

void MenuItemToggle::describe(DumpWriter& w) const {
    MenuItem::describe(w);
    w.field("selectedIndex", static_cast<int>(index_));
}

// --- Menu ------------------------------------------------------------------------------------

Menu::Menu() = default;

Ref<Menu> Menu::create(std::vector<Ref<MenuItem>> items) {
    auto m = std::make_shared<Menu>();
    for (auto& i : items)
        if (i) m->addItem(std::move(i));
    auto l = TouchListener::create();
    l->setSwallowTouches(true);
    Menu* raw = m.get();
    // The callbacks hold a plain pointer because the menu owns the listener, and a Ref in them
    // would form a cycle that keeps both alive. The pointer is valid when they run, as the
    // dispatcher locks the owner before each call.
    l->onTouchBegan = [raw](Touch* t, Event*) { return raw->touchBegan(t->getLocation()); };
    l->onTouchMoved = [raw](Touch* t, Event*) { raw->touchMoved(t->getLocation()); };
    l->onTouchEnded = [raw](Touch*, Event*) { raw->touchEnded(false); };
    l->onTouchCancelled = [raw](Touch*, Event*) { raw->touchEnded(true); };
    // The dispatcher needs a node already held by a Ref, so this is done here and not in the
    // constructor.
    EventDispatcher::instance().addListener(l, raw);
    m->listener_ = std::move(l);
    return m;
}

void Menu::addItem(Ref<MenuItem> item, int z) {
    addChild(std::move(item), z);
}

MenuItem* Menu::itemAt(Vec2 worldPoint) {
    auto& kids = getSortedChildren();
    // Runs from the last drawn child to the first, so where items overlap the topmost enabled one
    // wins. Children that are not menu items are passed over.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Vec2 p) {
    // One touch at a time: while current_ is set, a second finger is refused and goes on to the
    // listeners behind.
    if (!enabled_ || current_) return false;
    MenuItem* item = itemAt(p);
    if (!item) return false;
    current_ = item;
    currentKeep_ = item->ref();
    item->selected();
    return true;
}

void Menu::touchMoved(Vec2 p) {
    if (!current_) return;
    MenuItem* item = itemAt(p);
    if (item == current_) {
        // The flag is off here when the finger left the item and came back.
        if (!item->isSelected()) item->selected();
        return;
    }
    // Off the item: it looks normal again; the touch stays ours, so the finger may come back
    // onto it (or onto another item) before it is lifted.
    current_->unselected();
    // Over empty space current_ stays set but unselected. Sliding from A over a gap to B therefore
    // unselects A, then makes B current; lifting in the gap activates nothing.
    if (item) {
        current_ = item;
        currentKeep_ = item->ref();
        item->selected();
    }
}

void Menu::touchEnded(bool cancelled) {
    MenuItem* item = current_;
    Ref<Node> keep = std::move(currentKeep_);
    // The touch state is cleared before any item code runs, so the menu is ready for a new touch
    // during the callback. The local keep holds the item until the end of this method.
    current_ = nullptr;
    if (!item) return;
    // The flag must be read before unselected() clears it. The lift point is not tested again; the
    // result of the last move counts.
    bool onItem = item->isSelected();
    item->unselected();
    // This comes after unselected() because a toggle changes its index here: the sub-item that was
    // pressed has to lose its selected look while it is still the current one.
    if (!cancelled && onItem && enabled_) item->activate();
}

void Menu::describe(DumpWriter& w) const {
    w.field("enabled", enabled_);
}

}  // namespace eng
