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
}  // namespace

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (toStderr()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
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
