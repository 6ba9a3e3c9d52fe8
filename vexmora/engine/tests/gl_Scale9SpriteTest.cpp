// Nine-slice sprites: corners keep their size at every size, edges and centre stretch, and the
// colour set survives a rebuild. Drawn offscreen and read back.
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "LabelGLSupport.h"

namespace labeltest {
namespace {

using engine::extension::CCScale9Sprite;

// kBlack is the cleared background as read back; the other three are the frame image's colours.
const Pixel kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255}, kBlack = {0, 0, 0, 255};

class Scale9SpriteTest : public GLLabelTest {
protected:
    // 12 x 12: 4 x 4 red corners, green edges, blue centre (thirds of the image).
    std::string writeFrame(const std::string& name) {
        platform::Image image;
        image.resize(12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // 12 pixels split into thirds of 4: (0, 0) is a red corner, (5, 0) a green edge
                // and (5, 5) the blue centre.
                const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
                const Pixel& c = edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue);
                for (int i = 0; i < 4; ++i) image.pixel(x, y)[i] = static_cast<std::uint8_t>(c[i]);
            }
        const std::string file = path(name);
        EXPECT_TRUE(image.savePng(file));
        return file;
    }
    // Draws the sprite with its bottom-left corner at (x, y).
    void draw(CCScale9Sprite* sprite, int x, int y) {
        clear();
        const CCSize size = sprite->getContentSize();
        // With the sprite's anchor at its centre, a 40 x 24 sprite drawn at (8, 10) is positioned
        // at (28, 22).
        sprite->setPosition(CCPoint(x + size.width / 2, y + size.height / 2));
        sprite->visit();
    }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    // CCRectZero takes the whole image as the frame.
    CCScale9Sprite* sprite = CCScale9Sprite::create(writeFrame("frame.png").c_str(), CCRectZero);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(12, 12)));
    struct Case {
        int width, height;
    };
    // 12 x 12 is the original size, the case with no stretch; the others stretch one or both axes,
    // down to a narrow 20 x 100.
    for (const Case& c : {Case{12, 12}, {40, 24}, {90, 60}, {20, 100}}) {
        sprite->setPreferredSize(CCSize(static_cast<float>(c.width), static_cast<float>(c.height)));
        // For 40 x 24 the sprite covers x 8 to 47 and y 10 to 33, with x1 = 48 and y1 = 34 one
        // past its edges.
        const int x0 = 8, y0 = 10, x1 = x0 + c.width, y1 = y0 + c.height;
        draw(sprite, x0, y0);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // each corner is exactly 4 x 4: red at its inner pixel, not red one pixel further in
        EXPECT_TRUE(near(pixel(x0 + 3, y0 + 3), kRed));
        // x1 - 4 is the innermost column of the right corner, which spans x1 - 4 to x1 - 1.
        EXPECT_TRUE(near(pixel(x1 - 4, y1 - 4), kRed));
        EXPECT_TRUE(near(pixel(x0 + 3, y1 - 4), kRed));
        EXPECT_TRUE(near(pixel(x1 - 4, y0 + 3), kRed));
        // x0 + 5 is one column past the left corner's inner column x0 + 3, so it must already be
        // edge colour.
        EXPECT_FALSE(near(pixel(x0 + 5, y0 + 3), kRed));
        EXPECT_FALSE(near(pixel(x1 - 6, y1 - 4), kRed));
        // edges run between the corners, the centre fills the middle
        EXPECT_TRUE(near(pixel((x0 + x1) / 2, y0 + 1), kGreen));
        EXPECT_TRUE(near(pixel(x0 + 1, (y0 + y1) / 2), kGreen));
        EXPECT_TRUE(near(pixel(x1 - 2, (y0 + y1) / 2), kGreen));
        EXPECT_TRUE(near(pixel((x0 + x1) / 2, (y0 + y1) / 2), kBlue));
        // nothing outside
        EXPECT_TRUE(near(pixel(x0 - 1, y0 - 1), kBlack));
        EXPECT_TRUE(near(pixel(x1, y1), kBlack));
    }
}

// 94 does not divide by 3, so each corner third is the fraction 31.333 pixels, not a whole number.
TEST_F(Scale9SpriteTest, ThirdsOfA94PixelImage) {
    platform::Image image;
    image.resize(94, 94);
    const std::string file = path("big.png");
    ASSERT_TRUE(image.savePng(file));
    CCScale9Sprite* sprite = CCScale9Sprite::create(file.c_str(), CCRectZero);
    ASSERT_NE(sprite, nullptr);
    sprite->setPreferredSize(CCSize(250, 140));
    sprite->visit();
    CCArray* parts = sprite->getBatchNode()->getChildren();
    ASSERT_EQ(parts->count(), 9u);
    // The parts are found by tag: the code below reads 0 as the centre and 5 to 8 as the corners.
    auto part = [sprite](int tag) { return static_cast<CCSprite*>(sprite->getBatchNode()->getChildByTag(tag)); };
    const float third = 94.0f / 3;
    for (int corner : {5, 6, 7, 8}) {
        // The drawn size of a part is its content size times its scale.
        EXPECT_NEAR(part(corner)->getContentSize().width * part(corner)->getScaleX(), third, 1e-3) << corner;
        EXPECT_NEAR(part(corner)->getContentSize().height * part(corner)->getScaleY(), third, 1e-3) << corner;
    }
    CCSprite* centre = part(0);
    // The centre takes what the two corners leave: 250 - 62.667 = 187.333 wide and 140 - 62.667 =
    // 77.333 high.
    EXPECT_NEAR(centre->getContentSize().width * centre->getScaleX(), 250 - 2 * third, 1e-3);
    EXPECT_NEAR(centre->getContentSize().height * centre->getScaleY(), 140 - 2 * third, 1e-3);
}

TEST_F(Scale9SpriteTest, InsetsCutTheImageAndZeroInsetsReturnToThirds) {
    CCScale9Sprite* sprite = CCScale9Sprite::create(writeFrame("insets.png").c_str(), CCRectZero);
    ASSERT_NE(sprite, nullptr);
    sprite->setInsetLeft(2);
    sprite->setInsetTop(2);
    sprite->setInsetRight(2);
    sprite->setInsetBottom(2);
    // Insets of 2 on a 12-pixel image leave a cap rect starting at (2, 2) and 12 - 2 - 2 = 8 wide
    // and high.
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRect(2, 2, 8, 8)));
    auto cornerWidth = [sprite] {
        return static_cast<CCSprite*>(sprite->getBatchNode()->getChildByTag(6))->getContentSize().width;
    };
    // Tag 6 is the corner read here; its width follows the left inset of 2.
    EXPECT_FLOAT_EQ(cornerWidth(), 2);
    for (auto setter : {&CCScale9Sprite::setInsetLeft, &CCScale9Sprite::setInsetTop, &CCScale9Sprite::setInsetRight,
                        &CCScale9Sprite::setInsetBottom})
        (sprite->*setter)(0);
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRectZero));
    // With all four insets back at zero the cut returns to thirds, 12 / 3 = 4.
    EXPECT_FLOAT_EQ(cornerWidth(), 4);
}

TEST_F(Scale9SpriteTest, ColourAndOpacitySurviveARebuild) {
    CCScale9Sprite* sprite = CCScale9Sprite::create(writeFrame("tint.png").c_str(), CCRectZero);
    ASSERT_NE(sprite, nullptr);
    // A black tint multiplies every texel to black, so each drawn pixel reads kBlack whatever its
    // colour in the image.
    sprite->setColor(ccColor3B{0, 0, 0});
    sprite->setOpacity(255);
    // Changing the cap insets rebuilds the parts, and the tint set before must reach the new
    // parts.
    sprite->setCapInsets(CCRect(2, 2, 8, 8));
    EXPECT_EQ(sprite->getColor().r, 0);
    sprite->setPreferredSize(CCSize(30, 30));
    draw(sprite, 10, 10);
    // (11, 11) lies in a corner and (25, 25) in the centre, so both kinds of part are checked.
    EXPECT_TRUE(near(pixel(11, 11), kBlack)) << "the black tint still applies after the rebuild";
    EXPECT_TRUE(near(pixel(25, 25), kBlack));

    sprite->setColor(ccColor3B{255, 255, 255});
    sprite->setOpacity(0);
    // The new left inset forces a second rebuild, this time after opacity 0 was set.
    sprite->setInsetLeft(3);
    draw(sprite, 10, 10);
    EXPECT_EQ(litPixels(5, 5, 45, 45), 0) << "fully transparent after the rebuild too";
}

TEST_F(Scale9SpriteTest, MissingImageGivesNoSprite) {
    // A file that does not exist yields nullptr instead of an empty sprite.
    EXPECT_EQ(CCScale9Sprite::create(path("absent.png").c_str(), CCRectZero), nullptr);
}

}  // namespace
}  // namespace labeltest
