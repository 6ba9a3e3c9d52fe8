#pragma once
// How much memory a running process holds, read from /proc; for the memory checks of tests and
// benchmarks that watch a game from outside.

namespace platform {

// The process's resident size in KB (VmRSS); 0 when it cannot be read, as for a process that has ended.
long residentKilobytes(int pid);

}  // namespace platform
