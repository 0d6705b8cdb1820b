#pragma once
// Who the running program is and what it allows, as it tells the engine at start: its short name
// (log lines, messages), its window title and version (the network's user agent), and whether it
// may reach the network at all. Set once before any thread starts; read from any thread after.

#include <string>

namespace eng {

struct ProgramIdentity {
    std::string name = "eng";
    std::string title = "Engine";
    std::string version = "0";
    // The desktop entry's id; the window's class and app id, so a dock matches window and launcher.
    std::string desktopId;
};

void setProgramIdentity(ProgramIdentity identity);
const ProgramIdentity& programIdentity();

// Offline: no request of any kind leaves the machine; every transfer fails at once, unsent.
void setOffline(bool offline);
bool isOffline();

}  // namespace eng
