#pragma once
// Who calls the frames: a plain loop on Linux (src/native), the browser's frames on the web
// (src/web), where nothing may block the page.

#include <functional>

namespace eng {

// Calls frame until it returns false. The plain loop calls pace after each frame; the browser
// paces the frames itself, never calls pace, and this never returns to its caller (whose locals
// stay in place while the page lives).
void repeatFrames(const std::function<bool()>& frame, const std::function<void()>& pace);

}  // namespace eng
