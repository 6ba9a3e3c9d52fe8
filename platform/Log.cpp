/*
 * Sends each log line either into the calling thread's innermost active LogHold or, under one
 * mutex, to standard error and the installed sink. Holds chain through a thread-local pointer: a
 * new hold remembers the innermost one before it and takes its place, and a stopping hold hands
 * that place back.
 */
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool& toStderr() {
    static bool on = true;
    return on;
}
// The innermost hold of this thread.
thread_local LogHold* heldBy = nullptr;
}  // namespace

LogHold::LogHold() : outer_(heldBy) { heldBy = this; }

LogHold::~LogHold() { release(); }

void LogHold::stop() {
    if (!holding_) return;
    holding_ = false;
    // Only the innermost hold unlinks itself; a hold stopped out of order just stops holding, and
    // logLine then sends lines past it.
    if (heldBy == this) heldBy = outer_;
}

void LogHold::release() {
    stop();
    std::vector<std::string> lines;
    // Emptied before logging, so a second release, such as the destructor's, writes nothing twice;
    // stop has already run, so these lines go out instead of back in.
    lines.swap(lines_);
    for (const std::string& line : lines) logLine(line);
}

std::string LogHold::take() {
    stop();
    std::string joined;
    // Lines "a" and "b" come back as "a; b"; with no lines the result is empty.
    for (const std::string& line : lines_) joined += (joined.empty() ? "" : "; ") + line;
    lines_.clear();
    return joined;
}

void logLine(const std::string& line) {
    // Only the innermost hold is checked: once it has stopped, lines go out even while an outer
    // hold still holds.
    if (LogHold* hold = heldBy; hold && hold->holding_) {
        hold->lines_.push_back(line);
        return;
    }
    std::lock_guard<std::mutex> lock(logMutex());
    if (toStderr()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // The sink runs with the mutex held, so it gets lines one at a time from all threads.
    if (sink()) sink()(line);
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogToStderr(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex());
    toStderr() = enabled;
}

}  // namespace platform
