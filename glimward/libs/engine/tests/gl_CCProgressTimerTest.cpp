// What the progress timer draws over a real texture, and timers made from image files.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <vector>

#include "support/CCFileUtils.h"
#include "nodes/CCProgressTimer.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "EngineTest.h"
#include "GLCanvas.h"

namespace glimward::test {
namespace {

// The four quadrant colours match the texels quartersTexture writes, so a probe's expected colour
// says which quadrant must show at that spot.
const platform::Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kNothing{0, 0, 0, 0};

// 64 x 64 pixels: red top left, green top right, blue bottom left, white bottom right.
CCTexture2D* quartersTexture() {
    // Row-major buffer: texel (x, y) sits at y * 64 + x, so (40, 10) lands at 680 and is green,
    // being right of 32 but not below it.
    std::vector<ccColor4B> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool right = x >= 32, bottom = y >= 32;
            pixels[y * 64 + x] = bottom ? (right ? ccColor4B{255, 255, 255, 255} : ccColor4B{0, 0, 255, 255})
                                        : (right ? ccColor4B{0, 255, 0, 255} : ccColor4B{255, 0, 0, 255});
        }
    // Each call makes a fresh texture; autorelease means the caller never releases it, and
    // TearDown drains pool_.
    auto* texture = new CCTexture2D();
    // Both sides are 64, a power of two, and the content size equals the pixel size.
    texture->initWithData(pixels.data(), kPixelFormatRGBA8888, 64, 64, CGSizeMake(64, 64));
    texture->autorelease();
    return texture;
}

class ProgressTimerGLTest : public EngineTest {
protected:
    // The canvas is as large as the texture, so each probe at 16 or 48 sits in the middle of a
    // 32-pixel quadrant.
    void SetUp() override {
        canvas_ = GLCanvas::create(64, 64);
        ASSERT_TRUE(canvas_);
    }
    // Autoreleased objects go first, then cached textures, then the bundle path set by
    // TimersFromImageFiles, so the next test starts from none of them.
    void TearDown() override {
        pool_.drain();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::setBundlePath("");
        EngineTest::TearDown();
    }
    std::unique_ptr<GLCanvas> canvas_;
};

TEST_F(ProgressTimerGLTest, DrawsTheShownPartOfTheImage) {
    struct Probe {
        int x, y;  // GL pixels from the bottom left
        platform::Rgba colour;
    };
    struct Case {
        const char* name;
        int type;
        float percentage;
        bool flipX;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"nothing before the first change", 2, 0, false, {{16, 48, kNothing}, {48, 16, kNothing}}},
        {"left half", 2, 50, false, {{16, 48, kRed}, {16, 16, kBlue}, {48, 48, kNothing}, {48, 16, kNothing}}},
        {"left half, flipped", 2, 50, true, {{16, 48, kGreen}, {16, 16, kWhite}, {48, 48, kNothing}}},
        {"clockwise quarter", 1, 25, false, {{48, 48, kGreen}, {16, 48, kNothing}, {48, 16, kNothing}}},
        {"counter-clockwise three quarters", 0, 75,
         false, {{16, 48, kRed}, {16, 16, kBlue}, {48, 16, kWhite}, {48, 48, kNothing}}},
    };
    // State is reset and a new timer built per case, so a flip or type from one case cannot leak
    // into the next.
    for (const Case& c : cases) {
        canvas_->resetState();
        CCProgressTimer* timer = CCProgressTimer::progressWithTexture(quartersTexture());
        ASSERT_NE(timer, nullptr);
        // The flip goes on the timer's own sprite: with it, the left-half probes read green and
        // white, the texture's right quadrants.
        timer->sprite()->setFlipX(c.flipX);
        timer->setType(c.type);
        timer->setPercentage(c.percentage);
        // draw() is called directly rather than through a scene, so nothing but the timer reaches
        // the capture.
        timer->draw();
        canvas_->capture();
        for (const Probe& p : c.probes) {
            // The surface may have no alpha to read: nothing drawn is black.
            if (p.colour == kNothing)
                EXPECT_FALSE(canvas_->lit(p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
            else
                EXPECT_EQ(canvas_->pixel(p.x, p.y), p.colour) << c.name << " at " << p.x << ", " << p.y;
        }
        // Checked per case so any GL error is reported under that case's name.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
    }
}

TEST_F(ProgressTimerGLTest, TimersFromImageFiles) {
    // fire.png is read from the fixtures folder; TearDown clears this path again.
    CCFileUtils::setBundlePath(std::string(TEST_SOURCE_DIR) + "/fixtures");
    CCProgressTimer* timer = CCProgressTimer::progressWithFile("fire.png");
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->contentSize().width, 32);
    EXPECT_TRUE(timer->sprite()->texture()->hasPremultipliedAlpha());
    // A missing image gives nullptr, not an empty timer.
    EXPECT_EQ(CCProgressTimer::progressWithFile("no_such_image.png"), nullptr);
}

}  // namespace
}  // namespace glimward::test
