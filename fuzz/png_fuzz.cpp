// Picture bytes from a server: the checks made before decoding, then the decoder only for what
// passes them (as the game does with every picture from outside).
#include <vector>

#include "FuzzTarget.h"
#include "eng/render/Png.h"
#include "eng/render/PngHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto header = eng::checkOutsidePng(data, size, 1024, 1024);
    if (!header) return 0;
    auto image = eng::loadPng(std::vector<unsigned char>(data, data + size));
    if (image && (uint32_t(image->width) != header->width || uint32_t(image->height) != header->height))
        __builtin_trap();  // the decoder must give what the header promised
    return 0;
}
