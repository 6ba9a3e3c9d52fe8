#include "platform/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case { std::string in; std::u32string out; };
    const Case cases[] = {
        {"", U""},
        {"A\n", U"A\n"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x80\x99", U"\u2019"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"\x80" "A", U"\uFFFDA"},          // a stray continuation byte
        {"\xE2\x80", U"\uFFFD\uFFFD"},     // cut off by the end
        {"\xE2" "AB", U"\uFFFDAB"},        // broken by an ASCII byte
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::decodeUtf8(c.in), c.out) << c.in;
    std::u32string reused = U"old text";
    platform::decodeUtf8("hi", reused);
    EXPECT_EQ(reused, U"hi");
}

}  // namespace
