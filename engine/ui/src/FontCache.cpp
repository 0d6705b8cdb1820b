#include "FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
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

// Open fonts by (path, size, outline, direction); failures are remembered as nullptr. Labels hold
// the pointers until the very end, so the fonts are never closed: made once, never destroyed, so
// that nothing runs at exit (the system takes them back).
using FontKey = std::tuple<std::string, int, int, bool>;
std::map<FontKey, TTF_Font*>& openFonts() {
    static auto* fonts = new std::map<FontKey, TTF_Font*>;
    return *fonts;
}

bool ensureInit() {
    // The static initializer runs once, so a failed start is logged once and not retried.
    static const bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        ENG_LOGE("TTF_Init failed: %s", TTF_GetError());
        return false;
    }();
    return ok;
}
}  // namespace

TTF_Font* openFont(const std::string& fullPath, int pixelSize, int outline, bool rightToLeft) {
    if (fullPath.empty() || pixelSize <= 0 || !ensureInit()) return nullptr;
    std::lock_guard lock(gMutex);
    auto key = std::make_tuple(fullPath, pixelSize, outline, rightToLeft);
    auto& fonts = openFonts();
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!f) {
        ENG_LOGW("cannot open font %s: %s", fullPath.c_str(), TTF_GetError());
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        std::error_code ec;
        const auto size = std::filesystem::file_size(fullPath, ec);
        if (!ec) memory::add(memory::Kind::Fonts, std::int64_t(size));
        if (outline > 0) TTF_SetFontOutline(f, outline);
        // A font of its own for right-to-left text: the direction is the font's state, and the
        // same file serves left-to-right labels at the same time.
        if (rightToLeft) {
            TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
            TTF_SetFontScriptName(f, "Arab");
        }
    }
    fonts.emplace(std::move(key), f);
    return f;
}

namespace {

// Code points of UTF-8 text; a byte that starts no character reads as itself.
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

bool rightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

FontChoice chooseFont(const std::string& text, const std::string& first,
                      const std::vector<std::string>& fallbacks, int pixelSize) {
    FontChoice choice{first, false};
    // Plain ASCII, the commonest text, is drawn by every font the game uses.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return choice;
    const std::vector<char32_t> chars = codePoints(text);
    choice.rightToLeft = std::any_of(chars.begin(), chars.end(), rightToLeftLetter);
    auto drawsAll = [&](const std::string& path) {
        TTF_Font* f = openFont(path, pixelSize);
        if (!f) return false;
        for (char32_t c : chars)
            if (c > ' ' && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) return false;
        return true;
    };
    if (drawsAll(first)) return choice;
    for (const auto& path : fallbacks)
        if (drawsAll(path)) {
            choice.path = path;
            return choice;
        }
    return choice;
}

}  // namespace eng::ui_detail
