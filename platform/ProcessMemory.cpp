/*
 * Reads a process's resident size from its /proc status file and adjusts glibc malloc through
 * mallopt: keeping freed memory during a burst of large allocations, giving it back afterwards,
 * limiting the heap to one arena, and advising huge pages for the aligned span of a block. These
 * settings are process-wide, so keepFreedHeapMemory and returnFreeHeapMemory bracket a burst.
 */
#include "ProcessMemory.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <malloc.h>
#include <string>
#include <sys/mman.h>

namespace platform {

// A line "VmRSS:   1234 kB" yields 1234, since strtol skips the spaces and stops at " kB". A
// missing file or no such line yields 0.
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
// After a burst, blocks of 4 MB or more get their own mapping again, and a free heap top of more
// than 4 MB is trimmed.
constexpr int kOwnMappingBytes = 4 * 1024 * 1024;
}  // namespace

void keepFreedHeapMemory() {
    ::mallopt(M_MMAP_THRESHOLD, kKeepEverythingBytes);
    ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

void returnFreeHeapMemory() {
    ::mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    ::mallopt(M_TRIM_THRESHOLD, kOwnMappingBytes);
    // The thresholds only act on later frees; malloc_trim(0) releases the memory that is already
    // free.
    trimHeap();
}

void trimHeap() { ::malloc_trim(0); }

void useOneHeapArena() { ::mallopt(M_ARENA_MAX, 1); }

void preferLargePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // For example, start 0x1F0000 with 3 MB gives first 0x200000 and end 0x4F0000 rounded down to
    // 0x400000, which is one whole large page.
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
    // Only whole large pages: advising a partly used page would change its neighbours' memory too.
    if (block && end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace platform
