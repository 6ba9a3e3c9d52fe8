/*
 * Checks the geometry, text-parsing and maths helpers against worked cases: rectangle sizes are
 * clamped at zero, point containment includes the edges, brace-delimited text becomes points,
 * sizes and rectangles, affine transforms compose in order, and there are clamp, vector,
 * next-power-of-two and base64 decoding checks. Each table-driven test streams its input with the
 * assertion, so a failing case names itself.
 */
#include "CCAffineTransform.h"
#include "CCGeometry.h"
#include "CCPointExtension.h"
#include "base64.h"
#include "ccUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace engine;

// Negative and NaN widths or heights become zero through the constructor, setRect and assignment
// alike; copy() hands back an object the test owns and releases.
TEST(Rect, NeverHoldsNegativeOrNanSizes) {
    CCRect r(0, 0, -5, 10);
    EXPECT_EQ(r.size.width, 0);
    EXPECT_EQ(r.size.height, 10);
    r.setRect(1, 2, NAN, 3);
    EXPECT_EQ(r.size.width, 0);
    CCRect assigned;
    assigned = CCRect(1, 1, 4, -1);
    EXPECT_TRUE(assigned.equals(CCRect(1, 1, 4, 0)));
    CCRect* copied = static_cast<CCRect*>(assigned.copy());
    EXPECT_TRUE(copied->equals(assigned));
    copied->release();
}

// The rectangle spans x 10..40 and y 20..60, so points exactly on the far edges count as inside
// and a hundredth past an edge is outside.
TEST(Rect, ContainsPointsOnEveryEdge) {
    const CCRect r(10, 20, 30, 40);
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case& c : {Case{10, 20, true}, Case{40, 60, true}, Case{40, 30, true}, Case{25, 60, true},
                          Case{40.01f, 30, false}, Case{9.99f, 30, false}, Case{25, 60.01f, false}}) {
        EXPECT_EQ(r.containsPoint(CCPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
}

TEST(TextForms, PointsAndSizes) {
    struct Case {
        const char* text;
        float x, y;
    };
    // Only one brace pair holding exactly two numbers parses. Extra or missing parts, reversed or
    // doubled braces and a space instead of a comma all give zero, while "junk{-1,+2}" and a
    // trailing "x" still parse. Sizes share the grammar, so both parsers are checked against each
    // case.
    for (const Case& c : {Case{"{3,4}", 3, 4}, Case{"{1,2,3}", 0, 0}, Case{"{,2}", 0, 0}, Case{"{1,}", 0, 0},
                          Case{"}1,2{", 0, 0}, Case{"", 0, 0}, Case{"{a,b}", 0, 0}, Case{"{1.5, 2}x", 1.5f, 2},
                          Case{"junk{-1,+2}", -1, 2}, Case{"{{1,2}", 0, 0}, Case{"{1 2}", 0, 0}}) {
        const CCPoint p = CCPointFromString(c.text);
        EXPECT_TRUE(p.equals(CCPoint(c.x, c.y))) << '"' << c.text << "\" gave " << p.x << "," << p.y;
        const CCSize s = CCSizeFromString(c.text);
        EXPECT_TRUE(s.equals(CCSize(c.x, c.y))) << '"' << c.text << '"';
    }
    // A null string gives the zero point rather than failing.
    EXPECT_TRUE(CCPointFromString(nullptr).equals(CCPointZero));
}

TEST(TextForms, Rectangles) {
    struct Case {
        const char* text;
        float x, y, w, h;
    };
    // The rectangle form nests two pairs joined by a comma. A missing closing brace, missing comma
    // or short pair gives the zero rectangle, a negative width is clamped to zero as in the
    // constructor, and trailing text is ignored.
    for (const Case& c : {Case{"{{1,2},{3,4}}", 1, 2, 3, 4}, Case{"{{1,2},{3,4}", 0, 0, 0, 0},
                          Case{"{{1,2},{-3,4}}", 1, 2, 0, 4}, Case{"{{1.5,2},{3,4.25}} tail", 1.5f, 2, 3, 4.25f},
                          Case{"{{1,2}{3,4}}", 0, 0, 0, 0}, Case{"{{1,2},{3}}", 0, 0, 0, 0}, Case{"", 0, 0, 0, 0},
                          Case{"}}}{", 0, 0, 0, 0}}) {
        const CCRect r = CCRectFromString(c.text);
        EXPECT_TRUE(r.equals(CCRect(c.x, c.y, c.w, c.h)))
            << '"' << c.text << "\" gave " << r.origin.x << "," << r.origin.y << "," << r.size.width << ","
            << r.size.height;
    }
    EXPECT_TRUE(CCRectFromString(nullptr).equals(CCRectZero));
}

TEST(AffineTransform, ConcatTranslateAndInvert) {
    const CCAffineTransform scale = CCAffineTransformMake(2, 0, 0, 3, 0, 0);
    const CCAffineTransform move = CCAffineTransformMake(1, 0, 0, 1, 10, 20);
    // Scale first, then move.
    const CCPoint p = CCAffineTransformApplyToPoint(CCPoint(1, 1), CCAffineTransformConcat(scale, move));
    // (1,1) scales to (2,3) and then moves by (10,20) to (12,23).
    EXPECT_TRUE(p.equals(CCPoint(12, 23)));
    // Translate adds the move before the scale: (1,1) plus (5,5) is (6,6), which scales to
    // (12,18).
    const CCPoint q = CCAffineTransformApplyToPoint(CCPoint(1, 1), CCAffineTransformTranslate(scale, 5, 5));
    EXPECT_TRUE(q.equals(CCPoint(12, 18)));
    // A rotation with a translation, concatenated with its own inverse, must return the input
    // point to within float rounding.
    const CCAffineTransform rotate = CCAffineTransformMake(0, 1, -1, 0, 3, 4);
    const CCAffineTransform both = CCAffineTransformConcat(rotate, CCAffineTransformInvert(rotate));
    const CCPoint back = CCAffineTransformApplyToPoint(CCPoint(7, -2), both);
    EXPECT_FLOAT_EQ(back.x, 7);
    EXPECT_FLOAT_EQ(back.y, -2);
    EXPECT_TRUE(CCAffineTransformApplyToPoint(CCPoint(5, 6), CCAffineTransformIdentity).equals(CCPoint(5, 6)));
}

TEST(SupportMaths, ClampDistanceNormalize) {
    // The bounds may come in either order: with (10, 0) or (0, 10), values still land inside
    // 0..10.
    EXPECT_EQ(clampf(5, 10, 0), 5);
    EXPECT_EQ(clampf(-1, 10, 0), 0);
    EXPECT_EQ(clampf(11, 0, 10), 10);
    // (1,1) to (4,5) is a 3-4-5 triangle, and normalizing (3,-4) divides by its length 5.
    EXPECT_FLOAT_EQ(ccpDistance(CCPoint(1, 1), CCPoint(4, 5)), 5);
    const CCPoint n = ccpNormalize(CCPoint(3, -4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, -0.8f);
    EXPECT_TRUE(ccpNormalize(CCPointZero).equals(CCPointZero));
}

TEST(NextPowerOfTwo, RoundsUpAndKeepsPowers) {
    struct Case {
        unsigned in, out;
    };
    // Zero maps to zero and exact powers stay unchanged. 0x80000001 has no 32-bit power of two
    // above it, so the result wraps to zero.
    for (const Case& c : {Case{0, 0}, {1, 1}, {5, 8}, {1024, 1024}, {1025, 2048}, {0x80000000u, 0x80000000u},
                          {0x80000001u, 0}})
        EXPECT_EQ(ccNextPOT(c.in), c.out) << "in=" << c.in;
}

TEST(Base64, DecodesGroupsAndPadding) {
    struct Case {
        const char* text;
        int length;  // -1: error
        const char* bytes;
    };
    // Four characters give three bytes, and one or two '=' trim that to two or one. "T=" is an
    // error, while an incomplete three-character group gives no bytes. Whitespace between groups
    // is skipped, and text after the padding in "TWFu=garbage" is ignored.
    for (const Case& c : {Case{"TWFu", 3, "Man"}, Case{"TWE=", 2, "Ma"}, Case{"TQ==", 1, "M"}, Case{"T=", -1, ""},
                          Case{"TWE", 0, ""}, Case{"", 0, ""}, Case{"TW\nFu TWE=", 5, "ManMa"},
                          Case{"TWFu=garbage", 3, "Man"}}) {
        unsigned char* out = nullptr;
        const int n = base64Decode(reinterpret_cast<const unsigned char*>(c.text),
                                   static_cast<unsigned int>(std::string(c.text).size()), &out);
        // On error the decoder must return zero and leave the output pointer null, so there is
        // nothing to free.
        if (c.length < 0) {
            EXPECT_EQ(n, 0) << c.text;
            EXPECT_EQ(out, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(out, nullptr) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.bytes) << c.text;
        // The decoded buffer belongs to the caller and is released with free.
        std::free(out);
    }
}
