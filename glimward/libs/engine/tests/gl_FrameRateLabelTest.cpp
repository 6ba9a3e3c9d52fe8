#include <gtest/gtest.h>

#include "labels/CCBMFontConfiguration.h"
#include "nodes/CCScene.h"
#include "DirectorGL.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class FrameRateLabelGLTest : public DirectorGLTest, public ::testing::WithParamInterface<int> {};

// The label is made from the bundle's char map with the GL view and drawn at the window's origin:
// "60.0" after a tenth of a second of 1/60 s frames. It is made before the application turns the
// double resolution on, so its cells are 16 x 24 pixels at either scale.
TEST_P(FrameRateLabelGLTest, ShowsTheFrameRateAtTheOrigin) {
    const int scale = GetParam();
    platform::LogCapture log;
    ASSERT_TRUE(startDirector(100, 80, scale));
    EXPECT_TRUE(log.lines.empty() || log.all().find("fps_images") == std::string::npos) << log.all();
    director_->setDisplayFPS(true);
    director_->runWithScene(CCScene::node());
    for (int frame = 0; frame < 8; ++frame) {
        clock_.tick();
        director_->drawScene();
    }
    EXPECT_NEAR(director_->lastFps(), 60, 0.01);
    // Drawn in the last frame and still on the surface.
    platform::Image shot = gl_->image();
    const int bottom = shot.height - 1;
    auto litIn = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = shot.pixel(x, bottom - y);
                if (p[0] > 128 && p[1] > 128 && p[2] > 128) return true;
            }
        return false;
    };
    for (int cell = 0; cell < 4; ++cell) EXPECT_TRUE(litIn(cell * 16, cell * 16 + 16, 0, 24)) << "cell " << cell;
    EXPECT_FALSE(litIn(66, 100 * scale, 0, 80 * scale));
    EXPECT_FALSE(litIn(0, 100 * scale, 26, 80 * scale));
}

// Both drop the parsed fonts (labels keep the ones they hold); the next load parses again.
TEST_F(DirectorGLTest, PurgeAndEndEmptyTheFontTable) {
    ASSERT_TRUE(startDirector(100, 80, 1));
    const std::string font = std::string(TEST_SOURCE_DIR) + "/fixtures/bmfont/abd.fnt";
    CCBMFontConfiguration* first = FNTConfigRetainFile(font);
    ASSERT_TRUE(first);
    director_->purgeCachedData();
    CCBMFontConfiguration* second = FNTConfigRetainFile(font);
    EXPECT_NE(second, first);
    director_->end();
    CCBMFontConfiguration* third = FNTConfigLoadFile(font);
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    FNTConfigRelease(first);
    FNTConfigRelease(second);
    FNTConfigRemoveCache();
}

INSTANTIATE_TEST_SUITE_P(ContentScale, FrameRateLabelGLTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace glimward::test
