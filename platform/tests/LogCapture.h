#pragma once
// Collects the lines logged while it lives, and keeps them off standard error.
#include <string>
#include <vector>

#include "platform/Log.h"

struct LogCapture {
    std::vector<std::string> lines;
    platform::LogSink old;
    LogCapture() {
        platform::setLogToStderr(false);
        old = platform::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        platform::setLogSink(old);
        platform::setLogToStderr(true);
    }
    bool contains(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};
