#pragma once
// The engine's one way to stop on a programming error: the message is logged, then the process aborts.
// Assertions stay on in every build: they guard rules whose breach would corrupt state silently.

namespace glimward {

// Logs "Assertion failed: <message> (<file>:<line>)" through the platform log, then aborts.
[[noreturn]] void ccAssertionFailed(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace glimward

// NSAssert(condition, "fixed message") or NSAssert(condition, "format %d", values...).
#define NSAssert(condition, ...)                                                 \
    do {                                                                         \
        if (!(condition)) ::glimward::ccAssertionFailed(__FILE__, __LINE__, __VA_ARGS__); \
    } while (0)
