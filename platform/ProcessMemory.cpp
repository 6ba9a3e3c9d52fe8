#include "ProcessMemory.h"

#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace platform {

long residentKilobytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

void returnFreeHeapMemory() { ::malloc_trim(0); }

void useOneHeapArena() { ::mallopt(M_ARENA_MAX, 1); }

}  // namespace platform
