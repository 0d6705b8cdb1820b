#pragma once
// Services of the operating system: opening links outside the game and the message box.

#include <cstddef>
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
    // Shows a message with one button to dismiss it. Trace message_box {title, text}. With a
    // presenter set (the game's own dialog) the presenter shows it and the call returns at once;
    // without one a window run falls back to the system's box, which blocks until dismissed.
    static void messageBox(const std::string& title, const std::string& text);
    using MessagePresenter = std::function<void(const std::string& title, const std::string& text)>;
    static void setMessagePresenter(MessagePresenter presenter);
    // Do files reach the player through the browser's downloads (the web build), rather than
    // through a folder of theirs the program writes to (Linux)?
    static bool offersDownloads();
    // Offers the file at path as a download under name (its file name part only); false when it
    // cannot be read or downloads are not how files reach the player here.
    static bool offerDownload(const std::string& path, const std::string& name);
    // Headless: only the trace events, no opener and no box.
    static void setHeadless(bool headless);
    static bool isHeadless();
    // The program started by openUrl (default "xdg-open", looked up in PATH).
    static void setOpenerProgram(const std::string& program);
    // Parent window of the message box (an SDL_Window*), or nullptr.
    static void setParentWindow(void* sdlWindow);

    // Typing text (a name): the system's keyboard layouts and input methods deliver text to the
    // keyboard listeners (onTextInput, onTextEditing) from start until stop; `x, y, w, h` is
    // the field in window pixels (top-down), where an input method puts its candidates. Off
    // at start, so that keys in play never open an input method. Trace text_input {on}.
    static void startTextInput(int x, int y, int w, int h);
    static void stopTextInput();
    static bool isTextInputOn();

    // Removes, under the folder and its subfolders, the temporary files that a write cut short
    // (a kill, a crash, a power cut) left behind: "<name>.tmp<pid>-<n>" and "<name>.part-<pid>-<n>",
    // unless the process that made them is still running. Called once at start. Returns how many
    // went.
    static size_t removeStaleTempFiles(const std::string& folder);

private:
    // Opens a link accepted by openUrl, past the guard.
    static bool openUrlNow(const std::string& url);
};

}  // namespace eng
