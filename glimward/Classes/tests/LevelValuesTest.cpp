/*
 * Checks the conversions that read level plist values of any kind into ints, floats, bools,
 * points, file names, word lists and group IDs. Each table pairs an input value with its expected
 * result. Text inputs come through `text`, and other kinds are built directly, to show how the
 * converters treat non-text values. The tables show the fallback to zero or false on input that
 * cannot be read, and the clamping on overflow.
 */
#include "LevelValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace glimward {
namespace {

using platform::PlistValue;

// Wraps a C string as a plist string value, keeping the tables short.
PlistValue text(const char* s) { return PlistValue::string(s); }

TEST(LevelValues, IntegersReadSignAndLeadingDigitsAndSaturate) {
    struct Case {
        PlistValue in;
        int out;
    };
    // Leading spaces and a sign are read, and digits stop at the first other character ("3.9"
    // gives 3). A sign separated from its digits gives 0. Values past the int range clamp to
    // INT_MAX or INT_MIN. Reals truncate toward zero (-2.7 gives -2), NaN gives 0, and a dict or
    // an empty value gives 0.
    const Case cases[] = {
        {text(" -12abc"), -12},        {text("+7"), 7},          {text("abc"), 0},
        {text(""), 0},                 {text("  42  "), 42},     {text("99999999999"), INT_MAX},
        {text("-99999999999"), INT_MIN}, {text("3.9"), 3},       {text("- 5"), 0},
        {PlistValue::integer(99999999999), INT_MAX},             {PlistValue::real(-2.7), -2},
        {PlistValue::boolean(true), 1}, {PlistValue(), 0},       {PlistValue::dict(), 0},
        {PlistValue::real(NAN), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(levelInt(c.in), c.out) << c.in.toText();
}

TEST(LevelValues, RealsReadADecimalFractionButNoHexInfinityOrNaN) {
    struct Case {
        PlistValue in;
        float out;
    };
    // Decimal fractions and exponents are read ("1e2" gives 100). Hex, inf and nan text give 0,
    // and so does a real infinity. Overflowing text or reals clamp to the largest float,
    // 3.4028235e38.
    const Case cases[] = {
        {text("3.5x"), 3.5f},  {text(" -0.25"), -0.25f}, {text(".5"), 0.5f},  {text("1e2"), 100.0f},
        {text("0x10"), 0.0f},  {text("inf"), 0.0f},      {text("nan"), 0.0f}, {text("-"), 0.0f},
        {text("1e99"), 3.4028235e38f},                   {PlistValue::integer(3), 3.0f},
        {PlistValue::real(1e300), 3.4028235e38f},        {PlistValue::real(INFINITY), 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(levelReal(c.in), c.out) << c.in.toText();
}

TEST(LevelValues, BooleansAcceptYesTrueAndNonZeroDigits) {
    struct Case {
        PlistValue in;
        bool out;
    };
    // Text starting with y or t, in either case, is true, and so is a digit string that is not all
    // zeros ("007" and " +1"). "000", "no", "false" and the empty string are false. Numbers are
    // true when non-zero.
    const Case cases[] = {
        {text("yes"), true},  {text("T"), true},   {text("007"), true},  {text(" +1"), true},
        {text("true"), true}, {text("0"), false},  {text("no"), false},  {text("000"), false},
        {text(""), false},    {text("false"), false}, {PlistValue::integer(2), true},
        {PlistValue::real(0), false}, {PlistValue::boolean(true), true}, {PlistValue(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(levelBool(c.in), c.out) << c.in.toText();
}

TEST(LevelValues, PointsNeedTwoRealsInBraces) {
    struct Case {
        const char* in;
        float x, y;
    };
    // Both numbers and both braces are needed; a missing brace, a single number or a non-number
    // gives the origin. Spaces around the parts are allowed.
    const Case cases[] = {
        {"{120, 48.5}", 120, 48.5f}, {" { -3 ,4 } ", -3, 4}, {"{12}", 0, 0},        {"12, 4", 0, 0},
        {"{1, 2", 0, 0},            {"{a, 2}", 0, 0},       {"{1000, 400}", 1000, 400},
    };
    for (const Case& c : cases) {
        const CGPoint p = levelPoint(text(c.in));
        EXPECT_EQ(p.x, c.x) << c.in;
        EXPECT_EQ(p.y, c.y) << c.in;
    }
    EXPECT_TRUE(CGPointEqualToPoint(levelPoint(PlistValue::integer(3)), CGPointZero));
}

TEST(LevelValues, KeysNameFilesWordsAndGroups) {
    // The number is padded to three digits.
    EXPECT_EQ(levelFileName(7), "Level007.plist");
    EXPECT_EQ(levelFileName(123), "Level123.plist");
    EXPECT_EQ(levelWords("rain  snow wind"), (std::vector<std::string>{"rain", "snow", "wind"}));
    EXPECT_TRUE(levelWords("").empty());
    EXPECT_EQ(levelString(PlistValue::integer(3)), "3");
    EXPECT_EQ(levelString(PlistValue::dict()), "");
    EXPECT_FALSE(isLevelGroupID("0"));
    EXPECT_FALSE(isLevelGroupID(""));
    // Group IDs are checked as text: "0" is not a group ID but "00" is.
    EXPECT_TRUE(isLevelGroupID("00"));
}

}  // namespace
}  // namespace glimward
