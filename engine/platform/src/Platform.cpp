/*
 * Checks links and hands them to the opener, shows message boxes, tracks text input and removes
 * temporary files left by ended processes. A link passes openUrl's checks, then the link guard if
 * one is set, then openUrlNow, which calls startOpener. In headless mode no opener is started and
 * no SDL box is shown, but the trace events are still written. The settings are file-wide
 * variables, so they hold for the whole process.
 */
#include "eng/platform/Platform.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "Opener.h"
#include "eng/core/Log.h"
#include "eng/core/Program.h"
#include "eng/core/Trace.h"

namespace eng {

namespace {
std::atomic<bool> gHeadless{false};
std::atomic<void*> gWindow{nullptr};
// Guards gOpener and gPresenter, which are copied out under it.
std::mutex gOpenerMutex;
std::string gOpener = "xdg-open";
Platform::LinkGuard gGuard;
Platform::MessagePresenter gPresenter;

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Platform::isOpenableUrl(const std::string& url) {
    // Control characters have no place in a link and could confuse the opener's own parsing.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"http://", "https://"}) {
        if (startsWithNoCase(url, scheme)) {
            size_t hostStart = std::strlen(scheme);
            return hostStart < url.size() && url[hostStart] != '/';
        }
    }
    return startsWithNoCase(url, "mailto:") && url.size() > 7;
}

bool Platform::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        ENG_LOGW("refused to open a link that is not http, https or mailto: %s", url.c_str());
        return false;
    }
    // A browser would reach the network; a mail program only opens a draft here.
    if (isOffline() && !startsWithNoCase(url, "mailto:")) {
        ENG_LOGI("offline: not opened: %s", url.c_str());
        Trace::event("url_refused", {{"url", url}, {"why", "offline"}});
        return false;
    }
    if (gGuard) {
        // The callback holds its own copy of the link, so the guard may call it after openUrl has
        // returned. True here means handed to the guard, not opened.
        gGuard(url, [url] { openUrlNow(url); });
        return true;
    }
    return openUrlNow(url);
}

void Platform::setLinkGuard(LinkGuard guard) {
    gGuard = std::move(guard);
}

// Makes no checks of its own: openUrl makes them first.
bool Platform::openUrlNow(const std::string& url) {
    Trace::event("url", {{"url", url}});
    if (gHeadless) return true;

    std::string program;
    {
        std::lock_guard lock(gOpenerMutex);
        program = gOpener;
    }
    return startOpener(program, url);
}

void Platform::setMessagePresenter(MessagePresenter presenter) {
    std::lock_guard lock(gOpenerMutex);
    gPresenter = std::move(presenter);
}

void Platform::messageBox(const std::string& title, const std::string& text) {
    Trace::event("message_box", {{"title", title}, {"text", text}});
    // The copy is called with the lock released: a presenter that calls setMessagePresenter would
    // otherwise wait for a mutex its own thread holds.
    MessagePresenter presenter;
    {
        std::lock_guard lock(gOpenerMutex);
        presenter = gPresenter;
    }
    if (presenter) {
        presenter(title, text);
        return;
    }
    if (gHeadless) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                 static_cast<SDL_Window*>(gWindow.load())) != 0) {
        ENG_LOGW("message box not shown (%s): %s: %s", SDL_GetError(), title.c_str(), text.c_str());
    }
}

void Platform::setHeadless(bool headless) {
    gHeadless = headless;
}
bool Platform::isHeadless() {
    return gHeadless;
}

namespace {
// Main thread only, as the text fields that turn it on and off.
bool gTextInput = false;
}  // namespace

void Platform::startTextInput(int x, int y, int w, int h) {
    // Set even when SDL video is not running, so isTextInputOn answers the same without a window.
    gTextInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Rect area{x, y, w, h};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    }
    Trace::event("text_input", {{"on", true}});
}

void Platform::stopTextInput() {
    if (!gTextInput) return;
    gTextInput = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    Trace::event("text_input", {{"on", false}});
}

bool Platform::isTextInputOn() {
    return gTextInput;
}

void Platform::setOpenerProgram(const std::string& program) {
    std::lock_guard lock(gOpenerMutex);
    gOpener = program;
}

namespace {

// The pid in a temporary file's name ("Sorelda-3.png.tmp123-4", "ad.json.part-123-4"); 0 if the
// name is not one of ours.
pid_t tempOwner(const std::string& name) {
    // In "a.png.tmp123-4" strtol starts after ".tmp", reads 123 and stops at the dash; the rest,
    // "4", is all digits, so 123 is returned. "a.tmp123-4.png" gives 0, as digits must run to the
    // end of the name.
    for (const char* marker : {".tmp", ".part-"}) {
        const size_t at = name.rfind(marker);
        if (at == std::string::npos || at == 0) continue;
        const char* p = name.c_str() + at + std::strlen(marker);
        char* end = nullptr;
        const long pid = std::strtol(p, &end, 10);
        if (end == p || *end != '-' || pid <= 0) continue;
        const char* n = end + 1;
        if (!*n || std::strspn(n, "0123456789") != std::strlen(n)) continue;
        return static_cast<pid_t>(pid);
    }
    return 0;
}

bool running(pid_t pid) {
    if (pid == ::getpid()) return false;  // at start nothing of ours is being written yet
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, under
    // another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

// Call this before the process writes temporary files of its own: its own pid counts as not
// running, so they would be removed too. A folder that cannot be opened gives 0.
size_t Platform::removeStaleTempFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    size_t removed = 0;
    // Symbolic links are not followed: only our own folder is cleaned.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const pid_t owner = tempOwner(it->path().filename().string());
        if (owner == 0 || running(owner)) continue;
        if (fs::remove(it->path(), ec)) {
            ++removed;
            ENG_LOGI("removed a temporary file left behind: %s", it->path().c_str());
        }
    }
    return removed;
}

void Platform::setParentWindow(void* sdlWindow) {
    gWindow = sdlWindow;
}

}  // namespace eng
