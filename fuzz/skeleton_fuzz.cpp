// Skeletal animations: the first line chooses what the rest is, an atlas or skeleton JSON (read
// against a small fixed atlas).
#include <string_view>

#include "FuzzTarget.h"
#include "eng/skeleton/Atlas.h"
#include "eng/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool atlasInput = !text.empty() && text.front() == 'A';
    if (!text.empty()) text.remove_prefix(1);
    if (atlasInput) {
        (void)eng::Atlas::parse(text, "");
        return 0;
    }
    static const auto atlas = eng::Atlas::parse(
        "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nhead\n  rotate: "
        "false\n"
        "  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n",
        "");
    (void)eng::SkeletonData::parse(text, atlas, 1.0f);
    return 0;
}
