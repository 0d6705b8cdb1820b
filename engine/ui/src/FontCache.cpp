#include "FontCache.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "eng/core/Log.h"
#include "eng/core/MemoryUse.h"

namespace eng::ui_detail {

namespace {
std::mutex gMutex;

// Open fonts by (path, size, outline); failures are remembered as nullptr. Closed at exit.
struct OpenFonts {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> byKey;
    ~OpenFonts() {
        for (auto& entry : byKey)
            if (entry.second) TTF_CloseFont(entry.second);
    }
    auto find(const std::tuple<std::string, int, int>& k) { return byKey.find(k); }
    auto end() { return byKey.end(); }
    template <class... A>
    void emplace(A&&... a) {
        byKey.emplace(std::forward<A>(a)...);
    }
} gFonts;

bool ensureInit() {
    static const bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        ENG_LOGE("TTF_Init failed: %s", TTF_GetError());
        return false;
    }();
    return ok;
}
}  // namespace

TTF_Font* openFont(const std::string& fullPath, int pixelSize, int outline) {
    if (fullPath.empty() || pixelSize <= 0 || !ensureInit()) return nullptr;
    std::lock_guard lock(gMutex);
    auto key = std::make_tuple(fullPath, pixelSize, outline);
    auto it = gFonts.find(key);
    if (it != gFonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!f) {
        ENG_LOGW("cannot open font %s: %s", fullPath.c_str(), TTF_GetError());
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        std::error_code ec;
        const auto size = std::filesystem::file_size(fullPath, ec);
        if (!ec) memory::add(memory::Kind::Fonts, std::int64_t(size));
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    gFonts.emplace(std::move(key), f);
    return f;
}

}  // namespace eng::ui_detail
