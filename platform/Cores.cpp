/*
 * Counts the CPUs in this process's affinity mask, falling back to the machine's hardware thread
 * count and then to 1.
 */
#include "Cores.h"

#include <sched.h>

#include <thread>

namespace platform {

int usableCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? static_cast<int>(machine) : 1;
}

}  // namespace platform
