#include <thread>

#include "support/CCFileUtils.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "GLCanvas.h"
#include "GameManager.h"
#include "SaveTestHome.h"
#include "platform/LogCapture.h"
#include "base/NSAutoreleasePool.h"
#include "platform/SharedGLContext.h"
#include "platform/Window.h"

namespace glimward::test {
namespace {

class GameManagerResourcesTest : public GLCanvasTest {
protected:
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCFileUtils::setBundlePath("");
        GLCanvasTest::TearDown();
    }
};

// As at start-up: the loader thread, on a context shared with the main one, reads the sheets the
// title draws, and after the title the UI and player sheets; the main thread then draws their frames.
TEST_F(GameManagerResourcesTest, TheLoaderThreadReadsEverySharedSheet) {
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    // The set-up reads the general save file too: from a home of the test's own.
    SaveTestHome home;
    GameManager manager;
    manager.init();
    auto context = canvas_->gl().window().createSharedContext();
    ASSERT_TRUE(context);
    platform::LogCapture log;
    std::thread loader([&] {
        NSAutoreleasePool pool;
        ASSERT_TRUE(context->makeCurrent());
        manager.setup();
        // The title waits for none of the UI and player sheets.
        for (const std::string& sheet : GameManager::laterSheets())
            EXPECT_FALSE(CCTextureCache::sharedTextureCache()->containsFilename(sheet + ".pvr.ccz")) << sheet;
        EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("fireHero_idle_001.png"), nullptr);
        manager.loadLaterResources();
        glFinish();
        context->release();
    });
    loader.join();
    EXPECT_TRUE(log.lines.empty()) << log.all();

    EXPECT_EQ(GameManager::resourceSheets(),
              (std::vector<std::string>{"UISheet", "particleImgSheet", "lightSheet",
                                        "Fire_Main_Character_spritesheet_01", "Frost_Main_Character_spritesheet_01",
                                        "CommonSheet_01"}));
    EXPECT_EQ(GameManager::laterSheets(),
              (std::vector<std::string>{"UISheet", "Fire_Main_Character_spritesheet_01",
                                        "Frost_Main_Character_spritesheet_01"}));
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* name : {"icon_none.png", "gem_green.png", "particle_dot.png", "light_round.png",
                             "fireHero_idle_001.png", "frostHero_idle_001.png", "common_block.png"})
        EXPECT_NE(frames->spriteFrameByName(name), nullptr) << name;

    CCSprite* icon = CCSprite::spriteWithSpriteFrameName("icon_none.png");
    ASSERT_NE(icon, nullptr);
    icon->setPosition(CGPoint{32, 40});
    canvas_->resetState();
    icon->visit();
    canvas_->capture();
    EXPECT_TRUE(canvas_->lit(32, 40));
    EXPECT_FALSE(canvas_->lit(5, 5));
}

}  // namespace
}  // namespace glimward::test
