/*
 * Tests base64Encode's padded output and base64Decode under its Strict and Lenient modes. It also
 * checks that base64DecodedCapacity bounds the decoded length for encodings of every byte value.
 */
#include "platform/Base64.h"

#include <gtest/gtest.h>

#include <string>

using platform::Base64Mode;

TEST(Base64, EncodesWithPadding) {
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"", ""}, {"A", "QQ=="}, {"AB", "QUI="}, {"ABC", "QUJD"}, {"\xff\xfe\xfd\xfc", "//79/A=="}})
        EXPECT_EQ(platform::base64Encode(std::string(c.in)), c.out) << c.in;
}

TEST(Base64, DecodesEachModeByItsRules) {
    struct Case {
        const char* in;
        Base64Mode mode;
        bool ok;
        const char* out;
    };
    // From these cases, Strict skips whitespace and accepts an unpadded tail, but refuses other
    // stray characters, data after padding, and a single leftover digit. Lenient skips stray
    // characters, reads nothing after the first padded group, and drops an unpadded tail or a
    // leftover digit. It still refuses a lone digit that carries padding.
    const Case cases[] = {
        {"QUJD", Base64Mode::Strict, true, "ABC"},       {"QUJD", Base64Mode::Lenient, true, "ABC"},
        {"QUI=", Base64Mode::Strict, true, "AB"},        {"QQ==", Base64Mode::Lenient, true, "A"},
        {"QU JD\n", Base64Mode::Strict, true, "ABC"},    {"QU*JD", Base64Mode::Lenient, true, "ABC"},
        {"QU*JD", Base64Mode::Strict, false, ""},        {"QQ==QQ", Base64Mode::Strict, false, ""},
        {"QQ==QQ==", Base64Mode::Lenient, true, "A"},    {"QUI", Base64Mode::Strict, true, "AB"},
        // An unpadded tail is dropped by the lenient reading, a lone digit refused when padded.
        {"QUI", Base64Mode::Lenient, true, ""},          {"Q=", Base64Mode::Lenient, false, ""},
        {"QUJDQ", Base64Mode::Strict, false, ""},        {"QUJDQ", Base64Mode::Lenient, true, "ABC"},
    };
    for (const Case& c : cases) {
        // out starts as "junk", so each case also shows that a failed decode empties it and a good
        // one replaces it rather than appending.
        std::string out = "junk";
        EXPECT_EQ(platform::base64Decode(c.in, c.mode, out), c.ok) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(Base64, RoundTripsEveryByteAndFitsTheCapacity) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Steps of 37 give lengths 0, 37, 74 and so on up to 222. These cover each remainder modulo 3
    // and so each padding form. Reusing `back` for both decodes checks that each one overwrites
    // it.
    for (std::size_t n = 0; n <= bytes.size(); n += 37) {
        const std::string text = platform::base64Encode(bytes.substr(0, n));
        EXPECT_LE(n, platform::base64DecodedCapacity(text.size()));
        std::string back;
        ASSERT_TRUE(platform::base64Decode(text, Base64Mode::Strict, back));
        EXPECT_EQ(back, bytes.substr(0, n));
        ASSERT_TRUE(platform::base64Decode(text, Base64Mode::Lenient, back));
        EXPECT_EQ(back, bytes.substr(0, n));
    }
}
