// How a ribbon segment fades its points with their age.
#include <gtest/gtest.h>

#include "nodes/CCRibbon.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

class CCRibbonSegmentTest : public EngineTest {};

TEST_F(CCRibbonSegmentTest, PointsFadeOverTheFadeTimeAndThenDrop) {
    struct Case {
        float time;
        uint8_t alpha;
        unsigned begin;
    };
    // One point made at 2.0 with a fade of 1 s; the colour's own alpha does not count.
    const Case cases[] = {{2.0f, 255, 0}, {2.5f, 127, 0}, {2.75f, 63, 0}, {3.0f, 0, 0}, {3.01f, 0, 1}};
    for (const Case& c : cases) {
        CCRibbonSegment segment;
        segment.init();
        segment.creationTime[0] = 2.0f;
        segment.end = 1;
        ASSERT_TRUE(segment.fade(c.time, 1, ccc4(10, 20, 30, 40)));
        EXPECT_EQ(segment.colors[3], c.alpha) << c.time;
        EXPECT_EQ(segment.colors[7], c.alpha) << c.time;
        EXPECT_EQ(segment.colors[4], 10) << c.time;
        EXPECT_EQ(segment.begin, c.begin) << c.time;
    }
}

TEST_F(CCRibbonSegmentTest, OddTimesNeverLeaveTheByteRange) {
    struct Case {
        float time, fade, created;
        uint8_t alpha;
    };
    // A point from the future is fully opaque; no fade time means gone at once.
    for (const Case& c : {Case{1, 1, 5, 255}, {2, 0, 2, 0}, {3, 0, 2, 0}}) {
        CCRibbonSegment segment;
        segment.init();
        segment.creationTime[0] = c.created;
        segment.end = 1;
        segment.fade(c.time, c.fade, ccc4(255, 255, 255, 255));
        EXPECT_EQ(segment.colors[3], c.alpha) << c.time << " " << c.fade;
    }
}

TEST_F(CCRibbonSegmentTest, AFullyFadedSegmentIsFinished) {
    CCRibbonSegment segment;
    segment.init();
    segment.end = CCRibbonSegment::kCCRibbonSegmentPoints;
    EXPECT_TRUE(segment.fade(0, 1, ccc4(255, 255, 255, 255)));  // time 0: drawn in the plain colour
    EXPECT_TRUE(segment.fade(100, 1, ccc4(255, 255, 255, 255)));
    EXPECT_EQ(segment.begin, CCRibbonSegment::kCCRibbonSegmentPoints);
    EXPECT_FALSE(segment.finished);
    EXPECT_FALSE(segment.fade(101, 1, ccc4(255, 255, 255, 255)));
    EXPECT_TRUE(segment.finished);
    segment.reset();
    EXPECT_EQ(segment.end, 0u);
    EXPECT_FALSE(segment.finished);
    EXPECT_NE(segment.description().find("| end = 0, begin = 0>"), std::string::npos);
    EXPECT_EQ(segment.description().rfind("<CCRibbonSegment = ", 0), 0u);
}

}  // namespace
}  // namespace glimward::test
