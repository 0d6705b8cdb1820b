/*
 * Fetches a text in the browser. The page's thread runs the request while the calling worker
 * blocks until the answer is in. Failed or abandoned fetches and statuses from 400 up give
 * nullopt.
 */
#include "TextFetch.h"

#include <emscripten/threading.h>

#include "PageFetch.h"
#include "eng/core/Log.h"

namespace eng::net {

std::optional<std::string> fetchText(const std::string& url, long ms, size_t maxBytes,
                                     const std::function<bool()>& abandoned) {
    // The page runs the request: its own thread waiting here would wait for ever.
    if (emscripten_is_main_browser_thread()) {
        ENG_LOGW("fetch of %s refused: the page's own thread may not wait for it", url.c_str());
        return std::nullopt;
    }
    auto fetch = PageFetch::start(url, {ms, ms}, maxBytes);
    // Waiting in 50 ms slices lets abandoned() be asked between them; an answer that is already in
    // wins over giving up.
    while (!fetch->waitFor(std::chrono::milliseconds(50))) {
        if (abandoned()) {
            fetch->abandon();
            return std::nullopt;
        }
    }
    PageAnswer a = fetch->take();
    if (!a.transportOk) {
        ENG_LOGW("fetch of %s failed: %s", url.c_str(), a.error.c_str());
        return std::nullopt;
    }
    if (a.status >= 400) {
        ENG_LOGW("fetch of %s failed: HTTP status %ld", url.c_str(), a.status);
        return std::nullopt;
    }
    return std::move(a.body);
}

}  // namespace eng::net
