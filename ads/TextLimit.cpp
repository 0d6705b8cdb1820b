#include "ads/TextLimit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ads {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF included).
size_t sequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t n = 0;
    uint32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects what the bit patterns alone let through: C0 80 decodes to 0, below the two-byte
    // minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string clipText(std::string_view text, size_t maxChars) {
    std::string out;
    out.reserve(std::min(text.size(), maxChars * 4));
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        // Tested only while text remains, so exactly maxChars characters get no ellipsis. The
        // ellipsis is not counted: "abcd" with 3 gives "abc…".
        if (chars == maxChars) {
            out += kEllipsis;
            break;
        }
        const size_t n = sequenceLength(text, i);
        if (n == 0) {
            out += kReplacement;
            // Skips one byte only, so that a valid sequence starting right after it is still
            // found.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
        ++chars;
    }
    return out;
}

std::string fitOneLine(std::string_view text, float maxWidth,
                       const std::function<float(std::string_view)>& width) {
    // Valid UTF-8 first, then every control character (line breaks, tabs) as a space.
    std::string line = clipText(text, text.size());
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (width(line) <= maxWidth) return line;
    // Where each character starts: the cut falls only between characters.
    std::vector<size_t> starts;
    for (size_t i = 0; i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) starts.push_back(i);
    const auto cutAt = [&](size_t chars) {
        std::string out = line.substr(0, chars < starts.size() ? starts[chars] : line.size());
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out + std::string(kEllipsis);
    };
    // The most characters that fit before the ellipsis (widths grow with the characters kept).
    size_t lo = 0, hi = starts.size();
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (width(cutAt(mid)) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    return cutAt(lo);
}

}  // namespace ads
