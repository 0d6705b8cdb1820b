#pragma once
// Typing a child's name: a field over the page that takes text from the system's keyboard
// layouts and input methods (a composition shows in grey until it is done) and from the
// on-screen keyboard beneath it, backspace taking one whole character. Done hands the name over
// to be checked; the field says why a name is refused and keeps it for mending.

#include <functional>
#include <string>

#include "scenes/parents/ParentsExtras.h"

namespace eng {
class Label;
}

namespace parents {

class OnScreenKeyboard;

class NameEntry : public Overlay {
public:
    // title: the heading; start: the name to begin from (renaming). onDone is given the typed
    // name and returns "" when it was taken, else why it was refused (shown in the field).
    static eng::Ref<NameEntry> create(float offset, const std::string& title, const std::string& start);
    ~NameEntry() override;

    std::function<std::string(const std::string& typed)> onDone;
    bool onKey(int code) override;

    // What the system's text input and the keys hand over.
    void typeText(const std::string& text);
    void compose(const std::string& composition);
    void backspace();
    void done();

    const std::string& typed() const { return typed_; }
    const std::string& composition() const { return composition_; }
    eng::Label* field = nullptr;      // the name
    eng::Label* composing = nullptr;  // an input method's unfinished text
    eng::Label* message = nullptr;    // the hint or why a name was refused
    OnScreenKeyboard* keyboard = nullptr;

private:
    void refresh();
    void say(const std::string& text, bool refused);
    std::string typed_, composition_;
};

}  // namespace parents
