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
// Does every chunk's length stay inside the bytes, up to and including IEND? A length that points
// past the end would have the decoder read (and check) gigabytes that are not there.
bool pngChunksWithin(const unsigned char* data, size_t size);
// All of the above for a picture from outside: its size when it may be decoded, else nullopt.
std::optional<PngSize> checkOutsidePng(const unsigned char* data, size_t size, uint32_t maxWidth,
                                       uint32_t maxHeight);
// The same for a file of at most maxBytes.
std::optional<PngSize> checkOutsidePngFile(const std::string& path, size_t maxBytes, uint32_t maxWidth,
                                           uint32_t maxHeight);

}  // namespace eng
