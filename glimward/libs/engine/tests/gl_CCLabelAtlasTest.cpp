#include <gtest/gtest.h>

#include <cstring>

#include "labels/CCLabelAtlas.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "GLCanvas.h"

namespace glimward::test {
namespace {

// 256 x 256, 16 x 24 cells; a cell's colour is (255 - column x 16, 255 - row x 24, 255).
const std::string kCells = std::string(TEST_SOURCE_DIR) + "/fixtures/charmap/cells_16x24.png";

class LabelAtlasGLTest : public GLCanvasTest {};

// Cells are (byte - first) modulo 256 in rows of (texture width / cell width), in pixels.
TEST_F(LabelAtlasGLTest, QuadsTakeTheCellOfEachByte) {
    struct Case {
        float scale;
        const char* text;
        unsigned quad;
        float left, right, top, bottom;  // x 256
        float x0, x1, height;            // pixels
    };
    const Case cases[] = {
        {1, "0", 0, 32, 48, 0, 24, 0, 16, 24},
        {1, "A", 0, 48, 64, 24, 48, 0, 16, 24},           // 65 - 46 = 19: row 1, column 3
        {1, "0-", 1, 240, 256, 360, 384, 16, 32, 24},     // 45 - 46 wraps to 255: row 15, column 15
        // A standard picture at scale 2 stands in for its "-hd" twin: 32 x 48 cells of a picture
        // measured 512 wide, 16 a row, drawn from its own 16 x 24 ones.
        {2, "0", 0, 32, 48, 0, 24, 0, 32, 48},
        {2, "/0..0", 3, 0, 16, 0, 24, 96, 128, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at scale " + std::to_string(int(c.scale)));
        __ccContentScaleFactor = c.scale;
        CCLabelAtlas* label = CCLabelAtlas::labelWithString(c.text, kCells, 16, 24, '.');
        ASSERT_TRUE(label);
        const ccV3F_C4B_T2F_Quad& q = label->textureAtlas()->quads()[c.quad];
        EXPECT_FLOAT_EQ(q.tl.texCoords.u * 256, c.left);
        EXPECT_FLOAT_EQ(q.br.texCoords.u * 256, c.right);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v * 256, c.top);
        EXPECT_FLOAT_EQ(q.br.texCoords.v * 256, c.bottom);
        EXPECT_FLOAT_EQ(q.bl.vertices.x, c.x0);
        EXPECT_FLOAT_EQ(q.tr.vertices.x, c.x1);
        EXPECT_FLOAT_EQ(q.tl.vertices.y, c.height);
        EXPECT_FLOAT_EQ(q.bl.vertices.y, 0);
        EXPECT_FLOAT_EQ(label->contentSize().width, std::strlen(c.text) * 16.0f);
        EXPECT_FLOAT_EQ(label->contentSize().height, 24);
        CCTextureCache::sharedTextureCache()->removeAllTextures();
    }
}

// A longer text grows the atlas to exactly its length; a shorter one keeps the room and draws less.
TEST_F(LabelAtlasGLTest, CapacityGrowsToTheLongestTextAndOnlyTheTextIsDrawn) {
    CCLabelAtlas* label = CCLabelAtlas::labelWithString("12", kCells, 16, 24, '.');
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textureAtlas()->capacity(), 2u);
    label->setString("12345");
    EXPECT_EQ(label->textureAtlas()->capacity(), 5u);
    EXPECT_EQ(label->quadsToDraw(), 5u);
    label->setString("..");
    EXPECT_EQ(label->textureAtlas()->capacity(), 5u);
    EXPECT_EQ(label->quadsToDraw(), 2u);
    label->visit();
    canvas_->capture();
    EXPECT_EQ(canvas_->pixel(8, 12), (platform::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(canvas_->pixel(24, 12), (platform::Rgba{255, 255, 255, 255}));
    EXPECT_FALSE(canvas_->lit(40, 12));  // the third quad is still in the atlas, not drawn
    label->setString("");
    EXPECT_EQ(label->quadsToDraw(), 0u);
    EXPECT_FLOAT_EQ(label->contentSize().width, 0);
}

// One GL colour for all quads: colour x opacity / 255 with premultiplied alpha, and the colour
// array on again after the draw.
TEST_F(LabelAtlasGLTest, DrawsWithTheColourTimesOpacity) {
    CCLabelAtlas* label = CCLabelAtlas::labelWithString(".", kCells, 16, 24, '.');
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->texture()->hasPremultipliedAlpha());
    label->setColor(ccc3(200, 100, 50));
    label->setOpacity(128);
    EXPECT_EQ(label->color().r, 200);
    label->visit();
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    GLint blend[2];
    glGetIntegerv(GL_BLEND_SRC, &blend[0]);
    glGetIntegerv(GL_BLEND_DST, &blend[1]);
    EXPECT_EQ(blend[0], GL_ONE);
    EXPECT_EQ(blend[1], GL_ONE_MINUS_SRC_ALPHA);
    canvas_->capture();
    const platform::Rgba p = canvas_->pixel(8, 12);
    EXPECT_NEAR(p[0], 100, 1);
    EXPECT_NEAR(p[1], 50, 1);
    EXPECT_NEAR(p[2], 25, 1);
    // Opacity then colour, or straight colour without premultiplying: the colour as set is kept.
    label->setOpacityModifyRGB(false);
    EXPECT_EQ(label->color().g, 100);
}

TEST_F(LabelAtlasGLTest, MissingCharMapGivesNothing) {
    EXPECT_EQ(CCLabelAtlas::labelWithString("0", "no-such-map.png", 16, 24, '.'), nullptr);
    // A cell larger than the whole char map.
    EXPECT_EQ(CCLabelAtlas::labelWithString("0", kCells, 300, 24, '.'), nullptr);
}

}  // namespace
}  // namespace glimward::test
