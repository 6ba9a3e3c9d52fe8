// Texture atlas bookkeeping, the char-map label's cells and drawing, and the statistics labels.
#include "CCLabelAtlas.h"
#include "CCTextureAtlas.h"
#include "SpriteGLSupport.h"

namespace spritetest {

// Fixture that adds two helpers to GLSpriteTest: a bundle path for the char-map tests and a quad
// that can be recognised by a single field.
class LabelAtlasTest : public GLSpriteTest {
protected:
    // Points bundle lookups at the build tree's vexmora-bundle folder, where the label tests find
    // fps_images.png. Each label test calls it before creating a label.
    void useBundle() { CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle"); }
    // Returns a zeroed quad whose only nonzero field is the top-left vertex x. The order of quads
    // in the atlas can then be read back from that one value.
    static ccV3F_C4B_T2F_Quad marked(float x) {
        ccV3F_C4B_T2F_Quad q{};
        q.tl.vertices.x = x;
        return q;
    }
};

TEST_F(LabelAtlasTest, AtlasInsertsRemovesUpdatesAndResizes) {
    writeQuadrants("atlas.png", 8, kRed, kRed, kRed, kRed);
    // The atlas starts empty, with a capacity of 10 quads.
    CCTextureAtlas* atlas =
        CCTextureAtlas::createWithTexture(CCTextureCache::sharedTextureCache()->addImage("atlas.png"), 10);
    ASSERT_NE(atlas, nullptr);
    const auto q5 = marked(5);
    // Updating index 5 while the atlas is empty raises the quad count to index + 1, so six quads
    // are counted.
    atlas->updateQuad(&q5, 5);
    EXPECT_EQ(atlas->getTotalQuads(), 6u);
    atlas->removeAllQuads();
    // Each quad is appended at the current count, which gives the order 1, 2, 3.
    for (float x : {1.0f, 2.0f, 3.0f}) {
        const auto q = marked(x);
        atlas->insertQuad(&q, atlas->getTotalQuads());
    }
    const auto q0 = marked(0);
    // Inserting at index 0 shifts the three existing quads up by one, so quad i ends with x == i.
    atlas->insertQuad(&q0, 0);
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(atlas->getQuads()[i].tl.vertices.x, static_cast<float>(i));
    // Removing the last of the four quads leaves three.
    atlas->removeQuadAtIndex(3);
    EXPECT_EQ(atlas->getTotalQuads(), 3u);
    // Shrinking the capacity below the quad count also cuts the count, here from 3 to 2.
    EXPECT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(atlas->getTotalQuads(), 2u);
    const auto q9 = marked(9);
    atlas->updateQuad(&q9, 7);  // beyond capacity: refused
    // Index 7 is at or past the capacity of 2, so the count does not move.
    EXPECT_EQ(atlas->getTotalQuads(), 2u);
}

TEST_F(LabelAtlasTest, LabelTakesItsCellsFromTheCharMap) {
    useBundle();
    // The arguments are cell width 12, cell height 32 and '.' as the first character of the map.
    // Cells count up from '.', so '/' is cell 1, '0' is cell 2 and '1' is cell 3.
    CCLabelAtlas* label = CCLabelAtlas::create("10", "fps_images.png", 12, 32, '.');
    ASSERT_NE(label, nullptr);
    CCTexture2D* texture = label->getTexture();
    const float W = static_cast<float>(texture->getPixelsWide());
    // The texture must hold at least four 12-pixel cells so that cell 3's u coordinate lies inside
    // it.
    ASSERT_GE(W, 12 * 4);
    const ccV3F_C4B_T2F_Quad* quads = label->getTextureAtlas()->getQuads();
    // u is the cell index times the cell width over the texture width. For '1' that is 12 * 3 / W.
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 12 * 3 / W);  // '1' is cell 3
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 12 * 2 / W);  // '0' is cell 2
    // The second character's quad starts one cell width to the right and is one cell height tall.
    EXPECT_FLOAT_EQ(quads[1].bl.vertices.x, 12);
    EXPECT_FLOAT_EQ(quads[1].tl.vertices.y, 32);

    // The text goes from five characters to three, which checks that a shorter string redraws only
    // its own cells.
    label->setString("12345");
    label->setString("123");
    EXPECT_EQ(label->getQuadsToDraw(), 3u);
    // The width is 3 cells of 12, which gives 36.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 36);
    EXPECT_STREQ(label->getString(), "123");
}

TEST_F(LabelAtlasTest, LabelDrawsItsDigits) {
    useBundle();
    CCLabelAtlas* label = CCLabelAtlas::create("88", "fps_images.png", 12, 32, '.');
    ASSERT_NE(label, nullptr);
    label->visit();
    int lit = 0;
    const std::vector<unsigned char> pixels = frame();
    // Scans the two 12x32 cells where the test expects "88" to appear. Each pixel takes four
    // bytes, and only the red byte is read.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x)
            if (pixels[(y * kSize + x) * 4] > 60)
                ++lit;
    // More than 10 pixels with a red value above 60 show that some glyph pixels were drawn.
    EXPECT_GT(lit, 10);
    // The point (40, 50) lies outside both cells and must stay black.
    EXPECT_TRUE(near(pixel(40, 50), kBlack));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LabelAtlasTest, OpacityScalesTheColourInIntegers) {
    useBundle();
    CCLabelAtlas* label = CCLabelAtlas::create("0", "fps_images.png", 12, 32, '.');
    ASSERT_NE(label, nullptr);
    // With premultiplied opacity, getColor returns the colour as set, 255.
    label->setOpacityModifyRGB(true);
    label->setOpacity(128);
    EXPECT_EQ(label->getColor().r, 255);
    // Turning premultiplication off keeps the scaled colour. In integers that is 255 * 128 / 255 =
    // 128.
    label->setOpacityModifyRGB(false);
    EXPECT_EQ(label->getColor().r, 128);
}

TEST_F(LabelAtlasTest, MissingCharMapGivesNull) {
    // A char map that cannot be loaded makes create return null.
    EXPECT_EQ(CCLabelAtlas::create("1", "no-such-map.png", 12, 32, '.'), nullptr);
}

TEST_F(LabelAtlasTest, StatisticsLabelsAreSixteenBitAndLeaveTheDefaultAlone) {
    useBundle();
    // createStatsLabel returns a CCNode*, so the checks below cast it back to CCLabelAtlas.
    CCNode* label = CCLabelAtlas::createStatsLabel("00.0", "fps_images.png", 12, 32, '.');
    ASSERT_NE(label, nullptr);
    // The statistics texture is 16-bit RGBA4444.
    EXPECT_EQ(static_cast<CCLabelAtlas*>(label)->getTexture()->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
    // The default alpha pixel format is RGBA8888 again after creation, so the switch to 16 bits
    // does not leak to later textures.
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
    // setStatsText updates the label through the CCNode pointer.
    CCLabelAtlas::setStatsText(label, "59.9");
    EXPECT_STREQ(static_cast<CCLabelAtlas*>(label)->getString(), "59.9");
}

}  // namespace spritetest
