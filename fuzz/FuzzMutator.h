#pragma once
// Structure-aware mutators: a target's own way of changing an input, given to libFuzzer in place
// of its byte mutations. They call back into libFuzzer's byte mutations for the parts that are
// plain bytes. Built only under the fuzz preset.

#include <cstddef>
#include <cstdint>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed);
