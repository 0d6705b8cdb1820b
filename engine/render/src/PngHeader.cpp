#include "eng/render/PngHeader.h"

#include <cstdio>
#include <cstring>

namespace eng {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", width, height.
constexpr size_t kHeaderBytes = 24;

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
    return readPngSize(head, n);
}

bool pngFits(const PngSize& s, uint32_t maxWidth, uint32_t maxHeight) {
    return s.width > 0 && s.height > 0 && s.width <= maxWidth && s.height <= maxHeight;
}

}  // namespace eng
