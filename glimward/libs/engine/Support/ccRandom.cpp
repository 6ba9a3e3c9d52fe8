/*
 * Serialises every draw and every reseed through one mutex around a Mersenne Twister seeded with
 * 1, so unseeded runs repeat.
 */
#include "ccRandom.h"

#include <mutex>
#include <random>

namespace glimward {
namespace {

std::mutex& generatorMutex() {
    static std::mutex m;
    return m;
}

std::mt19937& generator() {
    static std::mt19937 g(1u);
    return g;
}

}  // namespace

long ccRandom() {
    std::lock_guard<std::mutex> lock(generatorMutex());
    // Shifting the 32-bit output right by one keeps the result within 31 bits.
    return static_cast<long>(generator()() >> 1);
}

void ccSrandom(unsigned seed) {
    std::lock_guard<std::mutex> lock(generatorMutex());
    generator().seed(seed);
}

}  // namespace glimward
