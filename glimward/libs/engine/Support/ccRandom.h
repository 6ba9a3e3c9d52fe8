#pragma once
// The one process-wide generator behind every random draw of the engine.
// It stands in for the platform's generator until that exists; callers use only these names.

namespace glimward {

// A value in [0, 2^31 - 1], like POSIX random().
long ccRandom();
// Restarts the sequence; the same seed gives the same draws.
void ccSrandom(unsigned seed);

}  // namespace glimward
