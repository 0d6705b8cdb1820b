#pragma once
// The size a PNG says it has, read from its header alone, so that a picture from outside can be
// refused before any decoder allocates for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct PngSize {
    uint32_t width = 0, height = 0;
};

// The signature and the first chunk (IHDR) of the bytes; nullopt when they are not a PNG's.
std::optional<PngSize> readPngSize(const unsigned char* data, size_t size);
// The same for the start of a file.
std::optional<PngSize> readPngFileSize(const std::string& path);
// A PNG no wider and no taller than the limits (and not empty)?
bool pngFits(const PngSize& s, uint32_t maxWidth, uint32_t maxHeight);

}  // namespace eng
