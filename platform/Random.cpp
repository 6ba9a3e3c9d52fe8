/*
 * One process-wide Mersenne Twister sits behind a mutex, so every thread draws from a single
 * sequence. Unseeded, it starts from the fixed seed given, so each run repeats the same numbers
 * until seedRandom or seedRandomFromClock is called.
 */
#include "Random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace platform {
namespace {
struct Generator {
    std::mutex mutex;
    std::mt19937 engine{5489u};
};
Generator& generator() {
    static Generator g;
    return g;
}
}  // namespace

long random() {
    Generator& g = generator();
    std::lock_guard<std::mutex> lock(g.mutex);
    // Dropping the lowest of the 32 output bits leaves 31 bits, which is the range of POSIX
    // random().
    return static_cast<long>(g.engine() >> 1);
}

double randomUnit() {
    Generator& g = generator();
    std::lock_guard<std::mutex> lock(g.mutex);
    // Dividing by 2^32 maps 0..2^32-1 into [0, 1). The largest output gives about 0.99999999977,
    // never 1.
    return static_cast<double>(g.engine()) / 4294967296.0;
}

void seedRandom(std::uint32_t seed) {
    Generator& g = generator();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.engine.seed(seed);
}

std::uint32_t seedRandomFromClock() {
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
                 std::chrono::steady_clock::now().time_since_epoch().count();
    // The high half of the 64-bit tick mix is folded into the low half, so both halves' bits reach
    // the seed.
    auto seed = static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
    seedRandom(seed);
    return seed;
}

}  // namespace platform
