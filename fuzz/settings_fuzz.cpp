// A settings file given with --settings.
#include <string_view>

#include "FuzzTarget.h"
#include "app/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings::reset();
    (void)Settings::overrideFromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
