/*
 * Checks the nine-slice sprite against a 64 x 64 fixture whose corners, edges and centre each have
 * one pure colour, so a sampled pixel tells which slice drew it. Each test gets a fresh 260 x 150
 * canvas. draw() resets its state, visits the node and captures, and shade() classifies the
 * captured pixels. The cases cover grid sizing by adaptiveScale9, the middle band's vertices,
 * vertex colours under opacity, and failures on a missing image or null input.
 */
#include <GLES/gl.h>

#include <cstdlib>
#include <string>

#include "CCSpriteScale9.h"
#include "textures/CCTexture2D.h"
#include "GLCanvas.h"

namespace glimward::test {
namespace {

// 64 x 64: red corners of 16 x 16, green edges, a blue centre, all opaque.
const std::string kGrid = std::string(TEST_SOURCE_DIR) + "/fixtures/widgets/grid64.png";

enum Shade { kNone, kRed, kGreen, kBlue };

class SpriteScale9Test : public EngineTest {
protected:
    void SetUp() override {
        canvas_ = GLCanvas::create(260, 150);
        ASSERT_TRUE(canvas_);
    }
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
        EngineTest::TearDown();
    }
    static CCSpriteScale9* grid() {
        CCSpriteScale9* sprite = CCSpriteScale9::spriteWithFile(kGrid.c_str(), 16, 16);
        EXPECT_TRUE(sprite);
        return sprite;
    }
    void draw(CCNode* node) {
        canvas_->resetState();
        node->visit();
        canvas_->capture();
    }
    Shade shade(int x, int y) const {
        const platform::Rgba p = canvas_->pixel(x, y);
        if (p[0] > 200 && p[1] < 50 && p[2] < 50) return kRed;
        if (p[1] > 200 && p[0] < 50 && p[2] < 50) return kGreen;
        if (p[2] > 200 && p[0] < 50 && p[1] < 50) return kBlue;
        // Any other non-black pixel, such as a blend of two slices, returns -1, which matches no
        // Shade and so fails each expectation.
        return p[0] || p[1] || p[2] ? static_cast<Shade>(-1) : kNone;
    }

    std::unique_ptr<GLCanvas> canvas_;
};

TEST_F(SpriteScale9Test, AdaptiveSizesBuildTheGridAtTwoCapsAtLeast) {
    struct Case { CGSize asked, grid; float scale; };
    // Each case gives the asked size, the built grid and the node scale. The grid is never under
    // two caps, 32 x 32: 16 x 16 builds 32 x 32 at 0.5, and 20 x 8 needs 32/8 = 4 on both axes, so
    // it builds 80 x 32 at 0.25. A zero or negative side gives 0 x 0 at scale 1.
    for (const Case& c : {Case{{250, 100}, {250, 100}, 1}, {{16, 16}, {32, 32}, 0.5f}, {{20, 8}, {80, 32}, 0.25f},
                          {{0, 10}, {0, 0}, 1}, {{30, -4}, {0, 0}, 1}}) {
        CCSpriteScale9* sprite = grid();
        sprite->adaptiveScale9(c.asked);
        EXPECT_EQ(sprite->contentSize().width, c.grid.width) << c.asked.width << "x" << c.asked.height;
        EXPECT_EQ(sprite->contentSize().height, c.grid.height) << c.asked.width << "x" << c.asked.height;
        EXPECT_EQ(sprite->scale(), c.scale) << c.asked.width << "x" << c.asked.height;
    }
}

TEST_F(SpriteScale9Test, ASizeOfNothingDrawsNothing) {
    CCSpriteScale9* sprite = grid();
    sprite->adaptiveScale9(CGSize{0, 10});
    sprite->setPosition(CGPoint{130, 75});
    draw(sprite);
    for (int x : {125, 130, 135})
        for (int y : {70, 75, 80}) EXPECT_EQ(shade(x, y), kNone) << x << "," << y;
}

TEST_F(SpriteScale9Test, APanelKeepsWholeCornersAndStretchesEdgesAndCentre) {
    CCSpriteScale9* sprite = grid();
    sprite->adaptiveScale9(CGSize{250, 140});
    sprite->setPosition(CGPoint{130, 75});  // spans x 5..255, y 5..145
    draw(sprite);
    struct Case { int x, y; Shade expected; };
    // Corners stay 16 x 16 unscaled, so 18,18 (13 in from the edge) is still red, while 24,10 and
    // 10,24 just past a corner are green edge; 3,75 and 130,147 lie outside the box.
    for (const Case& c : {Case{7, 7, kRed}, {18, 18, kRed}, {252, 142, kRed}, {240, 130, kRed}, {7, 142, kRed},
                          {252, 7, kRed}, {24, 10, kGreen}, {236, 10, kGreen}, {10, 24, kGreen}, {10, 126, kGreen},
                          {130, 140, kGreen}, {250, 75, kGreen}, {24, 24, kBlue}, {130, 75, kBlue}, {236, 126, kBlue},
                          {3, 75, kNone}, {130, 147, kNone}})
        EXPECT_EQ(shade(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(SpriteScale9Test, TheMiddleBandShowsTheImageBetweenItsCaps) {
    CCSpriteScale9* sprite = grid();
    sprite->scale9(CGSize{64, 128});
    const ccScale9Vertex* v = sprite->vertexData();
    // Row 1 runs from line ch (image row 48) up to line H - ch (image row 16).
    EXPECT_FLOAT_EQ(v[8].v, 48.0f / 64);
    EXPECT_FLOAT_EQ(v[9].v, 16.0f / 64);
    EXPECT_FLOAT_EQ(v[8].y, 16);
    EXPECT_FLOAT_EQ(v[9].y, 112);
    // The first and last vertex rows take v 0 and 1, and columns 2 and 4 sit at the caps' u of
    // 16/64 and 48/64.
    EXPECT_FLOAT_EQ(v[0].v, 0);
    EXPECT_FLOAT_EQ(v[16].v, 1);
    EXPECT_FLOAT_EQ(v[2].u, 16.0f / 64);
    EXPECT_FLOAT_EQ(v[4].u, 48.0f / 64);

    sprite->setAnchorPoint(CGPointZero);
    draw(sprite);
    struct Case { int x, y; Shade expected; };
    // Anchored at the origin, the sprite spans 0..64 by 0..128. At x 8, inside the left cap, y 8
    // and 120 are corners and y 20 and 108 are edge; x 32 is blue through the band and green in
    // the bottom cap.
    for (const Case& c : {Case{8, 8, kRed}, {8, 120, kRed}, {8, 20, kGreen}, {8, 108, kGreen}, {32, 20, kBlue},
                          {32, 108, kBlue}, {32, 8, kGreen}})
        EXPECT_EQ(shade(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(SpriteScale9Test, VertexColoursFollowThePremultiplyRule) {
    CCSpriteScale9* sprite = grid();
    // The texture is premultiplied, so opacity 128 is expected to scale all four channels to
    // 128/255 while color() keeps 255.
    ASSERT_TRUE(sprite->texture()->hasPremultipliedAlpha());
    EXPECT_TRUE(sprite->doesOpacityModifyRGB());
    EXPECT_EQ(sprite->blendFunc().src, static_cast<uint32_t>(GL_ONE));
    sprite->setOpacity(128);
    for (int i = 0; i < CCSpriteScale9::kVertexCount; ++i) {
        const ccScale9Vertex& v = sprite->vertexData()[i];
        for (float channel : {v.r, v.g, v.b, v.a}) EXPECT_FLOAT_EQ(channel, 128.0f / 255) << i;
    }
    EXPECT_EQ(sprite->color().r, 255);

    // Once opacity stops modifying RGB, the colour channels hold the set colour and only alpha
    // follows opacity.
    sprite->setOpacityModifyRGB(false);
    sprite->setColor(ccColor3B{200, 100, 50});
    for (uint8_t opacity : {255, 30}) {
        sprite->setOpacity(opacity);
        const ccScale9Vertex& v = sprite->vertexData()[23];
        EXPECT_FLOAT_EQ(v.r, 200.0f / 255);
        EXPECT_FLOAT_EQ(v.g, 100.0f / 255);
        EXPECT_FLOAT_EQ(v.b, 50.0f / 255);
        EXPECT_FLOAT_EQ(v.a, opacity / 255.0f);
    }
}

TEST_F(SpriteScale9Test, AnImageThatCannotBeLoadedGivesNoSprite) {
    EXPECT_EQ(CCSpriteScale9::spriteWithFile("no-such-panel.png", 16, 16), nullptr);
}

TEST(SpriteScale9DeathTest, ANullFileNameOrTextureStops) {
    EXPECT_DEATH(CCSpriteScale9::spriteWithFile(nullptr, 16, 16), "Invalid filename for sprite");
    EXPECT_DEATH((new CCSpriteScale9())->initWithTexture(nullptr), "Invalid texture for sprite");
}

}  // namespace
}  // namespace glimward::test
