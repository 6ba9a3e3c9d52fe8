#pragma once

namespace engine {

// Smallest power of two >= x; 0 stays 0 and values above 2^31 give 0.
unsigned int ccNextPOT(unsigned int x);

}  // namespace engine
