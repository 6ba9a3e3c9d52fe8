#pragma once
// The one process-wide generator behind every random draw of the engine.
// It is the platform's generator, so that --seed repeats a whole run.

namespace glimward {

// A value in [0, 2^31 - 1], like POSIX random().
long ccRandom();
// Restarts the sequence; the same seed gives the same draws.
void ccSrandom(unsigned seed);

}  // namespace glimward
