#pragma once
// Collects the log lines written while it lives, and keeps them off standard error.
#include <string>
#include <vector>

#include "platform/Log.h"

namespace glimward::test {

class LogCapture {
public:
    LogCapture() {
        previous_ = platform::setLogSink([this](const std::string& line) { lines.push_back(line); });
        platform::setLogToStderr(false);
    }
    ~LogCapture() {
        platform::setLogToStderr(true);
        platform::setLogSink(previous_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string joined() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;

private:
    platform::LogSink previous_;
};

}  // namespace glimward::test
