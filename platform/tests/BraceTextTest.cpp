#include <gtest/gtest.h>

#include "platform/BraceText.h"

namespace {

TEST(BraceText, PairsTakeOnlyWholeFiniteNumbers) {
    struct Case { const char* text; bool ok; float a, b; };
    for (const Case& c : {Case{"{3,4}", true, 3, 4}, Case{" { -1.5 , +2e1 } tail", true, -1.5f, 20},
                          Case{"{1x,2}", false, 0, 0}, Case{"{1,2 3}", false, 0, 0}, Case{"{nan,1}", false, 0, 0},
                          Case{"{1,inf}", false, 0, 0}, Case{"{1e99,1}", false, 0, 0}, Case{"{,}", false, 0, 0},
                          Case{"{1,2,3}", false, 0, 0}, Case{"}1,2{", false, 0, 0}, Case{"", false, 0, 0}}) {
        float a = -7, b = -7;
        EXPECT_EQ(platform::parseBracePair(c.text, a, b), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(a, c.ok ? c.a : -7) << '"' << c.text << '"';
        EXPECT_EQ(b, c.ok ? c.b : -7) << '"' << c.text << '"';
    }
}

TEST(BraceText, RectanglesNeedBothPairs) {
    struct Case { const char* text; bool ok; };
    for (const Case& c : {Case{"{{2,4},{100,100}}", true}, Case{"{{2,4},{100,1oo}}", false},
                          Case{"{{2,4}{100,100}}", false}, Case{"{{2,4},{100}}", false}, Case{"{{2,4},{1,2}", false},
                          Case{"{2,4,1,2}", false}}) {
        float r[4] = {-1, -1, -1, -1};
        EXPECT_EQ(platform::parseBraceRect(c.text, r), c.ok) << '"' << c.text << '"';
        if (c.ok) EXPECT_EQ(r[3], 100);
    }
}

}  // namespace
