#include "ProcessMemory.h"

#include <cstdlib>
#include <fstream>
#include <limits>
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

namespace {
// glibc's ceiling for the mapping threshold on 64-bit systems.
constexpr int kKeepEverythingBytes = 32 * 1024 * 1024;
constexpr int kOwnMappingBytes = 4 * 1024 * 1024;
}  // namespace

void keepFreedHeapMemory() {
    ::mallopt(M_MMAP_THRESHOLD, kKeepEverythingBytes);
    ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

void returnFreeHeapMemory() {
    ::mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    ::mallopt(M_TRIM_THRESHOLD, kOwnMappingBytes);
    ::malloc_trim(0);
}

void useOneHeapArena() { ::mallopt(M_ARENA_MAX, 1); }

}  // namespace platform
