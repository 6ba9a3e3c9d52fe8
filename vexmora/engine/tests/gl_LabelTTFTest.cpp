// System-font labels: rendered once per text change at the screen's pixel size, sized like the text.
#include "CCLabelTTF.h"
#include "CCTexture2D.h"
#include "LabelGLSupport.h"

namespace labeltest {
namespace {

// Uses the GLLabelTest fixture unchanged.
class LabelTTFTest : public GLLabelTest {};

TEST_F(LabelTTFTest, EmptyTextHasNoTextureAndSameTextRendersOnce) {
    // Empty text produces no texture and a zero size.
    CCLabelTTF* label = CCLabelTTF::create("", "DejaVu Sans", 16);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));
    // Setting the empty text again still creates no texture.
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);

    label->setString("Delete");
    CCTexture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    // The same string keeps the texture pointer, so nothing is rendered again.
    label->setString("Delete");
    EXPECT_EQ(label->getTexture(), texture) << "the same text is not rendered again";
    // A different string produces a new texture.
    label->setString("Remove");
    EXPECT_NE(label->getTexture(), texture);
    EXPECT_STREQ(label->getString(), "Remove");
}

TEST_F(LabelTTFTest, SizeFollowsTheFontAndStaysInPointsAtDoubleScale) {
    CCLabelTTF* one = CCLabelTTF::create("Delete", "DejaVu Sans", 16);
    ASSERT_NE(one, nullptr);
    const CCSize size = one->getContentSize();
    // a 16-point line of DejaVu Sans is about 19 points high and "Delete" about 48 wide
    EXPECT_NEAR(size.height, 19, 3);
    EXPECT_NEAR(size.width, 48, 8);
    // At scale 1 the texture's resolution type is 1.
    EXPECT_EQ(one->getTexture()->getResolutionType(), 1);

    // At content scale 2 the text is rendered at twice the pixel size.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    CCLabelTTF* two = CCLabelTTF::create("Delete", "DejaVu Sans", 16);
    ASSERT_NE(two, nullptr);
    // At scale 2 the resolution type is 2.
    EXPECT_EQ(two->getTexture()->getResolutionType(), 2);
    EXPECT_NEAR(two->getContentSize().width, size.width, 2) << "rendered at 32 pixels, shown at 16 points";
    EXPECT_NEAR(two->getContentSize().height, size.height, 2);
    // The texture is about twice as tall in pixels as the label is in points.
    EXPECT_NEAR(two->getTexture()->getContentSizeInPixels().height, 2 * size.height, 3);
}

TEST_F(LabelTTFTest, BothDimensionsMustBeSetForTheBox) {
    // A zero size means no box, so the label takes the size of its text.
    CCLabelTTF* free = CCLabelTTF::create("Delete", CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop,
                                          "DejaVu Sans", 16);
    // A box with only the width set is ignored: the label sizes like the free one.
    CCLabelTTF* half = CCLabelTTF::create("Delete", CCSize(100, 0), kCCTextAlignmentCenter,
                                          kCCVerticalTextAlignmentTop, "DejaVu Sans", 16);
    CCLabelTTF* box = CCLabelTTF::create("Delete", CCSize(100, 40), kCCTextAlignmentCenter,
                                         kCCVerticalTextAlignmentTop, "DejaVu Sans", 16);
    ASSERT_TRUE(free && half && box);
    EXPECT_TRUE(half->getContentSize().equals(free->getContentSize()));
    // With both dimensions set, the content size is exactly the box.
    EXPECT_TRUE(box->getContentSize().equals(CCSize(100, 40)));
}

TEST_F(LabelTTFTest, DefaultInitIsLeftAlignedTwelvePointHelvetica) {
    // Made with new rather than create, so it is released by hand at the end.
    CCLabelTTF* label = new CCLabelTTF();
    ASSERT_TRUE(label->init());
    EXPECT_EQ(label->getHorizontalAlignment(), kCCTextAlignmentLeft);
    EXPECT_EQ(label->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(label->getFontSize(), 12);
    label->release();
    // create with a font name gives centred text, unlike the plain init.
    CCLabelTTF* centred = CCLabelTTF::create("x", "Helvetica", 12);
    EXPECT_EQ(centred->getHorizontalAlignment(), kCCTextAlignmentCenter);
}

TEST_F(LabelTTFTest, DrawsItsTextWhereItStands) {
    CCLabelTTF* label = CCLabelTTF::create("HHHH", "DejaVu Sans", 24);
    ASSERT_NE(label, nullptr);
    // The test treats the label as centred on its position at (64, 64).
    label->setPosition(CCPoint(64, 64));
    label->visit();
    const CCSize size = label->getContentSize();
    // The bounds of the text's box on screen, half its size on each side of 64.
    const int x0 = 64 - static_cast<int>(size.width / 2), x1 = 64 + static_cast<int>(size.width / 2);
    const int y0 = 64 - static_cast<int>(size.height / 2), y1 = 64 + static_cast<int>(size.height / 2);
    // More than 40 lit pixels inside the box show that the text was drawn.
    EXPECT_GT(litPixels(x0, y0, x1, y1), 40);
    // Leaves a 2-pixel margin outside the box on the left, where nothing may be drawn.
    EXPECT_EQ(litPixels(0, 0, x0 - 2, kSize), 0);
    // The same check on the right side.
    EXPECT_EQ(litPixels(x1 + 2, 0, kSize, kSize), 0);
}

}  // namespace
}  // namespace labeltest
