#pragma once
// A PNG as a list of chunks, for the fuzzing tools: read leniently, written back with every length
// and checksum right, and the picture data inflated so that a mutation lands in the rows the
// decoder filters and de-interlaces rather than in a zlib stream that no longer inflates.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kfuzz {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    std::string type;  // four letters
    Bytes data;
};

struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t depth = 8, colour = 6, compression = 0, filter = 0, interlace = 0;
};

// The chunks after the signature; a chunk cut short ends the list. Nullopt without the signature.
std::optional<std::vector<Chunk>> readChunks(const uint8_t* data, size_t size);
// The signature and the chunks, each with its length and checksum.
Bytes writeChunks(const std::vector<Chunk>& chunks);

Bytes headerData(const PngHeader& h);
std::optional<PngHeader> readHeader(const Chunk& ihdr);

// zlib streams, bounded so that a mutated stream cannot inflate without limit.
std::optional<Bytes> inflate(const Bytes& compressed, size_t limit);
Bytes deflate(const Bytes& raw);

// The bytes of a picture's filtered rows (each with its filter byte), every interlace pass
// included; 0 for a combination of colour type and depth that PNG does not have.
size_t rawImageBytes(const PngHeader& h);
// The same by interlace pass: each pass's row length (its filter byte included) and row count.
struct PassRows {
    size_t rowBytes = 0, rows = 0;
};
std::vector<PassRows> passRows(const PngHeader& h);
size_t channelsOf(uint8_t colour);
bool validDepth(uint8_t colour, uint8_t depth);

// A whole PNG of straight RGBA8 pixels (`pixels` holds width * height * 4 bytes).
Bytes encodeRgba(uint32_t width, uint32_t height, const Bytes& pixels);

}  // namespace kfuzz
