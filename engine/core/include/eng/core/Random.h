#pragma once
// The engine's shared random engine (seeded by --seed). The C library's rand() is separate.

#include <random>

namespace eng {

std::mt19937& randomEngine();
void seedRandom(unsigned seed);
// Uniform integer in [lo, hi], both ends included.
int randomInt(int lo, int hi);
// Uniform float in [0, 1).
float random01();

}  // namespace eng
