// Picture bytes from a server: the header check, then the decoder only for what passes it.
#include <vector>

#include "FuzzTarget.h"
#include "eng/render/Png.h"
#include "eng/render/PngHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto header = eng::readPngSize(data, size);
    if (!header || !eng::pngFits(*header, 1024, 1024)) return 0;
    auto image = eng::loadPng(std::vector<unsigned char>(data, data + size));
    if (image && (uint32_t(image->width) != header->width || uint32_t(image->height) != header->height))
        __builtin_trap();  // the decoder must give what the header promised
    return 0;
}
