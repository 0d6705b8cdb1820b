// Replays files (or every file of folders) through the target: the ordinary build's form of a fuzz
// target, run by ctest over the seed corpus.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    size_t runs = 0;
    auto replay = [&](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++runs;
    };
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file()) replay(e.path());
        } else {
            replay(p);
        }
    }
    LLVMFuzzerTestOneInput(nullptr, 0);  // the empty input, always
    std::printf("replayed %zu inputs\n", runs + 1);
    return runs > 0 ? 0 : 1;
}
