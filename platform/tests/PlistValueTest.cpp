/*
 * Tests PlistValue on its own: the text each kind turns into, typed getters that convert or return
 * the caller's fallback, lookups and edits that do nothing on a missing key or the wrong kind, and
 * a dictionary that keeps insertion order through replacement, removal and copying.
 */
#include "platform/PlistValue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using platform::PlistValue;

TEST(PlistValue, ToTextGivesTheFirstEnginesNumberText) {
    struct Case { PlistValue value; const char* text; };
    // Reals use no more digits than they need: 1/3 comes out at 16 digits, 2.0 as "2", and 1e21
    // with an exponent. Booleans give 1 or 0, and containers and data give empty text.
    const Case cases[] = {
        {PlistValue::integer(2), "2"},
        {PlistValue::integer(-1), "-1"},
        {PlistValue::integer(1000), "1000"},
        {PlistValue::real(1.5), "1.5"},
        {PlistValue::real(0.1), "0.1"},
        {PlistValue::real(2.0), "2"},
        {PlistValue::real(-0.25), "-0.25"},
        {PlistValue::real(1e21), "1e+21"},
        {PlistValue::real(1.0 / 3.0), "0.3333333333333333"},
        {PlistValue::boolean(true), "1"},
        {PlistValue::boolean(false), "0"},
        {PlistValue::string("text"), "text"},
        {PlistValue::date("2013-04-01T12:00:00Z"), "2013-04-01T12:00:00Z"},
        {PlistValue::array(), ""},
        {PlistValue::dict(), ""},
        {PlistValue::data("ab"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.toText(), c.text);
}

TEST(PlistValue, TypedGettersConvertOrFallBack) {
    struct Case { PlistValue value; int asInt; double asReal; bool asBool; };
    // asInt truncates reals (2.7 gives 2) and falls back when the value is NaN or outside int, as
    // 2^40 is. Strings give their leading number, skipping leading blanks and stopping at the
    // first other character. "YES" holds no number yet is true, while "0" is false.
    const Case cases[] = {
        {PlistValue::integer(7), 7, 7.0, true},
        {PlistValue::real(2.7), 2, 2.7, true},
        {PlistValue::real(NAN), -5, NAN, true},
        {PlistValue::integer(1LL << 40), -5, 1099511627776.0, true},
        {PlistValue::boolean(true), 1, 1.0, true},
        {PlistValue::string(" 12abc"), 12, 12.0, true},
        {PlistValue::string("2.5"), 2, 2.5, true},
        {PlistValue::string("YES"), -5, -5.0, true},
        {PlistValue::string("0"), 0, 0.0, false},
        {PlistValue::string("abc"), -5, -5.0, false},
        {PlistValue::dict(), -5, -5.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toText());
        EXPECT_EQ(c.value.asInt(-5), c.asInt);
        // NaN equals nothing, itself included, so it is checked with isnan.
        if (std::isnan(c.asReal))
            EXPECT_TRUE(std::isnan(c.value.asReal(-5.0)));
        else
            EXPECT_DOUBLE_EQ(c.value.asReal(-5.0), c.asReal);
        EXPECT_EQ(c.value.asBool(false), c.asBool);
    }
}

TEST(PlistValue, LookupsOnMissingOrWrongTypesAreSafe) {
    PlistValue d;
    d.set("n", PlistValue::integer(3));
    EXPECT_TRUE(d.get("absent").isNull());
    EXPECT_TRUE(d.get("n").get("deeper").isNull());
    EXPECT_TRUE(d.at(5).isNull());
    EXPECT_EQ(d.keyAt(5), "");
    EXPECT_EQ(d.getString("n", "dflt"), "dflt");
    EXPECT_EQ(d.getInt("absent", 9), 9);
    PlistValue s = PlistValue::string("x");
    // set on a string still returns something that takes a further set, and neither that set nor
    // push changes the string.
    s.set("k", PlistValue::integer(1)).set("deeper", PlistValue::integer(2));
    s.push(PlistValue::integer(1));
    EXPECT_TRUE(s.isString());
    EXPECT_EQ(s.size(), 0u);
}

TEST(PlistValue, LargeDictionaryKeepsOrderThroughReplaceAndRemove) {
    PlistValue d;
    for (int i = 0; i < 100; ++i) d.set("k" + std::to_string(i), PlistValue::integer(i));
    d.set("k10", PlistValue::string("ten"));
    ASSERT_TRUE(d.remove("k0"));
    EXPECT_FALSE(d.remove("k0"));
    EXPECT_EQ(d.size(), 99u);
    // Removing k0 moves every later key up one place, so k10, replaced where it stood, sits at
    // index 9 after k1 to k9.
    EXPECT_EQ(d.keyAt(9), "k10");
    EXPECT_EQ(d.getString("k10"), "ten");
    EXPECT_EQ(d.getInt("k99"), 99);
    EXPECT_EQ(d.getInt("k1"), 1);
    // A change to the copy does not reach d.
    PlistValue copy = d;
    copy.set("k50", PlistValue::integer(-50));
    EXPECT_EQ(copy.getInt("k50"), -50);
    EXPECT_EQ(d.getInt("k50"), 50);
}
