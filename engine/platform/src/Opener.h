#pragma once
// Hands an accepted link to whatever opens links where the program runs: the desktop's opener
// program on Linux (src/native), a new browser tab on the web (src/web).

#include <string>

namespace eng {

// False, having logged why, when the link could not be handed over.
bool startOpener(const std::string& program, const std::string& url);

}  // namespace eng
