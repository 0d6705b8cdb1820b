// A harness script given with --script.
#include <string_view>

#include "FuzzTarget.h"
#include "eng/harness/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)eng::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
