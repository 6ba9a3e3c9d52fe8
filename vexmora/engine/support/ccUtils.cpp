/*
 * Rounds up to a power of two by setting every bit below the highest one: 5 becomes 4, then 7,
 * then 8.
 */
#include "ccUtils.h"

#include <cstdint>

namespace engine {

unsigned int ccNextPOT(unsigned int x) {
    uint32_t v = x;
    v = v - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<uint32_t>(v + 1);
}

}  // namespace engine
