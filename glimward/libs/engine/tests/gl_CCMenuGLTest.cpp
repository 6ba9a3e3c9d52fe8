/*
 * Tests menus through real GL frames: image, char-map and system-font items are put in a menu on
 * the scene, a frame is drawn, and pixels read back at or near the centre of the 64 x 64 window
 * show which picture or colour each item state uses. Touches go through the shared touch
 * dispatcher, and a lambda counts the item's callbacks. Each test calls open(1) before it bundles
 * pictures or builds items.
 */
#include <gtest/gtest.h>

#include "menus/CCMenu.h"
#include "menus/CCMenuItemImage.h"
#include "menus/CCMenuItemLabel.h"
#include "SpriteGLTest.h"

namespace glimward::test {
namespace {

// Adds a scan for the brightest pixel of a box, because text glyphs cover only part of their box
// and a single pixel at the centre may fall between strokes.
class CCMenuGLTest : public SpriteGLTest {
protected:
    // The brightest pixel of a box (GL coordinates), by its red channel.
    platform::Rgba brightest(int x0, int y0, int x1, int y1) {
        const platform::Image shown = image();
        platform::Rgba best{0, 0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Image rows run top-down, so GL row y is read at height - 1 - y; in a 64-high
                // image, GL row 0 is image row 63.
                const std::uint8_t* p = shown.pixel(x, shown.height - 1 - y);
                // Only red is compared, and only a strictly greater value wins, so among equal
                // reds the first one found, scanning up from the bottom row, is kept. A box with
                // no red above 0 returns all zeros. For white or grey text, red follows
                // brightness.
                if (p[0] > best[0]) best = platform::Rgba{p[0], p[1], p[2], p[3]};
            }
        return best;
    }
};

// An image item at the centre of the 64 x 64 window: red normally, green under the finger, blue
// while disabled; lifting the finger calls back and shows red again.
TEST_F(CCMenuGLTest, ImageItemShowsTheImageOfItsState) {
    ASSERT_TRUE(open(1));
    bundlePng("normal.png", picture(16, 16, [](int, int) { return kRed; }));
    bundlePng("selected.png", picture(16, 16, [](int, int) { return kGreen; }));
    bundlePng("disabled.png", picture(16, 16, [](int, int) { return kBlue; }));
    int calls = 0;
    CCMenuItemImage* item = CCMenuItemImage::itemFromNormalImage("normal.png", "selected.png", "disabled.png",
                                                                 [&calls](NSObject*) { ++calls; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->contentSize().width, 16);
    scene()->addChild(CCMenu::menuWithItems(item, nullptr));
    drawFrame();

    UITouch touch;
    // (32, 32) is the window centre, where the 16 x 16 item sits, so the touch lands on it.
    touch.setLocation(CGPoint{32, 32});
    CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
    struct Step {
        const char* what;
        platform::Rgba centre;
        int calls;
    };
    // The steps build on each other in order. The callback fires on the lift and not on the touch,
    // so calls is 0 after "touched" and 1 after "lifted", and disabling the item leaves it at 1.
    for (const Step& s : {Step{"shown", kRed, 0}, {"touched", kGreen, 0}, {"lifted", kRed, 1}, {"disabled", kBlue, 1}}) {
        const std::string what = s.what;
        if (what == "touched") dispatcher->touchesBegan(NSSet{&touch}, nullptr);
        if (what == "lifted") dispatcher->touchesEnded(NSSet{&touch}, nullptr);
        if (what == "disabled") item->setIsEnabled(false);
        drawFrame();
        EXPECT_TRUE(sameColour(pixel(32, 32), s.centre)) << what;
        // (20, 32) is 12 pixels left of the centre, outside the item's 24 to 40 span, so it stays
        // black in every state.
        EXPECT_TRUE(sameColour(pixel(20, 32), kBlack)) << what;
        EXPECT_EQ(calls, s.calls) << what;
    }
}

TEST_F(CCMenuGLTest, ImageItemWithAnUnreadableFileIsEmpty) {
    ASSERT_TRUE(open(1));
    LogLines log;
    CCMenuItemImage* item = CCMenuItemImage::itemFromNormalImage("missing.png", "");
    ASSERT_NE(item, nullptr);
    // An unreadable normal image leaves the item with no image and no width, logs the file name
    // and draws nothing.
    EXPECT_EQ(item->normalImage(), nullptr);
    EXPECT_EQ(item->contentSize().width, 0);
    EXPECT_NE(log.all().find("missing.png"), std::string::npos);
    scene()->addChild(CCMenu::menuWithItems(item, nullptr));
    drawFrame();
    EXPECT_TRUE(sameColour(pixel(32, 32), kBlack));
}

// A char-map item of two white cells at the centre: coloured red, grey while disabled, red again.
TEST_F(CCMenuGLTest, LabelItemTurnsGreyWhileDisabled) {
    ASSERT_TRUE(open(1));
    const std::string cells = std::string(TEST_SOURCE_DIR) + "/fixtures/charmap/cells_16x24.png";
    // '.' is the first character, so ".." takes cell 0 twice, the white cell at row 0, column 0.
    CCMenuItemAtlasFont* item = CCMenuItemAtlasFont::itemFromString("..", cells, 16, 24, '.');
    ASSERT_NE(item, nullptr);
    // Two cells of 16 pixels make 32.
    EXPECT_EQ(item->contentSize().width, 32);
    scene()->addChild(CCMenu::menuWithItems(item, nullptr));
    struct Step {
        const char* what;
        platform::Rgba centre;
    };
    for (const Step& s : {Step{"white", kWhite}, {"red", kRed}, {"disabled", {126, 126, 126, 255}}, {"enabled", kRed}}) {
        const std::string what = s.what;
        if (what == "red") item->setColor(ccc3(255, 0, 0));
        if (what == "disabled") item->setIsEnabled(false);
        if (what == "enabled") item->setIsEnabled(true);
        drawFrame();
        EXPECT_TRUE(sameColour(pixel(32, 32), s.centre)) << what;
        // (12, 32) lies outside the 32-wide item, which spans 16 to 48.
        EXPECT_TRUE(sameColour(pixel(12, 32), kBlack)) << what;
    }
}

// A system-font item in the class-wide font: white text, grey while disabled; its own size
// draws the label again.
TEST_F(CCMenuGLTest, FontItemDrawsItsTextGreyWhileDisabled) {
    ASSERT_TRUE(open(1));
    EXPECT_EQ(CCMenuItemFont::fontName(), "Marker Felt");
    EXPECT_EQ(CCMenuItemFont::fontSize(), 32u);
    // The font size is class-wide and is read when the item is made, so it is set to 16 only for
    // this item and put back to 32 at once; the item keeps its 16.
    CCMenuItemFont::setFontSize(16);
    LogLines log;
    CCMenuItemFont* item = CCMenuItemFont::itemFromString("HH");
    CCMenuItemFont::setFontSize(32);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->fontSizeObj(), 16u);
    const CGSize small = item->contentSize();
    EXPECT_GT(small.width, 8);
    scene()->addChild(CCMenu::menuWithItems(item, nullptr));
    drawFrame();
    EXPECT_TRUE(sameColour(brightest(16, 16, 48, 48), kWhite));
    item->setIsEnabled(false);
    drawFrame();
    EXPECT_TRUE(sameColour(brightest(16, 16, 48, 48), (platform::Rgba{126, 126, 126, 255})));
    item->setFontSizeObj(24);
    EXPECT_GT(item->contentSize().width, small.width);
    // The bigger size replaces the label instead of adding a second one.
    EXPECT_EQ(item->children()->count(), 1u);
}

}  // namespace
}  // namespace glimward::test
