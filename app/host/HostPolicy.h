#pragma once
// What the person who set the game up allows beyond the child's reach. In kiosk mode (schools,
// shared family computers) every way out of the game waits for an adult check: links opened
// outside, the shop, the store, and quitting. The launch draws the check and installs it here.

#include <functional>

namespace host_policy {

void setKiosk(bool kiosk);
bool kiosk();

// Draws the check over the running screen; exactly one of the two runs once it is answered.
using AdultCheck = std::function<void(std::function<void()> passed, std::function<void()> refused)>;
void setAdultCheck(AdultCheck check);
// In kiosk mode: `passed` after a right answer, `refused` (if any) otherwise. Else `passed` at once.
void withAdult(std::function<void()> passed, std::function<void()> refused = {});
// Kiosk mode or not (removing a child, wiping their progress): `passed` after a right answer,
// `refused` otherwise, also when no check is installed.
void alwaysWithAdult(std::function<void()> passed, std::function<void()> refused = {});

// An adult has answered to let the game end: the goodbye's "end the app" then needs no second
// answer. Cleared by setKiosk.
void letEnd();
bool endAllowed();

// What the goodbye screen's "end the app" does instead (kiosk mode), given the real ending to call
// when it should; empty: the app ends.
using ExitOverride = std::function<void(std::function<void()> exit)>;
void setExitOverride(ExitOverride instead);
const ExitOverride& exitOverride();

}  // namespace host_policy
