// Ribbons and motion streaks over real textures: the band they lay, how they fade on screen, and
// the images they refuse.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <string>

#include "support/CCFileUtils.h"
#include "nodes/CCMotionStreak.h"
#include "nodes/CCRibbon.h"
#include "textures/CCTextureCache.h"
#include "EngineTest.h"
#include "GLCanvas.h"
#include "platform/LogCapture.h"
#include "platform/Image.h"

namespace glimward::test {
namespace {

// A white picture of side x side pixels written for the test; its file name.
std::string whiteImage(int side) {
    platform::Image image;
    image.resize(side, side);
    std::fill(image.pixels.begin(), image.pixels.end(), 255);
    const std::string path = std::string(TEST_BINARY_DIR) + "/ribbon_white_" + std::to_string(side) + ".png";
    EXPECT_TRUE(image.savePng(path));
    return path;
}

CCRibbonSegment* segmentAt(CCRibbon* ribbon, unsigned i) {
    return static_cast<CCRibbonSegment*>(ribbon->segments()->objectAtIndex(i));
}

class RibbonGLTest : public EngineTest {
protected:
    void SetUp() override {
        canvas_ = GLCanvas::create(64, 64);
        ASSERT_TRUE(canvas_);
        CCFileUtils::setBundlePath(std::string(TEST_SOURCE_DIR) + "/fixtures");
    }
    void TearDown() override {
        pool_.drain();
        CCScheduler::purgeSharedScheduler();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::setBundlePath("");
        EngineTest::TearDown();
    }
    std::unique_ptr<GLCanvas> canvas_;
};

TEST_F(RibbonGLTest, PointsLayABandWhoseTextureRepeatsAlongIt) {
    CCRibbon* ribbon = CCRibbon::ribbonWithWidth(8, "fire.png", 32, ccc4(255, 255, 255, 255), 1);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FLOAT_EQ(ribbon->contentSizeInPixels().width, 32);
    ribbon->addPointAt(CGPointMake(0, 10), 8);
    EXPECT_EQ(segmentAt(ribbon, 0)->end, 0u);  // the start only
    ribbon->addPointAt(CGPointMake(16, 10), 8);
    CCRibbonSegment* first = segmentAt(ribbon, 0);
    ASSERT_EQ(first->end, 2u);
    // Moving right, the band's edges lie 4 pixels above and below the path.
    const float expected[12] = {0, 14, 0, 0, 6, 0, 16, 14, 0, 16, 6, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(first->verts[i], expected[i], 1e-4) << i;
    for (int k = 2; k < 8; ++k) ribbon->addPointAt(CGPointMake(16.0f * k, 10), 8);
    for (unsigned i = 0; i < first->end; ++i) {
        EXPECT_FLOAT_EQ(first->coords[i * 4 + 1], 0.5f * i) << i;
        EXPECT_FLOAT_EQ(first->coords[i * 4], 0) << i;
        EXPECT_FLOAT_EQ(first->coords[i * 4 + 2], 1) << i;
    }
}

TEST_F(RibbonGLTest, TheFiftyFirstPointOpensASegmentThatRepeatsTheFiftieth) {
    CCRibbon* ribbon = CCRibbon::ribbonWithWidth(8, "fire.png", 32, ccc4(255, 255, 255, 255), 1);
    ASSERT_NE(ribbon, nullptr);
    for (int k = 0; k < 50; ++k) ribbon->addPointAt(CGPointMake(4.0f * k, 0), 8);
    ASSERT_EQ(ribbon->segments()->count(), 1u);
    EXPECT_EQ(segmentAt(ribbon, 0)->end, 50u);
    ribbon->addPointAt(CGPointMake(200, 0), 8);
    ASSERT_EQ(ribbon->segments()->count(), 2u);
    CCRibbonSegment* full = segmentAt(ribbon, 0);
    CCRibbonSegment* next = segmentAt(ribbon, 1);
    EXPECT_EQ(next->end, 2u);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(next->verts[i], full->verts[49 * 6 + i]) << i;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(next->coords[i], full->coords[49 * 4 + i]) << i;
    EXPECT_FLOAT_EQ(next->creationTime[0], full->creationTime[49]);
}

// A red band laid at ribbon time 2.0 with a fade of 1 s: half bright at 2.5, gone after 3.0.
TEST_F(RibbonGLTest, TheBandFadesOnScreen) {
    CCRibbon* ribbon = CCRibbon::ribbonWithWidth(16, whiteImage(32), 32, ccc4(255, 0, 0, 255), 1);
    ASSERT_NE(ribbon, nullptr);
    ribbon->update(2.0f);
    for (int x = -8; x <= 72; x += 8) ribbon->addPointAt(CGPointMake(static_cast<float>(x), 32), 16);
    struct Case {
        float step;
        int red;
    };
    for (const Case& c : {Case{0.5f, 127}, Case{0.6f, 0}}) {
        canvas_->resetState();
        ribbon->update(c.step);
        ribbon->draw();
        canvas_->capture();
        EXPECT_NEAR(canvas_->pixel(30, 32)[0], c.red, 1) << c.step;
        EXPECT_EQ(canvas_->pixel(30, 32)[1], 0) << c.step;
        EXPECT_FALSE(canvas_->lit(30, 50)) << c.step;
        EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    EXPECT_EQ(segmentAt(ribbon, 0)->begin, segmentAt(ribbon, 0)->end);
}

TEST_F(RibbonGLTest, ImagesThatCannotRepeatAreRefused) {
    const std::string npot = whiteImage(24);
    CCTextureCache::sharedTextureCache()->addImage(npot);  // the GL set-up's own log lines come first
    platform::LogCapture log;
    EXPECT_EQ(CCRibbon::ribbonWithWidth(8, npot, 32, ccc4(255, 255, 255, 255), 1), nullptr);
    EXPECT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_EQ(CCMotionStreak::streakWithFade(1, 10, "no_such_image.png", 8, 32, ccc4(255, 255, 255, 255)), nullptr);
}

// A streak moving 3 points a frame with a minimum segment of 10 adds a point every fourth frame,
// and keeps its ribbon where the points were laid.
TEST_F(RibbonGLTest, StreakAddsAPointOnlyPastItsThreshold) {
    CCMotionStreak* streak = CCMotionStreak::streakWithFade(1, 10, "fire.png", 8, 32, ccc4(255, 255, 255, 255));
    ASSERT_NE(streak, nullptr);
    CCRibbon* ribbon = streak->ribbon();
    ASSERT_EQ(ribbon->parent(), streak);
    const unsigned ends[] = {0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 3};  // after frames 1 .. 12
    for (int frame = 1; frame <= 12; ++frame) {
        streak->setPosition(CGPointMake(3.0f * frame, 0));
        streak->update(1.0f / 60);
        EXPECT_EQ(segmentAt(ribbon, 0)->end, ends[frame - 1]) << "frame " << frame;
        EXPECT_FLOAT_EQ(ribbon->position().x, -3.0f * frame);
    }
}

}  // namespace
}  // namespace glimward::test
