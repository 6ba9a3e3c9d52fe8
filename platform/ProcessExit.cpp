/*
 * Ends the process with a status right away, skipping exit-time teardown, unless the build checks
 * for leaks at exit; that check needs an ordinary return to the caller.
 */
#include "ProcessExit.h"

#include <cstdio>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define PLATFORM_CHECKS_LEAKS_AT_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_CHECKS_LEAKS_AT_EXIT 1
#endif

namespace platform {

int endProcess(int status) {
#ifdef PLATFORM_CHECKS_LEAKS_AT_EXIT
    return status;
#else
    // This flushes every open output stream, because _exit drops whatever is still buffered in
    // stdio.
    std::fflush(nullptr);
    ::_exit(status);
#endif
}

}  // namespace platform
