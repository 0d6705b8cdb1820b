#pragma once
// The adult check of kiosk mode: a small multiplication over the running screen, asked in both
// languages, answered on a keypad of ten digits. A young child cannot work it out, and tapping at
// random finds the two digits once in a hundred tries. The screen beneath is paused while it
// shows; a wrong answer, the close button or the back key refuses.

#include <functional>

namespace adult_check {

// Shows the check on the running scene; exactly one of the two runs once it is answered. With no
// running scene it refuses at once.
void ask(std::function<void()> passed, std::function<void()> refused);

// The question's two factors, for tests: from 6 to 9 each, so the answer has two digits.
struct Question {
    int a = 0, b = 0;
    int answer() const { return a * b; }
};
Question lastQuestion();

}  // namespace adult_check
