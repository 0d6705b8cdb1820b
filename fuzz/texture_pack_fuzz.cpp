// A texture pack's property list, read from a file as the game reads its packs (the pack's picture
// is never there, so only the list is exercised).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "eng/sprite/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/kelvara-fuzz-pack-" + std::to_string(::getpid()) + ".plist";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);  // an empty input comes with no data at all
    std::fclose(f);
    auto& cache = eng::SpriteFrameCache::instance();
    if (cache.addSpriteFramesWithFile(path)) cache.removeSpriteFramesFromFile(path);
    std::remove(path.c_str());
    return 0;
}
