#pragma once
// The engine's names for the one process-wide generator (the platform's), so that a seed given to
// either repeats every draw of the run.

namespace glimward {

// A value in [0, 2^31 - 1], like POSIX random().
long ccRandom();
// Restarts the sequence; the same seed gives the same draws.
void ccSrandom(unsigned seed);

}  // namespace glimward
