/*
 * Draws integers and floats from one shared generator, so after seedRandom() the order of calls
 * decides what each receives.
 */
#include "eng/core/Random.h"

namespace eng {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void seedRandom(unsigned seed) {
    randomEngine().seed(seed);
}

int randomInt(int lo, int hi) {
    // The distribution requires lo <= hi; randomInt(5, 2) therefore draws from 2 to 5.
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(randomEngine());
}

float random01() {
    return std::uniform_real_distribution<float>(0.f, 1.f)(randomEngine());
}

}  // namespace eng
