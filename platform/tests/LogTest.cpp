/*
 * Checks that a sink installed with setLogSink receives each logged line in order; the old sink
 * and stderr output are then restored.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Log, SinkReceivesEveryLineInOrder) {
    std::vector<std::string> lines;
    platform::setLogToStderr(false);
    platform::LogSink old = platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    platform::logLine("first");
    platform::logLine("second");
    platform::setLogSink(old);
    platform::setLogToStderr(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
}
