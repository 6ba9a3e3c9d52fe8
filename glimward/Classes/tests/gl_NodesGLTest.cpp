/*
 * Tests on a green canvas whether sprites, sprite sheets and a coloured square blend as expected,
 * and whether each leaves GL blending enabled afterwards. drawAndRead clears the canvas, visits
 * one node, records the blend state and reads back one pixel. A half-transparent red texture tells
 * the cases apart: drawn opaque it gives pure 128 red, and blended it lets half the green through.
 */
#include <GLES/gl.h>

#include <cstdlib>
#include <vector>

#include "sprites/CCSprite.h"
#include "CCSpriteNoBlend.h"
#include "CCSpriteSheetPlus.h"
#include "textures/CCTexture2D.h"
#include "ColoredSquareSprite.h"
#include "GLCanvas.h"

namespace glimward::test {
namespace {

// On a green canvas: what a node leaves at a point, and whether blending is still on.
class NodesGLTest : public GLCanvasTest {
protected:
    // The blend state is read right after visit(), before the capture, so it shows what the node
    // itself left behind.
    platform::Rgba drawAndRead(CCNode* node, int x, int y) {
        canvas_->resetState();
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        node->visit();
        blendingLeftOn_ = glIsEnabled(GL_BLEND);
        canvas_->capture();
        return canvas_->pixel(x, y);
    }
    // 16 x 16 of half-transparent red, premultiplied as the bundle's textures are.
    static CCTexture2D* halfRedTexture() {
        std::vector<uint8_t> pixels(16 * 16 * 4);
        // Red and alpha are 128 and green and blue are 0, so the colour is already multiplied by
        // its half alpha.
        for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 128;
        auto* texture = new CCTexture2D();
        EXPECT_TRUE(texture->initWithData(pixels.data(), kPixelFormatRGBA8888, 16, 16, CGSizeMake(16, 16)));
        texture->autorelease();
        return texture;
    }
    static bool near(platform::Rgba p, int r, int g, int b) {
        // Each channel may differ by up to 2 to allow for rounding in blending.
        return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
    }

    bool blendingLeftOn_ = false;
};

TEST_F(NodesGLTest, BackdropSheetsAndOpaqueSpritesDrawWithoutBlendingAndPutItBack) {
    struct Case { const char* name; CCNode* node; bool opaque; };
    CCTexture2D* texture = halfRedTexture();
    auto sheetOf = [&](const char* type) {
        CCSpriteSheetPlus* sheet = CCSpriteSheetPlus::batchNodeWithTexture(texture);
        // The test expects a "bg" sheet to draw without blending and an "fg" sheet to blend.
        sheet->setSheetType(type);
        CCSprite* sprite = CCSprite::spriteWithTexture(texture);
        sprite->setPosition(CGPoint{32, 40});
        sheet->addChild(sprite);
        return sheet;
    };
    CCSpriteNoBlend* noBlend = CCSpriteNoBlend::spriteWithTexture(texture);
    noBlend->setPosition(CGPoint{32, 40});
    CCSprite* blended = CCSprite::spriteWithTexture(texture);
    blended->setPosition(CGPoint{32, 40});
    for (const Case& c : {Case{"bg sheet", sheetOf("bg"), true}, {"fg sheet", sheetOf("fg"), false},
                          {"opaque sprite", noBlend, true}, {"plain sprite", blended, false}}) {
        const platform::Rgba p = drawAndRead(c.node, 32, 40);
        // Blended, the texture's half alpha lets half the green through.
        EXPECT_TRUE(c.opaque ? near(p, 128, 0, 0) : near(p, 64, 127, 0))
            << c.name << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        EXPECT_TRUE(blendingLeftOn_) << c.name;
    }
}

TEST_F(NodesGLTest, ASquareDrawsFromTheCornersItGotAtSetSize) {
    ColoredSquareSprite* square = ColoredSquareSprite::squareWithColor(ccColor4B{255, 0, 0, 255}, CGSize{20, 10});
    const CGPoint* v = square->squareVertices();
    const std::vector<float> corners{v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, v[3].x, v[3].y};
    // A 20 x 10 square centred on its position has corners at ±10 and ±5.
    EXPECT_EQ(corners, (std::vector<float>{-10, -5, 10, -5, -10, 5, 10, 5}));
    CCNode* holder = CCNode::node();
    holder->setPosition(CGPoint{32, 40});
    holder->addChild(square);

    struct Case { uint8_t opacity; int x, y; int r, g, b; };
    // Around (32, 40), the point (23, 36) lies inside, while (32, 46) is 6 above the half-height
    // of 5 and (43, 40) is 11 right of the half-width of 10. At opacity 128, the green shows
    // through.
    for (const Case& c : {Case{255, 32, 40, 255, 0, 0}, {255, 23, 36, 255, 0, 0}, {255, 41, 44, 255, 0, 0},
                          {255, 32, 46, 0, 255, 0}, {255, 43, 40, 0, 255, 0}, {128, 32, 40, 128, 127, 0}}) {
        square->setOpacity(c.opacity);
        const platform::Rgba p = drawAndRead(holder, c.x, c.y);
        EXPECT_TRUE(near(p, c.r, c.g, c.b)) << "opacity " << int(c.opacity) << " at " << c.x << "," << c.y << ": "
                                            << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        EXPECT_TRUE(blendingLeftOn_);
        // The test expects texturing to be enabled again after the untextured square draws.
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
    // Moving the node moves the drawing with the transform, the corners stay.
    square->setPosition(CGPoint{5, 0});
    EXPECT_EQ(square->squareVertices()[0].x, -10);
    square->setOpacity(255);
    // Moved by 5, the square covers x 27 to 47 on the canvas, so 46 is red and 26 is green.
    EXPECT_TRUE(near(drawAndRead(holder, 46, 40), 255, 0, 0));
    EXPECT_TRUE(near(drawAndRead(holder, 26, 40), 0, 255, 0));
    EXPECT_TRUE(square->containsPoint(CGPoint{5, 0}));
    // (30, 0) is 25 from the square's position of (5, 0), beyond its half-width of 10.
    EXPECT_FALSE(square->containsPoint(CGPoint{30, 0}));
}

}  // namespace
}  // namespace glimward::test
