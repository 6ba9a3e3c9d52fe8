/*
 * Checks sprite behaviour against stub textures: scale is independent of texture resolution,
 * opacity is folded into the vertex colour only for premultiplied textures, flips mirror a trimmed
 * frame's offset, rotated and flipped frames get their texture coordinates, and frames are looked
 * up through the shared frame and animation caches. The fixture makes every texture through
 * texture() and keeps a reference to each one. After each test it purges both shared caches, so
 * names registered in one test do not carry over to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "base/CCArray.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "EngineTest.h"
#include "TextureStub.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class SpriteTest : public EngineTest {
protected:
    // The order is fixed: the shared caches are purged first, then the fixture drops its reference
    // to each stub, and the base fixture finishes last.
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCAnimationCache::purgeSharedAnimationCache();
        for (TextureStub* t : textures_) t->release();
        EngineTest::TearDown();
    }
    // Records each stub it makes so TearDown can release it. The defaults give a
    // standard-resolution, non-premultiplied texture named 1.
    // FramesComeAndGoByNameAnimationAndDisplayedFrame passes names 1 and 2 to tell two sheets
    // apart.
    TextureStub* texture(unsigned wide, unsigned high, int resolutionType = 0, bool premultiplied = false,
                         unsigned name = 1) {
        textures_.push_back(TextureStub::make(wide, high, resolutionType, premultiplied, name));
        return textures_.back();
    }

private:
    // Every stub made by texture() during the test, released in TearDown.
    std::vector<TextureStub*> textures_;
};

// Expected texture coordinates for one quad corner, compared with the sprite's ccTex2F through the
// operator below.
struct UV {
    float u, v;
};

// Exact float equality holds because each expected coordinate is a whole number divided by 256,
// which binary floating point represents exactly (100/256 is 0.390625).
bool operator==(const ccTex2F& a, const UV& b) { return a.u == b.u && a.v == b.v; }

// A standard texture on a double screen is measured in its "-hd" twin's pixels instead of being
// scaled: a sprite's scale is the one set, whatever its texture's resolution.
TEST_F(SpriteTest, TheScaleIsTheOneSetWhateverTheTextureResolution) {
    struct Case {
        float contentScale;
        int resolutionType;
    };
    // Covers content scale 2 with resolution types 1 and 2, content scale 1 with type 1, and the
    // case in the comment above: content scale 2 with a standard (type 0) texture. Every case must
    // start at scale 1.
    for (const Case& c : {Case{2, 1}, Case{2, 2}, Case{1, 1}, Case{2, 0}}) {
        // The global content scale is set before the sprite is made, so each case builds its
        // sprite under its own factor.
        __ccContentScaleFactor = c.contentScale;
        CCSprite* sprite = CCSprite::spriteWithTexture(texture(16, 16, c.resolutionType));
        const std::string label = "scale " + std::to_string(c.contentScale) + " type " + std::to_string(c.resolutionType);
        EXPECT_FLOAT_EQ(sprite->scale(), 1) << label;
        sprite->setScale(1.5f);
        EXPECT_FLOAT_EQ(sprite->scale(), 1.5f) << label;
        // A key-value write of "scaleX" must land on scaleX alone, like a direct setter.
        sprite->setValueForKey("scaleX", 0.5f);  // the tween's way in
        EXPECT_FLOAT_EQ(sprite->scaleX(), 0.5f) << label;
    }
}

TEST_F(SpriteTest, OpacityScalesTheAppliedColourOfPremultipliedTextures) {
    struct Case {
        bool premultiplied;
        uint8_t opacity;
        ccColor4B applied;
    };
    // Worked example for the first case: with a premultiplied texture, opacity 128 scales the
    // colour (255, 128, 0) to 255*128/255 = 128 and 128*128/255 = 64.25, which gives 64. A
    // non-premultiplied texture keeps the colour as set and only alpha changes. Opacity 0 on a
    // premultiplied texture zeroes every channel.
    for (const Case& c : {Case{true, 128, {128, 64, 0, 128}}, Case{false, 128, {255, 128, 0, 128}},
                          Case{true, 255, {255, 128, 0, 255}}, Case{true, 0, {0, 0, 0, 0}}}) {
        CCSprite* sprite = CCSprite::spriteWithTexture(texture(8, 8, 0, c.premultiplied));
        sprite->setColor(ccc3(255, 128, 0));
        sprite->setOpacity(c.opacity);
        // Only the bottom-right corner is checked; the reference reads straight into the sprite's
        // quad.
        const ccColor4B& got = sprite->quad().br.colors;
        EXPECT_EQ(got.r, c.applied.r) << int(c.opacity);
        EXPECT_EQ(got.g, c.applied.g) << int(c.opacity);
        EXPECT_EQ(got.b, c.applied.b) << int(c.opacity);
        EXPECT_EQ(got.a, c.applied.a) << int(c.opacity);
        EXPECT_EQ(sprite->color().g, 128) << "the colour as set is reported";
        EXPECT_EQ(sprite->doesOpacityModifyRGB(), c.premultiplied);
    }
}

TEST_F(SpriteTest, FlipsMirrorTheTrimOffset) {
    struct Case {
        bool flipX, flipY;
        CGSize original;
        CGPoint offset;
    };
    // The frame is 10x10 with offset (4, -2), so with an equal original size the offset is the one
    // given. A flip negates its own axis. For the 20x30 original with flipX, the frame is centred:
    // x = (20 - 10)/2 - 4 = 1 and y = (30 - 10)/2 - 2 = 8.
    for (const Case& c : {Case{false, false, {10, 10}, {4, -2}}, Case{true, false, {10, 10}, {-4, -2}},
                          Case{false, true, {10, 10}, {4, 2}}, Case{true, true, {10, 10}, {-4, 2}},
                          Case{true, false, {20, 30}, {1, 8}}}) {
        CCSpriteFrame* frame =
            CCSpriteFrame::frameWithTexture(texture(64, 64), CGRectMake(0, 0, 10, 10), false, ccp(4, -2), c.original);
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        const std::string label = std::to_string(c.flipX) + std::to_string(c.flipY);
        // The content size is the untrimmed original size, and the quad's bottom-left vertex sits
        // at the offset with the 10x10 frame drawn above and to the right of it.
        EXPECT_TRUE(CGPointEqualToPoint(sprite->offsetPositionInPixels(), c.offset)) << label;
        EXPECT_TRUE(CGSizeEqualToSize(sprite->contentSizeInPixels(), c.original)) << label;
        const ccVertex3F& bl = sprite->quad().bl.vertices;
        const ccVertex3F& tr = sprite->quad().tr.vertices;
        EXPECT_EQ(bl.x, c.offset.x) << label;
        EXPECT_EQ(bl.y, c.offset.y) << label;
        EXPECT_EQ(tr.x, c.offset.x + 10) << label;
        EXPECT_EQ(tr.y, c.offset.y + 10) << label;
    }
}

TEST_F(SpriteTest, TextureCoordinatesFollowRotationAndFlips) {
    // L and T are the frame's left and top edges in texture space, with v growing downwards.
    // Upright, the 10x20 rect ends at r = 110/256 and b = 70/256. Rotated, the rect is stored 20
    // across and 10 down, so it ends at R = 120/256 and B = 60/256.
    const float L = 100 / 256.0f, T = 50 / 256.0f;
    const float R = 120 / 256.0f, B = 60 / 256.0f;    // rotated: height across, width down
    const float r = 110 / 256.0f, b = 70 / 256.0f;    // upright
    struct Case {
        bool rotated, flipX, flipY;
        UV bl, br, tl, tr;
    };
    // Rotated, flipX swaps the v values (T and B) and flipY swaps the u values (L and R). Upright,
    // flipX swaps L and r and flipY swaps T and b.
    const Case cases[] = {
        {true, false, false, {L, T}, {L, B}, {R, T}, {R, B}},
        {true, true, false, {L, B}, {L, T}, {R, B}, {R, T}},
        {true, false, true, {R, T}, {R, B}, {L, T}, {L, B}},
        {false, false, false, {L, b}, {r, b}, {L, T}, {r, T}},
        {false, true, false, {r, b}, {L, b}, {r, T}, {L, T}},
        {false, false, true, {L, T}, {r, T}, {L, b}, {r, b}},
    };
    for (const Case& c : cases) {
        // The frame is untrimmed: zero offset and an original size equal to the rect, so only
        // rotation and flips move the coordinates.
        CCSpriteFrame* frame = CCSpriteFrame::frameWithTexture(texture(256, 256), CGRectMake(100, 50, 10, 20),
                                                               c.rotated, CGPointZero, CGSizeMake(10, 20));
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        const std::string label = std::to_string(c.rotated) + std::to_string(c.flipX) + std::to_string(c.flipY);
        EXPECT_TRUE(sprite->quad().bl.texCoords == c.bl) << label;
        EXPECT_TRUE(sprite->quad().br.texCoords == c.br) << label;
        EXPECT_TRUE(sprite->quad().tl.texCoords == c.tl) << label;
        EXPECT_TRUE(sprite->quad().tr.texCoords == c.tr) << label;
    }
}

// Frames reach a sprite by cache name, by animation name and index, and by a frame object. An
// unknown name gives nullptr with one log line, and an index past the animation's frames stops the
// program.
TEST_F(SpriteTest, FramesComeAndGoByNameAnimationAndDisplayedFrame) {
    TextureStub* sheet = texture(64, 64, 0, false, 1);
    TextureStub* other = texture(64, 64, 0, false, 2);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(sheet, CGRectMake(8, 0, 8, 8)), "coin.png");
    {
        // Scoped to this block, so the capture holds only the failed lookup's output.
        platform::LogCapture log;
        EXPECT_EQ(CCSprite::spriteWithSpriteFrameName("nope.png"), nullptr);
        EXPECT_EQ(log.lines, std::vector<std::string>{"Invalid spriteFrameName: nope.png"});
    }
    CCSprite* sprite = CCSprite::spriteWithSpriteFrameName("coin.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), sheet);

    CCArray* frames = CCArray::array();
    frames->addObject(CCSpriteFrame::frameWithTexture(other, CGRectMake(0, 0, 4, 4)));
    frames->addObject(CCSpriteFrame::frameWithTexture(other, CGRectMake(4, 0, 4, 6)));
    CCAnimationCache::sharedAnimationCache()->addAnimation(CCAnimation::animationWithFrames(frames, 0.1f), "spin");
    // Index 1 selects the second, 4x6 frame, which also switches the sprite to the other texture
    // and size.
    sprite->setDisplayFrameWithAnimationName("spin", 1);
    EXPECT_EQ(sprite->texture(), other);
    EXPECT_TRUE(CGSizeEqualToSize(sprite->contentSize(), CGSizeMake(4, 6)));
    // isFrameDisplayed is true for the frame now shown and false for the animation's other frame.
    EXPECT_TRUE(sprite->isFrameDisplayed(static_cast<CCSpriteFrame*>(frames->objectAtIndex(1))));
    EXPECT_FALSE(sprite->isFrameDisplayed(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0))));

    // The frame read back from displayedFrame, set again after another frame, still counts as
    // animation frame 1.
    CCSpriteFrame* shown = sprite->displayedFrame();
    sprite->setDisplayFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0)));
    sprite->setDisplayFrame(shown);
    EXPECT_TRUE(sprite->isFrameDisplayed(static_cast<CCSpriteFrame*>(frames->objectAtIndex(1))));
    // The animation holds two frames (indices 0 and 1), so index 2 is refused.
    EXPECT_DEATH(sprite->setDisplayFrameWithAnimationName("spin", 2), "CCSprite#setDisplayFrame\\. Invalid frame");
}

}  // namespace
}  // namespace glimward::test
