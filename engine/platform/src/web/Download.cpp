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
    // A copy out of the shared memory into a file: the share sheet where the browser has one for
    // files (a tablet, a phone), else saved through a link the page clicks. A child who closes
    // the sheet has chosen; any other refusal still saves it. (JavaScript: not formatted as C++.)
    // clang-format off
    MAIN_THREAD_EM_ASM({
        var name = UTF8ToString($2);
        var blob = new Blob([HEAPU8.slice($0, $0 + $1)], {type: "image/png"});
        function save() {
            var a = document.createElement("a");
            a.href = URL.createObjectURL(blob);
            a.download = name;
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
        }
        var file = typeof File === "function" ? new File([blob], name, {type: "image/png"}) : null;
        if (file && navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
            navigator.share({files: [file], title: name}).catch(function(e) {
                if (!e || e.name !== "AbortError") save();
            });
        } else {
            save();
        }
    }, bytes.data(), bytes.size(), base.c_str());
    // clang-format on
    return true;
}

}  // namespace eng
