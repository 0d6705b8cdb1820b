#pragma once
// Services of the operating system: opening links outside the game and the message box.

#include <functional>
#include <string>

namespace eng {

class Platform {
public:
    // Opens an http, https or mailto link with the desktop's opener (xdg-open, started directly
    // with the link as one argument, never through a shell). Other schemes are refused and logged.
    // Trace url {url} for every link accepted. Returns false when refused or the opener cannot start.
    // Offline (see Program.h) only mailto links open. With a guard set, the guard decides: it is
    // given the link and a function that opens it (call it at once, later, or never); openUrl
    // then returns true.
    static bool openUrl(const std::string& url);
    using LinkGuard = std::function<void(const std::string& url, std::function<void()> open)>;
    // Main thread, at start; an empty guard opens links at once.
    static void setLinkGuard(LinkGuard guard);
    // Is this a link openUrl accepts?
    static bool isOpenableUrl(const std::string& url);
    // Shows a simple message box (blocks until dismissed). Trace message_box {title, text}.
    static void messageBox(const std::string& title, const std::string& text);
    // Headless: only the trace events, no opener and no box.
    static void setHeadless(bool headless);
    static bool isHeadless();
    // The program started by openUrl (default "xdg-open", looked up in PATH).
    static void setOpenerProgram(const std::string& program);
    // Parent window of the message box (an SDL_Window*), or nullptr.
    static void setParentWindow(void* sdlWindow);

private:
    // Opens a link accepted by openUrl, past the guard.
    static bool openUrlNow(const std::string& url);
};

}  // namespace eng
