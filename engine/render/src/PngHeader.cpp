/*
 * Reads a PNG's dimensions from its first 24 bytes and checks that they and the chunk layout stay
 * within given bounds. The file variants only load bytes and pass them to the memory variants. The
 * stricter check goes from cheap to costly: header, then size limits, then a walk over the chunk
 * list. Refusals come back as nullopt or false, and neither pixel data nor checksums are examined.
 */
#include "eng/render/PngHeader.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", width, height.
constexpr size_t kHeaderBytes = 24;

// Highest byte first, so 00 00 01 00 gives 256.
uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

std::optional<PngSize> readPngSize(const unsigned char* data, size_t size) {
    if (!data || size < kHeaderBytes) return std::nullopt;
    if (std::memcmp(data, kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (bigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return PngSize{bigEndian(data + 16), bigEndian(data + 20)};
}

std::optional<PngSize> readPngFileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    unsigned char head[kHeaderBytes];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // A short file leaves n below 24, which readPngSize refuses before it looks at head.
    return readPngSize(head, n);
}

bool pngFits(const PngSize& s, uint32_t maxWidth, uint32_t maxHeight) {
    return s.width > 0 && s.height > 0 && s.width <= maxWidth && s.height <= maxHeight;
}

bool pngChunksWithin(const unsigned char* data, size_t size) {
    if (!readPngSize(data, size)) return false;
    size_t at = sizeof kSignature;
    while (at + 12 <= size) {
        const uint64_t length = bigEndian(data + at);
        // The 12 covers length, type and checksum: a 13-byte IHDR at offset 8 puts the next chunk
        // at 33. The 64-bit length keeps the sum from wrapping where size_t has 32 bits.
        if (length > 0x7fffffffu || at + 12 + length > size) return false;
        const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += 12 + static_cast<size_t>(length);
        if (end) return true;
    }
    return false;  // cut off before IEND
}

std::optional<PngSize> checkOutsidePng(const unsigned char* data, size_t size, uint32_t maxWidth,
                                       uint32_t maxHeight) {
    auto s = readPngSize(data, size);
    if (!s || !pngFits(*s, maxWidth, maxHeight) || !pngChunksWithin(data, size)) return std::nullopt;
    return s;
}

std::optional<PngSize> checkOutsidePngFile(const std::string& path, size_t maxBytes, uint32_t maxWidth,
                                           uint32_t maxHeight) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    // The spare byte tells a file of exactly maxBytes from a longer one.
    std::vector<unsigned char> bytes(maxBytes + 1);
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (n > maxBytes) return std::nullopt;
    return checkOutsidePng(bytes.data(), n, maxWidth, maxHeight);
}

}  // namespace eng
