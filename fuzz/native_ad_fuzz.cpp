// The ad network's response and the location service's answer (the same bytes through both).
#include <string_view>

#include "FuzzTarget.h"
#include "ads/NativeAds.h"
#include "ads/TextLimit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)NativeAds::readResponse(text);
    (void)NativeAds::readLocation(text);
    (void)ads::clipText(text, NativeAds::kMaxLabelChars);
    return 0;
}
