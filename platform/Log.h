#pragma once
// One place every module's log lines go through: standard error, plus an optional sink
// that tests (and the headless harness) use to read what was logged.
#include <functional>
#include <string>
#include <vector>

namespace platform {

using LogSink = std::function<void(const std::string& line)>;

// Writes one line (a newline is added) to standard error and to the sink, if any. Thread-safe.
void logLine(const std::string& line);

// Installs a sink that receives every line; pass nullptr to remove it. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// While alive, the lines this thread logs wait in the hold instead of going out, so that a caller
// that recovers from a failure can say it in one line. What still waits at the end goes out then.
class LogHold {
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;
    // Writes the waiting lines now; later lines go out as they come.
    void release();
    // Drops the waiting lines and gives them back joined by "; "; later lines go out as they come.
    std::string take();

private:
    void stop();
    friend void logLine(const std::string& line);
    LogHold* outer_ = nullptr;
    bool holding_ = true;
    std::vector<std::string> lines_;
};

// When false, lines go only to the sink (tests that expect noisy failures keep their output short).
void setLogToStderr(bool enabled);

}  // namespace platform
