#pragma once
// How many cores this process may run on: its CPU affinity, not the machine's count, so a game
// held to two cores sizes its worker pools for two.

namespace platform {

// At least 1.
int usableCores();

}  // namespace platform
