#pragma once
// Buttons. A MenuItemSprite shows one of three pictures (normal, selected while a finger is on it,
// disabled); a MenuItemToggle flips between two items. A Menu holds items and claims a touch
// that starts on an enabled item: the item looks selected while the finger stays on it and calls
// back when the finger is lifted on it.

#include <functional>
#include <vector>

#include "eng/input/EventListener.h"
#include "eng/scene/Node.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    const char* typeName() const override { return "MenuItem"; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // Runs the call-back (when enabled), as a release on the item does.
    virtual void activate();
    // The finger came onto / left the item.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Does this world point lie on the item's content rectangle?
    bool hitTest(Vec2 worldPoint) const;
    void describe(DumpWriter& w) const override;

protected:
    MenuItem();
    Callback callback_;

private:
    bool selected_ = false;
    bool enabled_ = true;
};

class MenuItemSprite : public MenuItem {
public:
    // Pictures may be any nodes (usually sprites); selected and disabled may be null, then the
    // normal picture stands in. The item's size is the normal picture's.
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selectedImage, Ref<Node> disabled,
                                      Callback cb);
    static Ref<MenuItemSprite> create(Ref<Node> normal, Ref<Node> selectedImage, Callback cb);

    const char* typeName() const override { return "MenuItemSprite"; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    void setNormalImage(Ref<Node> n);
    void setSelectedImage(Ref<Node> n);
    void setDisabledImage(Ref<Node> n);
    // Which picture shows: "normal", "selected" or "disabled".
    const char* shownImage() const;
    void describe(DumpWriter& w) const override;

    MenuItemSprite();

private:
    void swapImage(Ref<Node>& slot, Ref<Node> n);
    void updateImages();
    Ref<Node> normal_, selected_, disabled_;
};

class MenuItemToggle : public MenuItem {
public:
    // Shows items[selectedIndex]; activating moves to the next item, then calls back.
    static Ref<MenuItemToggle> create(Callback cb, std::vector<Ref<MenuItem>> items);
    static Ref<MenuItemToggle> create(Callback cb, Ref<MenuItem> first, Ref<MenuItem> second);

    const char* typeName() const override { return "MenuItemToggle"; }
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void setSelectedIndex(size_t index);
    size_t getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;
    const std::vector<Ref<MenuItem>>& getSubItems() const { return items_; }
    void describe(DumpWriter& w) const override;

    MenuItemToggle();

private:
    std::vector<Ref<MenuItem>> items_;
    size_t index_ = 0;
};

class Menu : public Node {
public:
    // A menu at the origin with no anchor offset, holding the given items (null ones skipped).
    // Its swallowing touch listener is attached at creation.
    static Ref<Menu> create(std::vector<Ref<MenuItem>> items = {});
    template <class... Items>
    static Ref<Menu> createWithItems(Items... items) {
        return create(std::vector<Ref<MenuItem>>{std::move(items)...});
    }

    const char* typeName() const override { return "Menu"; }
    void addItem(Ref<MenuItem> item, int z = 0);
    // A disabled menu ignores touches (its items keep their own flags).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The item the current touch is on, or null.
    MenuItem* getSelectedItem() const { return current_; }
    void describe(DumpWriter& w) const override;

    Menu();

private:
    bool touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(bool cancelled);
    MenuItem* itemAt(Vec2 worldPoint);

    bool enabled_ = true;
    MenuItem* current_ = nullptr;
    Ref<Node> currentKeep_;  // the item lives until its touch is over
    Ref<TouchListener> listener_;
};

}  // namespace eng
