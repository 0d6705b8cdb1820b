#pragma once
// One fuzz target: a function fed arbitrary bytes that must neither crash nor hang nor leak,
// whatever the bytes are. Under the fuzz preset it is driven by libFuzzer; in the ordinary build
// the same target replays its seed corpus as a test.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
