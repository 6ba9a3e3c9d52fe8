#include <GLES/gl.h>

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "SpriteGLTest.h"

namespace glimward::test {
namespace {

class CCSpriteGLTest : public SpriteGLTest, public ::testing::WithParamInterface<int> {};

// Quadrants of the picture: red top left, green top right, blue bottom left, white bottom right.
platform::Image quadrants(int size) {
    return picture(size, size, [size](int x, int y) {
        bool top = y < size / 2, left = x < size / 2;
        return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
    });
}

TEST_P(CCSpriteGLTest, ASpriteLandsOnExactlyItsPixelsTheRightWayUp) {
    const int s = GetParam();
    ASSERT_TRUE(open(s));
    // 8 x 8 texels: 8 points at scale 1, 4 points at scale 2; either way 8 pixels.
    CCSprite* sprite = CCSprite::spriteWithTexture(textureOf(quadrants(8)));
    sprite->setAnchorPoint(CGPointZero);
    sprite->setPosition(ccp(10, 20));
    scene()->addChild(sprite);
    drawFrame();
    const int x0 = 10 * s, y0 = 20 * s;
    struct Case {
        int x, y;
        platform::Rgba colour;
    };
    for (const Case& c : {Case{x0, y0 + 7, kRed}, Case{x0 + 7, y0 + 7, kGreen}, Case{x0, y0, kBlue},
                          Case{x0 + 7, y0, kWhite}, Case{x0 - 1, y0, kBlack}, Case{x0 + 8, y0 + 7, kBlack},
                          Case{x0, y0 - 1, kBlack}, Case{x0 + 7, y0 + 8, kBlack}}) {
        platform::Rgba got = pixel(c.x, c.y);
        EXPECT_TRUE(sameColour(got, c.colour)) << "scale " << s << " at " << c.x << "," << c.y << ": "
                                               << int(got[0]) << "," << int(got[1]) << "," << int(got[2]);
    }
}

TEST_P(CCSpriteGLTest, AdditiveModeAddsTheColourAndGoesBackToModulate) {
    ASSERT_TRUE(open(GetParam()));
    // Dark grey opaque texels on the left half, transparent ones on the right.
    CCTexture2D* texture = textureOf(picture(8, 8, [](int x, int) {
        return x < 4 ? platform::Rgba{60, 60, 60, 255} : kClear;
    }));
    struct Case {
        const char* name;
        bool batched;
    };
    for (const Case& c : {Case{"self-drawn", false}, Case{"batched", true}}) {
        scene()->removeAllChildrenWithCleanup(true);
        CCSprite* sprite = CCSprite::spriteWithTexture(texture);
        sprite->setAnchorPoint(CGPointZero);
        sprite->setScale(4);
        if (c.batched) {
            CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
            batch->setAddDrawMode(true);
            batch->addChild(sprite);
            scene()->addChild(batch);
        } else {
            sprite->setAddDrawMode(true);
            scene()->addChild(sprite);
        }
        drawFrame();
        // 32 x 32 pixels at either scale: opaque on the left, transparent on the right.
        EXPECT_TRUE(sameColour(pixel(4, 4), kWhite)) << c.name;
        EXPECT_TRUE(sameColour(pixel(26, 4), kBlack)) << c.name;
        GLint mode = 0, combine = 0, src = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
        glGetIntegerv(GL_BLEND_SRC, &src);
        EXPECT_EQ(mode, GL_MODULATE) << c.name;
        EXPECT_EQ(combine, GL_MODULATE) << c.name;
        EXPECT_EQ(src, GL_ONE) << c.name;
    }
    // Without additive mode the same sprite shows its own grey.
    scene()->removeAllChildrenWithCleanup(true);
    CCSprite* plain = CCSprite::spriteWithTexture(texture);
    plain->setAnchorPoint(CGPointZero);
    scene()->addChild(plain);
    drawFrame();
    EXPECT_TRUE(sameColour(pixel(1, 1), (platform::Rgba{60, 60, 60, 255})));
}

INSTANTIATE_TEST_SUITE_P(ContentScale, CCSpriteGLTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace glimward::test
