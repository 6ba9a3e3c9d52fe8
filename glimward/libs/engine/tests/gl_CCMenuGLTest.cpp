#include <gtest/gtest.h>

#include "CCMenu.h"
#include "CCMenuItemImage.h"
#include "SpriteGLTest.h"

namespace glimward::test {
namespace {

using CCMenuGLTest = SpriteGLTest;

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
    touch.setLocation(CGPoint{32, 32});
    CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
    struct Step {
        const char* what;
        platform::Rgba centre;
        int calls;
    };
    for (const Step& s : {Step{"shown", kRed, 0}, {"touched", kGreen, 0}, {"lifted", kRed, 1}, {"disabled", kBlue, 1}}) {
        const std::string what = s.what;
        if (what == "touched") dispatcher->touchesBegan(NSSet{&touch}, nullptr);
        if (what == "lifted") dispatcher->touchesEnded(NSSet{&touch}, nullptr);
        if (what == "disabled") item->setIsEnabled(false);
        drawFrame();
        EXPECT_TRUE(sameColour(pixel(32, 32), s.centre)) << what;
        EXPECT_TRUE(sameColour(pixel(20, 32), kBlack)) << what;
        EXPECT_EQ(calls, s.calls) << what;
    }
}

TEST_F(CCMenuGLTest, ImageItemWithAnUnreadableFileIsEmpty) {
    ASSERT_TRUE(open(1));
    LogLines log;
    CCMenuItemImage* item = CCMenuItemImage::itemFromNormalImage("missing.png", "");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->normalImage(), nullptr);
    EXPECT_EQ(item->contentSize().width, 0);
    EXPECT_NE(log.all().find("missing.png"), std::string::npos);
    scene()->addChild(CCMenu::menuWithItems(item, nullptr));
    drawFrame();
    EXPECT_TRUE(sameColour(pixel(32, 32), kBlack));
}

}  // namespace
}  // namespace glimward::test
