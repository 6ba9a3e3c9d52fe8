#include <gtest/gtest.h>

#include "BitmapFontCache.h"
#include "labels/CCLabelBMFont.h"
#include "CCScrollLayer.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "GridGLTest.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "ItemSelectLayer.h"

namespace glimward::test {
namespace {

class ItemSelectClipTest : public GridGLTest {
protected:
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        BitmapFontCache::purgeSharedFontCache();
        CCLabelBMFont::purgeCachedData();
        GridGLTest::TearDown();
    }
};

// On the landscape screen (orientation 3) a page move shows the pages only in the 304-point band
// across the middle; before and after it the whole page shows.
TEST_F(ItemSelectClipTest, APageMoveShowsThePagesOnlyInTheMiddleBand) {
    ASSERT_TRUE(startLandscape(1));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    ItemManager* items = GameManager::sharedState()->itemManager();
    items->setup();
    for (int i = 0; i < 6; ++i) {
        platform::PlistValue setup = platform::PlistValue::dict();
        setup.set("usable", platform::PlistValue::boolean(true));
        items->addToInventory(ItemInstance::createItem("item" + std::to_string(i), "", 1, setup));
    }
    CCScene* scene = CCScene::node();
    ItemSelectLayer* screen = ItemSelectLayer::node();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    // A page-wide colour on the first page makes the shown part of the pages plain to see.
    screen->itemScroll()->getPage(0)->addChild(CCLayerColor::layerWithColor(ccc4(0, 255, 0, 255), 480, 320), -1);
    director_->runWithScene(scene);
    director_->drawScene();
    for (float x : {40.0f, 240.0f, 440.0f}) EXPECT_EQ(shown(x, 30), kGreen) << "still: x " << x;

    screen->onRight();
    ASSERT_TRUE(screen->itemScroll()->clipsToBounds());
    director_->drawScene();
    struct Case { float x; bool page; };
    for (const Case& c : {Case{40, false}, {80, false}, {100, true}, {240, true}, {380, true}, {400, false},
                          {440, false}})
        EXPECT_EQ(shown(c.x, 30) == kGreen, c.page) << "moving: x " << c.x;
}

}  // namespace
}  // namespace glimward::test
