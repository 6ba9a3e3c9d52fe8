#pragma once
// The one generator behind every rand/random call of the games, so that a seed repeats a whole run.
#include <cstdint>

namespace platform {

// A value in [0, 2^31 - 1], like POSIX random().
long random();
// A value in [0, 1).
double randomUnit();
void seedRandom(std::uint32_t seed);
// Seeds from the clock; the seed used is returned so a run can be logged and repeated.
std::uint32_t seedRandomFromClock();

}  // namespace platform
