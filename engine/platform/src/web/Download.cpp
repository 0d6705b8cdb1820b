#include <emscripten/em_asm.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "eng/core/Log.h"
#include "eng/platform/Platform.h"

// The browser's own code refers to its arguments as $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace eng {

bool Platform::offersDownloads() {
    return true;
}

bool Platform::offerDownload(const std::string& path, const std::string& name) {
    const std::string base = std::filesystem::path(name).filename().string();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || bytes.empty() || base.empty()) {
        ENG_LOGE("download of %s refused: nothing to offer", path.c_str());
        return false;
    }
    // A copy out of the shared memory into a blob, saved through a link the page clicks.
    MAIN_THREAD_EM_ASM(
        {
            var blob = new Blob([HEAPU8.slice($0, $0 + $1)], {
                type:
                    "image/png"
            });
            var a = document.createElement("a");
            a.href = URL.createObjectURL(blob);
            a.download = UTF8ToString($2);
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(
                function() { URL.revokeObjectURL(a.href); }, 60000);
        },
        bytes.data(), bytes.size(), base.c_str());
    return true;
}

}  // namespace eng
