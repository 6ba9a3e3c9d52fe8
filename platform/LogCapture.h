#pragma once
// For tests of every module: records every log line while it lives, and keeps them off
// standard error.
#include "Log.h"

#include <string>
#include <vector>

namespace platform {

class LogCapture {
public:
    LogCapture() {
        setLogToStderr(false);
        old_ = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        setLogSink(old_);
        setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }
    // Every line, one a line, for failure messages.
    std::string all() const {
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    }

    std::vector<std::string> lines;

private:
    LogSink old_;
};

}  // namespace platform
