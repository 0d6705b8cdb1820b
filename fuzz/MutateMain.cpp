// The ordinary build's run of a structure-aware mutator: from each seed, a chain of mutations, each
// fed to the target. It keeps the mutator building and shows (under the sanitizer presets) that
// neither it nor the target trips on what it makes. Byte mutations, libFuzzer's part, are stood in
// for by a few plain ones.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "FuzzMutator.h"
#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

std::minstd_rand gBytes(7);

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize) {
    switch (gBytes() % 3) {
        case 0:
            if (size > 0) data[gBytes() % size] ^= uint8_t(1u << (gBytes() % 8));
            return size;
        case 1:
            if (size < maxSize) data[size++] = uint8_t(gBytes());
            return size;
        default:
            return size > 0 ? size - 1 : 0;
    }
}

int main(int argc, char** argv) {
    constexpr size_t kMaxSize = 1 << 18;
    constexpr unsigned kChain = 64;
    size_t runs = 0;
    std::vector<fs::path> seeds;
    for (int i = 1; i < argc; ++i)
        for (const auto& e : fs::recursive_directory_iterator(argv[i]))
            if (e.is_regular_file()) seeds.push_back(e.path());
    for (const auto& p : seeds) {
        std::ifstream in(p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() > kMaxSize) continue;
        size_t size = bytes.size();
        bytes.resize(kMaxSize);
        for (unsigned i = 0; i < kChain; ++i) {
            size = LLVMFuzzerCustomMutator(bytes.data(), size, kMaxSize, unsigned(runs));
            if (size > kMaxSize) {
                std::fprintf(stderr, "%s: the mutator wrote %zu bytes into %zu\n", p.c_str(), size, kMaxSize);
                return EXIT_FAILURE;
            }
            LLVMFuzzerTestOneInput(bytes.data(), size);
            ++runs;
        }
    }
    std::printf("mutated and ran %zu inputs\n", runs);
    return runs > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
