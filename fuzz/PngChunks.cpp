/*
 * Takes a PNG apart into its chunks and builds one again, so that a caller can change a part in
 * between and still get a well-formed container. Going in, readChunks splits the file, readHeader
 * decodes the header chunk and inflate unpacks compressed data; going out, headerData and deflate
 * produce chunk contents and writeChunks frames them. passRows works out from the header alone how
 * the unpacked bytes divide into rows. The functions share no mutable state, and bad input shows
 * up as nullopt or an empty result.
 */
#include "PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kfuzz {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian(const uint8_t* p) {
    // Each byte is widened before shifting: a plain uint8_t would be promoted to int, and a top
    // byte of 0x80 or more would overflow it.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void putBigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

}  // namespace

// Only a wrong signature gives nullopt. A damaged or cut-off tail ends the list, keeping the
// chunks before it, and stored checksums are not compared.
std::optional<std::vector<Chunk>> readChunks(const uint8_t* data, size_t size) {
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    std::vector<Chunk> chunks;
    size_t at = sizeof kSignature;
    while (at + 12 <= size) {
        const size_t length = bigEndian(data + at);
        // The 12 bytes are length, type and checksum. Subtracting from what remains, which the
        // loop condition keeps from going negative, means a huge length cannot wrap a sum.
        if (length > size - at - 12) break;
        chunks.push_back({std::string(reinterpret_cast<const char*>(data + at + 4), 4),
                          Bytes(data + at + 8, data + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

Bytes writeChunks(const std::vector<Chunk>& chunks) {
    Bytes out(kSignature, kSignature + sizeof kSignature);
    for (const auto& c : chunks) {
        putBigEndian(out, uint32_t(c.data.size()));
        const size_t typeAt = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.resize(typeAt + 4);  // a type of the wrong length still takes four bytes
        out.insert(out.end(), c.data.begin(), c.data.end());
        // The checksum covers type and data but not the length, and is computed afresh, so edited
        // chunks come out consistent.
        putBigEndian(out, uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
    }
    return out;
}

Bytes headerData(const PngHeader& h) {
    Bytes out;
    putBigEndian(out, h.width);
    putBigEndian(out, h.height);
    out.insert(out.end(), {h.depth, h.colour, h.compression, h.filter, h.interlace});
    return out;
}

// Checks only the type and the 13 bytes (4 + 4 + 5); the field values may still be meaningless.
std::optional<PngHeader> readHeader(const Chunk& ihdr) {
    if (ihdr.type != "IHDR" || ihdr.data.size() != 13) return std::nullopt;
    const uint8_t* d = ihdr.data.data();
    return PngHeader{bigEndian(d), bigEndian(d + 4), d[8], d[9], d[10], d[11], d[12]};
}

// Output beyond the limit is cut off, not treated as an error.
std::optional<Bytes> inflate(const Bytes& compressed, size_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    // Grown as it fills: most streams are small, and a large buffer each time costs more than they do.
    Bytes out(std::min(limit, std::max<size_t>(4096, compressed.size() * 4)));
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = uInt(compressed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        // There must be room before each call: with none, zlib could report Z_BUF_ERROR, which
        // ends the loop as if the input had run out.
        if (z.total_out == out.size()) {
            if (out.size() == limit) break;
            out.resize(std::min(limit, out.size() * 2));
        }
        // Recomputed every round because resize may have moved the buffer.
        z.next_out = out.data() + z.total_out;
        z.avail_out = uInt(out.size() - z.total_out);
        rc = ::inflate(&z, Z_NO_FLUSH);
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    // A stream cut short still gives the rows it holds.
    if (rc != Z_STREAM_END && rc != Z_BUF_ERROR && rc != Z_OK) return std::nullopt;
    return out;
}

// An empty result means failure, since even empty input compresses to a few bytes.
Bytes deflate(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) return {};
    out.resize(size);
    return out;
}

size_t channelsOf(uint8_t colour) {
    switch (colour) {
        case 0:
            return 1;
        case 2:
            return 3;
        case 3:
            return 1;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

bool validDepth(uint8_t colour, uint8_t depth) {
    switch (colour) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// An unsupported colour and depth pair gives no passes. Each row has a filter byte plus its bits
// rounded up: 10 grey pixels at depth 1 take 1 + 17 / 8 = 3 bytes.
std::vector<PassRows> passRows(const PngHeader& h) {
    if (!validDepth(h.colour, h.depth)) return {};
    const size_t bits = channelsOf(h.colour) * h.depth;
    auto rows = [&](size_t w, size_t n) {
        return w == 0 || n == 0 ? PassRows{}
                                : PassRows{1 + (w * bits + 7) / 8, n};  // empty passes have no rows
    };
    if (h.interlace == 0) return {rows(h.width, h.height)};
    // The seven passes: first column, first row, column step, row step.
    constexpr std::array<std::array<size_t, 4>, 7> kAdam7{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::vector<PassRows> out;
    // Rounds up the columns left after x0: in the second pass, width 5 gives (5 + 7 - 4) / 8 = 1
    // and width 4 gives 0.
    for (const auto& [x0, y0, dx, dy] : kAdam7)  // x0 < dx: a picture narrower than x0 gets 0 columns
        out.push_back(rows((h.width + dx - 1 - x0) / dx, (h.height + dy - 1 - y0) / dy));
    return out;
}

size_t rawImageBytes(const PngHeader& h) {
    size_t total = 0;
    for (const auto& p : passRows(h)) total += p.rowBytes * p.rows;
    return total;
}

// The pixels must hold width * height * 4 bytes, rows packed without padding.
Bytes encodeRgba(uint32_t width, uint32_t height, const Bytes& pixels) {
    Bytes raw;
    raw.reserve(size_t(height) * (1 + size_t(width) * 4));
    for (uint32_t y = 0; y < height; ++y) {
        // Filter type 0: the row is stored as it is.
        raw.push_back(0);
        const auto row = pixels.begin() + std::ptrdiff_t(size_t(y) * width * 4);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(width) * 4);
    }
    return writeChunks(
        {{"IHDR", headerData({width, height, 8, 6, 0, 0, 0})}, {"IDAT", deflate(raw)}, {"IEND", {}}});
}

}  // namespace kfuzz
