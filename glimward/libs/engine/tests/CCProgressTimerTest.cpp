// The progress timer's radial and bar geometry and its vertex colour, over a texture with no GL object.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "nodes/CCProgressTimer.h"
#include "sprites/CCSprite.h"
#include "EngineTest.h"
#include "TextureStub.h"

namespace glimward::test {
namespace {

// 64 x 64 pixels, filled by the image; autoreleased.
CCTexture2D* texture64(bool premultiplied = false) {
    // The two 1s make the texture's used area its full extent, so the timer's texture coordinates
    // span 0 to 1, as the flip test's corner values {1, 0} and {1, 1} expect.
    TextureStub* texture = TextureStub::make(64, 64, 0, premultiplied);
    texture->setMaxS(1);
    texture->setMaxT(1);
    // Autoreleased so each loop iteration can make a fresh texture and hand it to a new timer
    // without a matching release.
    texture->autorelease();
    return texture;
}

// Keeps only the positions from the timer's vertex data, in order, so the cases below can be
// written as plain pixel pairs.
std::vector<ccVertex2F> positions(const CCProgressTimer* timer) {
    std::vector<ccVertex2F> out;
    for (const ccV2F_C4B_T2F& v : timer->vertexData()) out.push_back(v.vertices);
    return out;
}

class CCProgressTimerTest : public EngineTest {};

// Each case builds a fresh timer and sets the type before the percentage, because a type change
// clears the geometry and would leave zero vertices. The clockwise tenth traces as 10% of 360 = 36
// degrees from 12 o'clock: from the centre (32, 32) that ray meets the top edge y = 64 at x = 32 +
// 32 * tan 36° ≈ 55.2494. Bars scale one side only: a bottom quarter stops at y = 64 * 0.25 = 16,
// and a top quarter starts at 64 * 0.75 = 48.
TEST_F(CCProgressTimerTest, GeometryFollowsTypeAndPercentage) {
    struct Case {
        const char* name;
        int type;
        float percentage;
        std::vector<ccVertex2F> vertices;  // pixels
    };
    // A full sweep gives seven vertices: the centre, the top middle, the four corners clockwise
    // from top-right, and the top middle again to close the fan. An unknown type yields no
    // vertices at all.
    const Case cases[] = {
        {"fresh, set to 0", 0, 0, {}},
        {"clockwise quarter: 12 to 3", 1, 25, {{32, 32}, {32, 64}, {64, 64}, {64, 32}}},
        {"counter-clockwise quarter: 12 to 9", 0, 25, {{32, 32}, {32, 64}, {0, 64}, {0, 32}}},
        {"clockwise tenth: hit on the top edge", 1, 10, {{32, 32}, {32, 64}, {55.2494f, 64}}},
        {"clockwise full", 1, 100, {{32, 32}, {32, 64}, {64, 64}, {64, 0}, {0, 0}, {0, 64}, {32, 64}}},
        {"over 100 is full", 1, 150, {{32, 32}, {32, 64}, {64, 64}, {64, 0}, {0, 0}, {0, 64}, {32, 64}}},
        {"bar from the left, half", 2, 50, {{0, 64}, {0, 0}, {32, 64}, {32, 0}}},
        {"bar from the right, quarter", 3, 25, {{48, 0}, {48, 64}, {64, 0}, {64, 64}}},
        {"bar from the bottom, quarter", 4, 25, {{0, 16}, {0, 0}, {64, 16}, {64, 0}}},
        {"bar from the top, quarter", 5, 25, {{0, 64}, {0, 48}, {64, 64}, {64, 48}}},
        {"unknown type", 9, 50, {}},
    };
    for (const Case& c : cases) {
        CCProgressTimer* timer = CCProgressTimer::progressWithTexture(texture64());
        ASSERT_NE(timer, nullptr);
        // A new timer has no vertex data until a percentage is set.
        EXPECT_EQ(timer->vertexDataCount(), 0) << c.name;
        timer->setType(c.type);
        timer->setPercentage(c.percentage);
        const std::vector<ccVertex2F> got = positions(timer);
        // Asserted rather than expected, so the index loop below never reads past the expected
        // list. The 1e-2 tolerance covers the rounded 55.2494.
        ASSERT_EQ(got.size(), c.vertices.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.vertices[i].x, 1e-2) << c.name << ", vertex " << i;
            EXPECT_NEAR(got[i].y, c.vertices[i].y, 1e-2) << c.name << ", vertex " << i;
        }
        // The stored percentage is clamped to 100, so 150 reads back as 100 and draws the full
        // sweep.
        EXPECT_FLOAT_EQ(timer->percentage(), std::min(c.percentage, 100.0f)) << c.name;
    }
}

// setType and setSprite each clear the vertex array to zero, and only the next setPercentage
// rebuilds it. At 25 and 30 percent clockwise the hit lies on the right edge, at 90 and 108
// degrees from 12 o'clock, so the array keeps its four vertices.
TEST_F(CCProgressTimerTest, TypeAndSpriteChangesDropTheGeometryUntilTheNextPercentage) {
    CCProgressTimer* timer = CCProgressTimer::progressWithTexture(texture64());
    ASSERT_NE(timer, nullptr);
    timer->setType(1);
    timer->setPercentage(25);
    ASSERT_EQ(timer->vertexDataCount(), 4);
    timer->setPercentage(30);  // same edge: the array stays, the hit moves
    EXPECT_EQ(timer->vertexDataCount(), 4);
    timer->setType(2);
    EXPECT_EQ(timer->vertexDataCount(), 0);
    timer->setPercentage(40);
    EXPECT_EQ(timer->vertexDataCount(), 4);
    // Swapping in a sprite of the same 64 x 64 texture keeps the content size, and the anchor
    // stays centred at 0.5.
    const CGSize size = timer->contentSize();
    timer->setSprite(CCSprite::spriteWithTexture(texture64()));
    EXPECT_EQ(timer->vertexDataCount(), 0);
    EXPECT_FLOAT_EQ(timer->contentSize().width, size.width);
    EXPECT_FLOAT_EQ(timer->anchorPoint().x, 0.5f);
}

// Texture coordinates mirror with the sprite's flips; positions stay.
TEST_F(CCProgressTimerTest, FlipsMirrorTextureCoordinatesOnly) {
    struct Case {
        bool flipX, flipY;
        ccTex2F firstTexCoord;
    };
    // A bar from the left at 50 percent puts its first vertex at the top-left, (0, 64). A
    // horizontal flip moves that vertex's u from 0 to 1 and a vertical flip moves its v, while the
    // position stays (0, 64).
    for (const Case& c : {Case{false, false, {0, 0}}, {true, false, {1, 0}}, {false, true, {0, 1}}, {true, true, {1, 1}}}) {
        CCProgressTimer* timer = CCProgressTimer::progressWithTexture(texture64());
        ASSERT_NE(timer, nullptr);
        timer->sprite()->setFlipX(c.flipX);
        timer->sprite()->setFlipY(c.flipY);
        timer->setType(2);
        timer->setPercentage(50);
        EXPECT_FLOAT_EQ(timer->vertexData()[0].texCoords.u, c.firstTexCoord.u);
        EXPECT_FLOAT_EQ(timer->vertexData()[0].texCoords.v, c.firstTexCoord.v);
        EXPECT_FLOAT_EQ(timer->vertexData()[0].vertices.x, 0);
        EXPECT_FLOAT_EQ(timer->vertexData()[0].vertices.y, 64);
    }
}

// The vertex colour is the sprite's when the array is made, premultiplied for a premultiplied
// texture; later tints reach it through updateColor.
TEST_F(CCProgressTimerTest, VertexColourFollowsTheSpriteWhenRebuilt) {
    struct Case {
        bool premultiplied;
        ccColor4B white, red;  // at opacity 128
    };
    // Premultiplied at opacity 128, each channel becomes 255 * 128 / 255 = 128. Otherwise the
    // channels stay at 255 and only alpha is 128.
    for (const Case& c : {Case{true, {128, 128, 128, 128}, {128, 0, 0, 128}},
                          Case{false, {255, 255, 255, 128}, {255, 0, 0, 128}}}) {
        CCProgressTimer* timer = CCProgressTimer::progressWithTexture(texture64(c.premultiplied));
        ASSERT_NE(timer, nullptr);
        timer->sprite()->setOpacity(128);
        timer->setType(1);
        timer->setPercentage(50);
        for (const ccV2F_C4B_T2F& v : timer->vertexData()) {
            EXPECT_EQ(v.colors.r, c.white.r) << c.premultiplied;
            EXPECT_EQ(v.colors.g, c.white.g) << c.premultiplied;
            EXPECT_EQ(v.colors.a, c.white.a) << c.premultiplied;
        }
        timer->sprite()->setColor(ccc3(255, 0, 0));
        timer->setPercentage(60);  // same vertex count: the colour stays
        EXPECT_EQ(timer->vertexData()[0].colors.g, c.white.g) << c.premultiplied;
        // updateColor writes the sprite's current colour, red at opacity 128, into the existing
        // vertices, so green drops to 0 in both cases.
        timer->updateColor();
        EXPECT_EQ(timer->vertexData()[0].colors.r, c.red.r) << c.premultiplied;
        EXPECT_EQ(timer->vertexData()[0].colors.g, c.red.g) << c.premultiplied;
        EXPECT_EQ(timer->vertexData()[0].colors.a, c.red.a) << c.premultiplied;
    }
}

}  // namespace
}  // namespace glimward::test
