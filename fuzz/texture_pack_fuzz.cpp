// A texture pack as the game reads its packs: the property list from the fuzzer, written to a file
// in a folder of this process's own, with a small valid atlas beside it under the name the list
// gives (atlas.png) and under the name it falls back to (pack.png), so that the frames are cut out.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "PngChunks.h"
#include "eng/sprite/SpriteFrameCache.h"

namespace {

constexpr uint32_t kAtlasSide = 64;

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;  // an empty input has no data at all
    return std::fclose(f) == 0 && ok;
}

const kfuzz::Bytes& atlas() {
    static const auto* bytes = [] {
        kfuzz::Bytes pixels(size_t(kAtlasSide) * kAtlasSide * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
        return new kfuzz::Bytes(kfuzz::encodeRgba(kAtlasSide, kAtlasSide, pixels));
    }();
    return *bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made and emptied again on every input: nothing is left behind whenever the run ends.
    static const std::string dir = "/tmp/kelvara-fuzz-pack-" + std::to_string(::getpid());
    const std::string plist = dir + "/pack.plist";
    const char* const atlases[] = {"/atlas.png", "/pack.png"};
    ::mkdir(dir.c_str(), 0700);
    bool ready = writeFile(plist, data, size);
    for (const char* a : atlases) ready = ready && writeFile(dir + a, atlas().data(), atlas().size());
    auto& cache = eng::SpriteFrameCache::instance();
    if (ready && cache.addSpriteFramesWithFile(plist)) cache.removeSpriteFramesFromFile(plist);
    std::remove(plist.c_str());
    for (const char* a : atlases) std::remove((dir + a).c_str());
    ::rmdir(dir.c_str());
    return 0;
}
