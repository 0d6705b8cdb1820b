#pragma once
// The children on the parents' page: pick the child who plays, add one, and for the child picked
// rename them, choose their avatar, start their progress again or remove them (both after a
// clear warning and an adult's answer), and the switch that asks "who is playing?" at every
// start. In kiosk mode every change waits for the adult's answer.

#include <functional>
#include <string>
#include <vector>

#include "scenes/parents/ParentsExtras.h"

namespace parents {

class NameEntry;

class ChildrenPanel : public Overlay {
public:
    static eng::Ref<ChildrenPanel> create(float offset);
    bool onKey(int code) override;

    // The child in use changed (picked, added, removed): the page starts again with their records.
    std::function<void()> onPicked;

    void startAdding();
    void startRenaming();
    void askToReset();
    void askToRemove();
    void chooseAvatar(int avatar);
    void toggleAskWhoPlays();

    // What a refused name is told, in the language in force ("" when the name is taken).
    static std::string whyRefused(const std::string& typed, bool adding);

    eng::Label* message = nullptr;  // the hint, or what just happened
    NameEntry* entry() const { return entry_; }
    eng::Node* warning() const { return warning_; }
    eng::MenuItemToggle* askSwitch = nullptr;

private:
    // A change the parent makes: at once, or in kiosk mode once an adult has answered.
    void change(std::function<void()> what);
    void openEntry(const std::string& title, const std::string& start, bool adding);
    void closeEntry();
    // A warning over the panel, with the button that goes on (after an adult's answer) and cancel.
    void warn(const std::string& text, const char* confirmPicture, std::function<void()> confirmed);
    void closeWarning();
    void say(const std::string& text, bool refused = false);
    void showAvatarChoice();

    NameEntry* entry_ = nullptr;
    eng::Node* warning_ = nullptr;
    std::vector<eng::Node*> avatarRings_;
};

}  // namespace parents
