/*
 * Tests parseBracePair, which reads "{a,b}" into two floats, and parseBraceRect, which reads
 * "{{x,y},{w,h}}" into four.
 */
#include <gtest/gtest.h>

#include "platform/BraceText.h"

namespace {

// Each part reads as atof reads it; only a text without the form fails, and then the outputs stay.
TEST(BraceText, PairsReadEachPartAsAtofDoes) {
    struct Case { const char* text; bool ok; float a, b; };
    // From these cases, leading spaces and text after the closing brace are allowed. An empty
    // part, an extra comma or brace, or a missing brace fails. A part reads as atof reads its
    // start, and a value that is not finite as a float becomes 0. So nan, -inf and 1e99 give 0,
    // 1e-50 underflows to 0, and 0x10 gives 16.
    for (const Case& c : {Case{"{3,4}", true, 3, 4}, Case{" { -1.5 , +2e1 } tail", true, -1.5f, 20},
                          Case{"{3,abc}", true, 3, 0}, Case{"{1.5x,2}", true, 1.5f, 2}, Case{"{a,b}", true, 0, 0},
                          Case{"{1.5, 2}x", true, 1.5f, 2}, Case{"{1,2 3}", true, 1, 2}, Case{"{ ,7}", true, 0, 7},
                          Case{"{-,.5}", true, 0, 0.5f}, Case{"{nan,1}", true, 0, 1}, Case{"{1,-inf}", true, 1, 0},
                          Case{"{infinity,1e99}", true, 0, 0}, Case{"{1e-50,0x10}", true, 0, 16},
                          Case{"{,2}", false, 0, 0}, Case{"{1,}", false, 0, 0}, Case{"{,}", false, 0, 0},
                          Case{"{1,2,3}", false, 0, 0}, Case{"{12}", false, 0, 0}, Case{"{}", false, 0, 0},
                          Case{"}1,2{", false, 0, 0}, Case{"{{1,2}", false, 0, 0}, Case{"{1,2", false, 0, 0},
                          Case{"", false, 0, 0}}) {
        // Starting at -7 shows that a failed parse leaves both outputs untouched.
        float a = -7, b = -7;
        EXPECT_EQ(platform::parseBracePair(c.text, a, b), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(a, c.ok ? c.a : -7) << '"' << c.text << '"';
        EXPECT_EQ(b, c.ok ? c.b : -7) << '"' << c.text << '"';
    }
}

TEST(BraceText, RectanglesNeedBothPairs) {
    struct Case { const char* text; bool ok; float height; };
    // "1oo" reads as 1 because reading stops at the first letter. A missing comma between the
    // pairs, a pair with one part, an empty part, or four flat numbers all fail.
    for (const Case& c : {Case{"{{2,4},{100,100}}", true, 100}, Case{"{{2,4},{100,1oo}}", true, 1},
                          Case{"{{2,4},{100,nan}}", true, 0}, Case{"{{2,4}{100,100}}", false, -1},
                          Case{"{{2,4},{100}}", false, -1}, Case{"{{2,4},{1,2}", false, -1},
                          Case{"{{2,4},{,2}}", false, -1}, Case{"{2,4,1,2}", false, -1}}) {
        // r[3] is the height. It stays -1 only when the parse fails.
        float r[4] = {-1, -1, -1, -1};
        EXPECT_EQ(platform::parseBraceRect(c.text, r), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(r[3], c.height) << '"' << c.text << '"';
    }
}

}  // namespace
