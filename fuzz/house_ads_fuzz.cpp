// The cross-promotion server's list.
#include <string_view>

#include "FuzzTarget.h"
#include "ads/InternalAds.h"

// Feeds the bytes as text to readList and traps if an accepted list exceeds kMaxListEntries; a
// rejected one passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto list = OrvikInternalAds::readList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (list && list->ads.size() > OrvikInternalAds::kMaxListEntries) __builtin_trap();
    return 0;
}
