#include <emscripten/em_asm.h>

#include "Opener.h"

// The browser's own code refers to its arguments as $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace eng {

bool startOpener(const std::string&, const std::string& url) {
    // A new tab that cannot reach back into the game's page, opened by the page itself (workers
    // have no window). With noopener the browser tells nothing of a blocked pop-up.
    MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
}

}  // namespace eng
