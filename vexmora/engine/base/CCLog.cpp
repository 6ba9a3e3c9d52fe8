/*
 * Formats a printf-style message into a stack buffer capped at kCCMaxLogLength characters and
 * sends it with the "Engine: " prefix.
 */
#include "CCLog.h"

#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

void CCLog(const char* format, ...) {
    // The extra byte holds the terminating NUL, so vsnprintf keeps at most kCCMaxLogLength
    // characters.
    char buffer[kCCMaxLogLength + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    platform::logLine(std::string("Engine: ") + buffer);
}

}  // namespace engine
