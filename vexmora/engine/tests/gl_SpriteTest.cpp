// Sprites and batch nodes render real pixels: placement, flips, colour, batching and z-order.
#include "CCNode.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCTextureAtlas.h"
#include "SpriteGLSupport.h"

namespace spritetest {

// Each test starts with quad8.png: an 8-pixel picture whose quarters are red, blue, green and
// white.
class SpriteRenderTest : public GLSpriteTest {
protected:
    void SetUp() override {
        GLSpriteTest::SetUp();
        writeQuadrants("quad8.png", 8, kRed, kBlue, kGreen, kWhite);
    }
};

TEST_F(SpriteRenderTest, SpriteLandsOnExactlyItsPixels) {
    CCSprite* sprite = CCSprite::create("quad8.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 8);
    sprite->setPosition(CCPoint(16, 16));  // anchor in the middle: covers x and y 12..19
    sprite->visit();
    // y grows upward: row 19 is the top row, so red is top-left, blue top-right, green bottom-left
    // and white bottom-right.
    EXPECT_TRUE(near(pixel(12, 19), kRed));
    EXPECT_TRUE(near(pixel(19, 19), kBlue));
    EXPECT_TRUE(near(pixel(12, 12), kGreen));
    EXPECT_TRUE(near(pixel(19, 12), kWhite));
    // One pixel past each edge is black, so the sprite covers exactly 8x8 pixels with no spill.
    EXPECT_TRUE(near(pixel(11, 12), kBlack));
    EXPECT_TRUE(near(pixel(20, 19), kBlack));
    EXPECT_TRUE(near(pixel(12, 11), kBlack));
    EXPECT_TRUE(near(pixel(19, 20), kBlack));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpriteRenderTest, ASpriteWithAnEmptyRectangleIssuesNoDraw) {
    // A placeholder sprite given a size but no picture, as menu items use: nothing to draw.
    CCSprite* empty = CCSprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setContentSize(CCSize(20, 10));
    empty->setPosition(CCPoint(16, 16));
    // Global draw counter, reset so only this visit's draws are counted.
    g_uNumberOfDraws = 0;
    empty->visit();
    EXPECT_EQ(g_uNumberOfDraws, 0u);
    EXPECT_TRUE(near(pixel(16, 16), kBlack));
    // Given a rectangle of its picture, the same sprite draws.
    empty->setTexture(CCTextureCache::sharedTextureCache()->addImage("quad8.png"));
    empty->setTextureRect(CCRect(0, 0, 8, 8));
    empty->visit();
    // The first visit added nothing, so the count is exactly this visit's single draw.
    EXPECT_EQ(g_uNumberOfDraws, 1u);
}

// Flipping on x swaps the columns: red trades places with blue, and green with white.
TEST_F(SpriteRenderTest, FlipXMirrorsTheImage) {
    CCSprite* sprite = CCSprite::create("quad8.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CCPoint(16, 16));
    sprite->setFlipX(true);
    sprite->visit();
    EXPECT_TRUE(near(pixel(12, 19), kBlue));
    EXPECT_TRUE(near(pixel(19, 19), kRed));
    EXPECT_TRUE(near(pixel(12, 12), kWhite));
}

TEST_F(SpriteRenderTest, ColourAndOpacityTintTheImage) {
    CCSprite* sprite = CCSprite::create("quad8.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CCPoint(16, 16));
    sprite->setColor(ccColor3B{255, 0, 0});
    sprite->visit();
    EXPECT_TRUE(near(pixel(19, 12), kRed));   // white quadrant tinted red
    EXPECT_TRUE(near(pixel(19, 19), kBlack)); // blue has no red to keep

    // Clears the red-tinted frame so the opacity check reads only the second draw.
    clear();
    sprite->setColor(ccColor3B{255, 255, 255});
    sprite->setOpacity(128);
    sprite->visit();
    const Pixel half = {128, 128, 128, 255};
    // White at opacity 128 over the black background is expected near 128 grey, allowing 3 for
    // rounding; the red value is printed on failure.
    EXPECT_TRUE(near(pixel(19, 12), half, 3)) << pixel(19, 12)[0];
}

// With opacityModifyRGB, the colour stored in the quad is scaled by opacity (255 * 128/255 = 128),
// even though the opacity was set before the colour; getColor still answers the unscaled 255.
TEST_F(SpriteRenderTest, OpacityScalesTheStoredColourButGetColorAnswersTheSetOne) {
    CCSprite* sprite = CCSprite::create("quad8.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setOpacityModifyRGB(true);
    sprite->setOpacity(128);
    sprite->setColor(ccColor3B{255, 0, 0});
    EXPECT_EQ(sprite->getQuad().tl.colors.r, 128);
    EXPECT_EQ(sprite->getColor().r, 255);
}

// 30 sprites at their own places, sizes and z orders.
void addSprites(CCNode* parent, CCTexture2D* texture) {
    for (int i = 0; i < 30; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setPosition(CCPoint(6.0f + (i % 6) * 10, 6.0f + (i / 6) * 11));
        sprite->setScale(i % 3 == 0 ? 1.5f : 1.0f);
        sprite->setRotation(i % 4 == 0 ? 90.0f : 0.0f);
        if (i % 5 == 0)
            sprite->setFlipX(true);
        if (i % 7 == 0)
            sprite->setOpacity(100);
        parent->addChild(sprite, (i * 7) % 5 - 2);
    }
}

// The same 30 sprites are drawn once as plain children and once batched; the two framebuffers must
// match.
TEST_F(SpriteRenderTest, ThirtyBatchedSpritesRenderLikeUnbatchedOnesAndGrowTheAtlas) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("quad8.png");
    ASSERT_NE(texture, nullptr);

    CCNode* plain = CCNode::create();
    addSprites(plain, texture);
    plain->visit();
    const std::vector<unsigned char> expected = frame();

    clear();
    // Asked for capacity 0, the atlas still reports 29.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, 0);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    addSprites(batch, texture);
    // Adding 30 quads, one more than 29, grows the capacity to 40.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30u);
    g_uNumberOfDraws = 0;
    batch->visit();
    // The whole batch, with mixed z, flips, rotations and opacities, takes a single draw.
    EXPECT_EQ(g_uNumberOfDraws, 1u);
    const std::vector<unsigned char> actual = frame();

    int differing = 0;
    // The bytes are compared as ints, so a difference of 1 from rounding is allowed and anything
    // more is counted.
    for (size_t i = 0; i < expected.size(); ++i)
        if (std::abs(expected[i] - actual[i]) > 1)
            ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpriteRenderTest, ZOrderInsideTheBatchDecidesWhatIsOnTop) {
    writeQuadrants("red.png", 8, kRed, kRed, kRed, kRed);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("quad8.png");
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, 4);
    // The rect is in picture coordinates from the top-left, so (0,0,4,4) is the red quarter and
    // (4,0,4,4) the blue one.
    CCSprite* top = CCSprite::createWithTexture(texture, CCRect(0, 0, 4, 4));     // red quadrant
    CCSprite* under = CCSprite::createWithTexture(texture, CCRect(4, 0, 4, 4));   // blue quadrant
    top->setPosition(CCPoint(20, 20));
    under->setPosition(CCPoint(20, 20));
    // Although top is added first, its higher z puts it after under in the atlas, and later quads
    // are drawn over earlier ones.
    batch->addChild(top, 5);
    batch->addChild(under, 1);
    batch->visit();
    EXPECT_TRUE(near(pixel(20, 20), kRed));
    EXPECT_EQ(top->getAtlasIndex(), 1u);
    EXPECT_EQ(under->getAtlasIndex(), 0u);

    clear();
    // Reordering to z 9 moves under after top in the atlas, so blue ends up on top.
    batch->reorderChild(under, 9);
    batch->visit();
    EXPECT_TRUE(near(pixel(20, 20), kBlue));
}

// Children of a batched sprite are placed in the atlas around it: negative z before the parent and
// positive after, regardless of the order they were added.
TEST_F(SpriteRenderTest, BatchedChildrenOrderAroundTheirParentByZ) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("quad8.png");
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, 4);
    CCSprite* parent = CCSprite::createWithTexture(texture);
    batch->addChild(parent);
    CCSprite* behind = CCSprite::createWithTexture(texture);
    CCSprite* front = CCSprite::createWithTexture(texture);
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    batch->visit();
    EXPECT_EQ(behind->getAtlasIndex(), 0u);
    EXPECT_EQ(parent->getAtlasIndex(), 1u);
    EXPECT_EQ(front->getAtlasIndex(), 2u);
}

TEST_F(SpriteRenderTest, RemovingFromTheMiddleShiftsLaterIndices) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("quad8.png");
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, 5);
    CCSprite* sprites[5];
    for (auto& s : sprites) {
        s = CCSprite::createWithTexture(texture);
        batch->addChild(s);
    }
    // Removing index 2 of 0..4 leaves 4 quads and moves the two later sprites down by one.
    batch->removeChild(sprites[2], true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 4u);
    EXPECT_EQ(sprites[3]->getAtlasIndex(), 2u);
    EXPECT_EQ(sprites[4]->getAtlasIndex(), 3u);
}

// Hiding a batched sprite keeps its atlas slot and quad but draws nothing there.
TEST_F(SpriteRenderTest, InvisibleBatchedSpriteKeepsACollapsedSlot) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("quad8.png");
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, 4);
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    sprite->setPosition(CCPoint(20, 20));
    batch->addChild(sprite);
    sprite->setVisible(false);
    batch->visit();
    EXPECT_TRUE(sprite->isHiddenInBatch());
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 1u);
    EXPECT_TRUE(near(pixel(20, 20), kBlack));
}

TEST_F(SpriteRenderTest, MissingFilesGiveNull) {
    // Each missing file or frame gives null rather than an empty object.
    EXPECT_EQ(CCSprite::create("no-such-image.png"), nullptr);
    EXPECT_EQ(CCSpriteBatchNode::create("no-such-image.png"), nullptr);
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
}

TEST_F(SpriteRenderTest, TextureCacheSharesOneTexturePerFullPathAndRemovesAllKeys) {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* a = cache->addImage("quad8.png");
    // The same file by relative and by full path resolves to one cached texture.
    CCTexture2D* b = cache->addImage((std::string(TEST_BINARY_DIR) + "/quad8.png").c_str());
    EXPECT_EQ(a, b);
    // Removing the texture drops every key it was stored under, the relative name included.
    cache->removeTexture(a);
    EXPECT_EQ(cache->textureForKey("quad8.png"), nullptr);
}

TEST_F(SpriteRenderTest, DefaultAlphaFormatPicksTheUploadFormat) {
    // This default applies to textures created after it is set, so it must come before addImage.
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("quad8.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    // A maxS of 1 means the 8-pixel-wide picture fills its texture width, so no texture coordinate
    // scaling is needed.
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    sprite->setPosition(CCPoint(16, 16));
    sprite->visit();
    // Pure red survives the 4-bit channels, so the top-left still reads red.
    EXPECT_TRUE(near(pixel(12, 19), kRed));
}

// All-white converts to all ones in each 16-bit format. In RGB5A1, alpha 127 has its top bit
// clear, so the one-bit alpha, the lowest bit, is 0.
TEST(TextureConversion, SixteenBitFormatsKeepTheTopBits) {
    const unsigned char white[4] = {255, 255, 255, 255};
    const unsigned char halfAlpha[4] = {255, 255, 255, 127};
    unsigned short out = 0;
    for (auto format : {kCCTexture2DPixelFormat_RGBA4444, kCCTexture2DPixelFormat_RGB5A1,
                        kCCTexture2DPixelFormat_RGB565}) {
        CCTexture2D::convertRGBA(white, 1, format, reinterpret_cast<unsigned char*>(&out));
        EXPECT_EQ(out, 0xFFFF) << format;
    }
    CCTexture2D::convertRGBA(halfAlpha, 1, kCCTexture2DPixelFormat_RGB5A1, reinterpret_cast<unsigned char*>(&out));
    EXPECT_EQ(out & 1, 0);
}

}  // namespace spritetest
