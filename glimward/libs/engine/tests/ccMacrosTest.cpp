/*
 * Checks that NSAssert lets a true condition pass. On a false condition it must print its
 * printf-style message followed by the source file and line, then abort the process.
 */
#include <gtest/gtest.h>

#include "base/ccMacros.h"

namespace {

int checkedIndex(int index, int count) {
    NSAssert(index < count, "index %d is beyond %d", index, count);
    return index;
}

TEST(NSAssertDeathTest, LogsTheFilledMessageWithItsPlaceThenAborts) {
    EXPECT_EQ(checkedIndex(1, 2), 1);
    EXPECT_DEATH(checkedIndex(7, 3), "Assertion failed: index 7 is beyond 3 \\(ccMacrosTest\\.cpp:[0-9]+\\)");
}

TEST(NSAssertDeathTest, FixedMessageStopsTheProgram) {
    EXPECT_EXIT(NSAssert(false, "Argument must be non-nil"), ::testing::KilledBySignal(SIGABRT),
                "Assertion failed: Argument must be non-nil");
}

}  // namespace
