// Mutations of a PNG as chunks rather than bytes: whatever changes, every length and checksum is
// right afterwards (so the decoder gets past its checks), and the picture data is changed inflated
// and compressed again (so changes reach the filters, the interlace passes and the expansions).
#include <algorithm>
#include <random>

#include "FuzzMutator.h"
#include "PngChunks.h"

namespace {

using kfuzz::Bytes;
using kfuzz::Chunk;
using Rng = std::minstd_rand;

// The largest picture the target lets through to the decoder is 1024 x 1024; stay well inside it
// mostly, so that runs stay fast.
constexpr uint32_t kMaxSide = 1024;
constexpr size_t kMaxRaw = 1 << 20;

const char* const kAncillary[] = {"PLTE", "tRNS", "gAMA", "cHRM", "sRGB", "iCCP", "sBIT",
                                  "bKGD", "hIST", "pHYs", "tIME", "tEXt", "zTXt", "iTXt",
                                  "sPLT", "oFFs", "sCAL", "pCAL", "eXIf", "kvLa"};

uint32_t pick(Rng& rng, uint32_t n) {
    return n == 0 ? 0 : uint32_t(rng() % n);
}

Bytes randomBytes(Rng& rng, size_t n) {
    Bytes out(n);
    for (auto& b : out) b = uint8_t(rng());
    return out;
}

// Changes bytes in place with libFuzzer's own mutations, growing by at most `slack`.
void mutateBytes(Bytes& b, size_t slack) {
    const size_t size = b.size();
    b.resize(size + slack);
    b.resize(LLVMFuzzerMutate(b.data(), size, b.size()));
}

std::vector<size_t> indicesOf(const std::vector<Chunk>& chunks, const char* type) {
    std::vector<size_t> out;
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == type) out.push_back(i);
    return out;
}

// The picture data, inflated; the IDAT chunks go and `at` says where they were.
std::optional<Bytes> takeImageData(std::vector<Chunk>& chunks, size_t& at) {
    Bytes compressed;
    at = chunks.size();
    for (size_t i = 0; i < chunks.size();) {
        if (chunks[i].type != "IDAT") {
            ++i;
            continue;
        }
        at = std::min(at, i);
        compressed.insert(compressed.end(), chunks[i].data.begin(), chunks[i].data.end());
        chunks.erase(chunks.begin() + std::ptrdiff_t(i));
    }
    if (at == chunks.size()) at = chunks.empty() ? 0 : chunks.size() - (chunks.back().type == "IEND");
    return kfuzz::inflate(compressed, kMaxRaw);
}

// The data compressed again, in one to four IDAT chunks at `at`.
void putImageData(std::vector<Chunk>& chunks, size_t at, const Bytes& raw, Rng& rng) {
    const Bytes compressed = kfuzz::deflate(raw);
    const size_t parts = 1 + pick(rng, 4);
    const size_t step = std::max<size_t>(1, (compressed.size() + parts - 1) / parts);
    std::vector<Chunk> idats;
    for (size_t i = 0; i < compressed.size(); i += step)
        idats.push_back(
            {"IDAT", Bytes(compressed.begin() + std::ptrdiff_t(i),
                           compressed.begin() + std::ptrdiff_t(std::min(compressed.size(), i + step)))});
    if (idats.empty()) idats.push_back({"IDAT", {}});
    chunks.insert(chunks.begin() + std::ptrdiff_t(std::min(at, chunks.size())), idats.begin(), idats.end());
}

// Rows for the header: every row's filter byte one of the five (now and then not), the rest noise.
Bytes freshRows(const kfuzz::PngHeader& h, Rng& rng) {
    Bytes raw = randomBytes(rng, std::min(kfuzz::rawImageBytes(h), kMaxRaw));
    size_t at = 0;
    for (const auto& pass : kfuzz::passRows(h))
        for (size_t r = 0; r < pass.rows && at < raw.size(); ++r, at += pass.rowBytes)
            raw[at] = uint8_t(pick(rng, 32) == 0 ? rng() : rng() % 5);
    return raw;
}

// Most pictures stay small: a large one costs the decoder a large buffer (and the run its speed).
void keepSmall(kfuzz::PngHeader& h, Rng& rng) {
    if (uint64_t(h.width) * h.height > 64 * 1024 && pick(rng, 64) != 0) h.height = 1 + pick(rng, 8);
}

uint32_t side(Rng& rng) {
    switch (pick(rng, 8)) {
        case 0:
            return 1 + pick(rng, kMaxSide);
        case 1:
            return pick(rng, 2) ? 1 : kMaxSide;
        default:
            return 1 + pick(rng, 33);
    }
}

// A new header of a valid kind (now and then not), small rows to match, a palette when it needs one.
void retype(std::vector<Chunk>& chunks, Rng& rng) {
    static constexpr uint8_t kKinds[][2] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                            {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    const auto& kind = kKinds[pick(rng, std::size(kKinds))];
    kfuzz::PngHeader h{side(rng), side(rng), kind[1], kind[0], 0, 0, uint8_t(pick(rng, 2))};
    keepSmall(h, rng);
    if (pick(rng, 16) == 0) h.depth = uint8_t(rng());
    if (pick(rng, 32) == 0) h.colour = uint8_t(rng() % 8);
    size_t at = 0;
    (void)takeImageData(chunks, at);
    std::erase_if(chunks, [](const Chunk& c) { return c.type == "IHDR" || c.type == "PLTE"; });
    chunks.insert(chunks.begin(), Chunk{"IHDR", kfuzz::headerData(h)});
    at = std::min(at, chunks.size());
    if (h.colour == 3) {
        const size_t entries = 1 + pick(rng, 1u << std::min<uint8_t>(h.depth, 8));
        chunks.insert(chunks.begin() + 1, Chunk{"PLTE", randomBytes(rng, entries * 3)});
        ++at;
    }
    at = std::max<size_t>(at, 1);
    if (chunks.empty() || chunks.back().type != "IEND") chunks.push_back({"IEND", {}});
    putImageData(chunks, std::min(at, chunks.size() - 1), freshRows(h, rng), rng);
}

// A chunk the decoder reads, of a plausible size for its kind.
Chunk ancillaryChunk(Rng& rng) {
    Chunk c{kAncillary[pick(rng, std::size(kAncillary))], {}};
    if (c.type == "zTXt" || c.type == "iCCP") {
        c.data = {'k', 'v', 0, 0};
        const Bytes z = kfuzz::deflate(randomBytes(rng, pick(rng, 300)));
        c.data.insert(c.data.end(), z.begin(), z.end());
    } else if (c.type == "tEXt" || c.type == "iTXt") {
        c.data = {'T', 'i', 't', 'l', 'e', 0};
        const Bytes rest = randomBytes(rng, pick(rng, 40));
        c.data.insert(c.data.end(), rest.begin(), rest.end());
    } else {
        static constexpr size_t kSizes[] = {0, 1, 2, 3, 4, 6, 7, 9, 13, 32, 256, 768};
        c.data = randomBytes(rng, kSizes[pick(rng, std::size(kSizes))]);
    }
    return c;
}

void tweakHeader(Chunk& ihdr, Rng& rng) {
    auto h = kfuzz::readHeader(ihdr);
    if (!h) return;
    switch (pick(rng, 6)) {
        case 0:
            h->width = side(rng);
            break;
        case 1:
            h->height = side(rng);
            break;
        case 2:
            h->depth = uint8_t(1u << pick(rng, 6));
            break;
        case 3:
            h->colour = uint8_t(pick(rng, 8));
            break;
        case 4:
            h->interlace ^= 1;
            break;
        default:
            (pick(rng, 2) ? h->compression : h->filter) = uint8_t(pick(rng, 3));
            break;
    }
    keepSmall(*h, rng);
    ihdr.data = kfuzz::headerData(*h);
}

void mutateChunks(std::vector<Chunk>& chunks, Rng& rng) {
    auto any = [&]() -> Chunk& { return chunks[pick(rng, uint32_t(chunks.size()))]; };
    switch (pick(rng, 10)) {
        case 0:
        case 1:
        case 2: {  // the rows themselves
            size_t at = 0;
            auto raw = takeImageData(chunks, at);
            Bytes rows = raw ? *raw : Bytes{};
            mutateBytes(rows, 64);
            putImageData(chunks, at, rows, rng);
            break;
        }
        case 3:
            retype(chunks, rng);
            break;
        case 4: {
            auto ihdr = indicesOf(chunks, "IHDR");
            if (!ihdr.empty()) tweakHeader(chunks[ihdr.front()], rng);
            break;
        }
        case 5:
            mutateBytes(any().data, 32);
            break;
        case 6:
            chunks.insert(chunks.begin() + std::ptrdiff_t(std::min<size_t>(
                                               1 + pick(rng, uint32_t(chunks.size())), chunks.size())),
                          ancillaryChunk(rng));
            break;
        case 7:
            if (chunks.size() > 1)
                chunks.erase(chunks.begin() + std::ptrdiff_t(pick(rng, uint32_t(chunks.size()))));
            break;
        case 8: {
            const Chunk copy = any();
            chunks.insert(chunks.begin() + std::ptrdiff_t(pick(rng, uint32_t(chunks.size()) + 1)), copy);
            break;
        }
        default:
            std::swap(any(), any());
            break;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    Rng rng(seed);
    auto chunks = kfuzz::readChunks(data, size);
    // Bytes that are no PNG, and now and then one that is, take libFuzzer's plain mutations.
    if (!chunks || chunks->empty() || pick(rng, 20) == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const uint32_t rounds = 1 + pick(rng, 3);
    for (uint32_t i = 0; i < rounds && !chunks->empty(); ++i) mutateChunks(*chunks, rng);
    Bytes out = kfuzz::writeChunks(*chunks);
    if (pick(rng, 32) == 0 && out.size() > 12)
        out[out.size() - 1 - pick(rng, 4)] ^= 0x5a;  // a checksum wrong
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(out.begin(), out.end(), data);
    return out.size();
}
