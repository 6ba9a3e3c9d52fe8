/*
 * Formats the printf-style message, trims the file path to its last component, logs both with the
 * line number and aborts.
 */
#include "base/ccMacros.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace glimward {

void ccAssertionFailed(const char* file, int line, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    // Messages longer than 511 characters are cut.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    const char* slash = std::strrchr(file, '/');
    const char* base = slash ? slash + 1 : file;
    platform::logLine(std::string("Assertion failed: ") + message + " (" + base + ":" + std::to_string(line) + ")");
    std::abort();
}

}  // namespace glimward
