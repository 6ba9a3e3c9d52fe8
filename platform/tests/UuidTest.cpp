/*
 * Checks that newUUIDString gives uppercase version-4 UUIDs in the hyphenated 8-4-4-4-12 form, and
 * a new one each call.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/Uuid.h"

namespace {

TEST(Uuid, VersionFourInStandardFormAndNewEachCall) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string uuid = platform::newUUIDString();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    // The set keeps one copy of each string, so any repeat leaves fewer than 64.
    EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
