#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "AppDelegate.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "DirectorGL.h"
#include "FileSaveManager.h"
#include "GameStoreManager.h"
#include "PlayLayer.h"
#include "PauseLayer.h"
#include "PlayScene.h"
#include "SaveTestHome.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class AppDelegateGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
        AppDelegate::get()->setPaused(false);
    }
    void TearDown() override {
        AppDelegate::get()->setPaused(false);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    SaveTestHome home_;
};

// The loader thread sets the managers up in order, on a context shared with the main one.
TEST_F(AppDelegateGLTest, TheLoaderSetsUpEveryManagerAndThenReportsStartUpDone) {
    AppDelegate* app = AppDelegate::get();
    app->startLoader(gl_->window());
    app->joinLoader();
    EXPECT_TRUE(app->loadingFinished());
    EXPECT_TRUE(app->GMLoaded());
    // The shared sheets were read before the stores, with the loader's context.
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("kItemTimeWarp_on.png");
    ASSERT_NE(frame, nullptr);
    // The loader's context goes when start-up is over; what it loaded stays with the main one.
    app->finishLoader();
    app->finishLoader();
    EXPECT_TRUE(glIsTexture(frame->texture()->name()));
    // The catalogue was read before the gold store grouped it.
    const platform::PlistValue* consumables = GameStoreManager::sharedState()->getAllItemsForCategory("consumable");
    ASSERT_NE(consumables, nullptr);
    EXPECT_GE(consumables->size(), 5u);
    EXPECT_FALSE(FileSaveManager::sharedState()->shopItems().contains("coinGroup"));
    EXPECT_TRUE(FileSaveManager::sharedState()->shopItems().contains("kItemCoin20"));
    EXPECT_TRUE(home_.exists("CCData.dat"));
    EXPECT_TRUE(home_.exists("CCGameStore.dat"));
    EXPECT_FALSE(home_.exists("CCGameStatistics.dat"));
    EXPECT_FALSE(home_.exists("GameManager.dat"));
}

TEST_F(AppDelegateGLTest, LosingFocusDuringPlayPausesTheLevelOnceAndElsewhereOnlyTheDirector) {
    AppDelegate* app = AppDelegate::get();
    PlayScene* play = PlayScene::sceneWithLevel("Level999.plist");
    ASSERT_NE(play, nullptr);
    play->playLayer()->waitForLoader();
    director_->runWithScene(play);
    director_->drawScene();
    platform::LogCapture log;
    app->applicationWillResignActive();
    app->applicationWillResignActive();
    int pauseMenus = 0;
    for (NSObject* child : *play->children()) pauseMenus += dynamic_cast<PauseLayer*>(child) != nullptr;
    EXPECT_EQ(pauseMenus, 1);
    EXPECT_TRUE(app->paused());
    EXPECT_TRUE(director_->isPaused());

    app->applicationDidBecomeActive();
    director_->replaceScene(CCScene::node());
    director_->drawScene();
    app->setPaused(false);
    log.lines.clear();
    app->applicationWillResignActive();
    EXPECT_TRUE(log.lines.empty()) << log.all();
    EXPECT_TRUE(director_->isPaused());
    EXPECT_FALSE(director_->isAnimating());
}

}  // namespace
}  // namespace glimward::test
