#pragma once
// One place every module's log lines go through: standard error, plus an optional sink
// that tests (and the headless harness) use to read what was logged.
#include <functional>
#include <string>

namespace platform {

using LogSink = std::function<void(const std::string& line)>;

// Writes one line (a newline is added) to standard error and to the sink, if any. Thread-safe.
void logLine(const std::string& line);

// Installs a sink that receives every line; pass nullptr to remove it. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// When false, lines go only to the sink (tests that expect noisy failures keep their output short).
void setLogToStderr(bool enabled);

}  // namespace platform
