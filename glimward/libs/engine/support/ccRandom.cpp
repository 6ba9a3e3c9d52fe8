/*
 * Forwards both calls to the platform's generator and adds nothing of its own.
 */
#include "support/ccRandom.h"

#include "platform/Random.h"

namespace glimward {

long ccRandom() { return platform::random(); }

void ccSrandom(unsigned seed) { platform::seedRandom(seed); }

}  // namespace glimward
