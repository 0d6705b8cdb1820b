#pragma once
// The game's own message dialog: a panel with a title, a text and an "OK" button over the running
// screen, drawn like the rest of the game. It never stops the frame loop: timers, actions and
// sounds go on while it is shown; it only keeps touches from reaching the screen under it until
// "OK" is tapped. The desktop build shows every platform message box this way.

#include <string>

namespace eng {
class Node;
}

class MessageDialog {
public:
    static constexpr const char* kName = "messageDialog";

    // Shows the dialog on the running scene (replacing one already there).
    static void show(const std::string& title, const std::string& text);
    // The dialog on the running scene, or nullptr.
    static eng::Node* current();
    // Closes it as "OK" does.
    static void dismiss();
    // Makes Platform::messageBox show this dialog.
    static void install();
};
