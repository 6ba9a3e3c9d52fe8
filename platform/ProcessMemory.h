#pragma once
// How much memory a running process holds, read from /proc, for the memory checks of tests and
// benchmarks that watch a game from outside; and giving a process's unused heap back.

#include <cstddef>

namespace platform {

// The process's resident size in KB (VmRSS); 0 when it cannot be read, as for a process that has ended.
long residentKilobytes(int pid);

// For a burst of large, short-lived buffers (pictures decoded at launch): freed blocks, large
// ones too, stay in the heap for the next allocation instead of going back to the system, so the
// GL driver's texture storage reuses pages already mapped rather than faulting in fresh ones.
void keepFreedHeapMemory();

// Ends such a burst: hands the heap's free pages back to the system, in every thread's arena, and
// from then on large blocks get mappings of their own and a heap top with megabytes free is trimmed.
void returnFreeHeapMemory();

// Hands the heap's free pages back to the system now, leaving the allocator's settings as they are.
void trimHeap();

// Makes every thread allocate from the one main heap. Called first thing in main: a worker that
// decodes a picture or opens a device otherwise keeps an arena of its own, megabytes of freed
// memory no other thread can reuse.
void useOneHeapArena();

// Asks for the whole 2 MB pages inside a large block about to be filled, so it faults in a few
// large pages instead of hundreds of small ones. Call before the first write; harmless elsewhere.
void preferLargePages(void* block, std::size_t bytes);

}  // namespace platform
