/*
 * Checks that CCLog adds the "Engine: " prefix, cuts the message to kCCMaxLogLength characters,
 * and that a failing CCAssert logs and stops the process. capture turns stderr off and swaps in a
 * collecting sink around the body.
 */
#include "CCLog.h"
#include "CCMacros.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> capture(void (*body)()) {
    std::vector<std::string> lines;
    platform::setLogToStderr(false);
    platform::LogSink old = platform::setLogSink([&](const std::string& line) { lines.push_back(line); });
    body();
    // The previous sink and stderr output are restored, so later tests log normally.
    platform::setLogSink(old);
    platform::setLogToStderr(true);
    return lines;
}

}  // namespace

TEST(CCLog, PrefixesAndFormats) {
    const auto lines = capture([] { CCLog("value %d of %s", 3, "x"); });
    EXPECT_EQ(lines, (std::vector<std::string>{"Engine: value 3 of x"}));
}

TEST(CCLog, CutsLongMessages) {
    const auto lines = capture([] { CCLog("%s", std::string(20000, 'z').c_str()); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), std::string("Engine: ").size() + kCCMaxLogLength);
}

TEST(CCAssertDeathTest, LogsAndStops) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(CCAssert(1 + 1 == 3, "sums are off"), "Engine: Assert failed: sums are off");
}
