#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "AppDelegate.h"
#include "BootScene.h"
#include "GameManager.h"
#include "MenuScene.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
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
    // The sheets the title draws were read before the stores, with the loader's context; the UI
    // and player sheets, which the title does not draw, were not waited for.
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCSpriteFrame* common = frames->spriteFrameByName("common_block.png");
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(frames->spriteFrameByName("kItemTimeWarp_on.png"), nullptr);
    EXPECT_FALSE(CCTextureCache::sharedTextureCache()->containsFilename("UISheet.pvr.ccz"));
    EXPECT_FALSE(app->laterSheetsLoaded());
    // After the title's first frame a worker reads them on the loader's context, which goes once
    // the first screen after the title has waited for them; what it loaded stays with the main one.
    app->finishLoader();
    app->finishLoader();
    app->startLaterSheets();
    app->waitForLaterSheets();
    EXPECT_TRUE(app->laterSheetsLoaded());
    CCSpriteFrame* frame = frames->spriteFrameByName("kItemTimeWarp_on.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frames->spriteFrameByName("frostHero_idle_001.png"), nullptr);
    EXPECT_TRUE(glIsTexture(frame->texture()->name()));
    EXPECT_TRUE(glIsTexture(common->texture()->name()));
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

MenuScene* titleOf(CCScene* scene) {
    if (!scene) return nullptr;
    for (NSObject* child : *scene->children())
        if (auto* title = dynamic_cast<MenuScene*>(child)) return title;
    return nullptr;
}

class TitleSheetsTest : public AppDelegateGLTest {
protected:
    // Launches to the title's first frame, checks that it did not wait for the UI and player sheets,
    // and presses play `framesBeforePlay` frames later: the slots screen has them.
    void pressPlayAfter(int framesBeforePlay) {
        AppDelegate* app = AppDelegate::get();
        director_->runWithScene(BootScene::node());
        app->startLoader(gl_->window());
        app->joinLoader();
        // The boot screen's first frame, then the title's.
        MenuScene* title = nullptr;
        for (int frame = 0; frame < 5 && !title; ++frame) {
            frames(1);
            title = titleOf(director_->runningScene());
        }
        ASSERT_NE(title, nullptr);
        for (const std::string& sheet : GameManager::laterSheets())
            EXPECT_FALSE(CCTextureCache::sharedTextureCache()->containsFilename(sheet + ".pvr.ccz")) << sheet;
        EXPECT_FALSE(app->laterSheetsLoaded());
        frames(framesBeforePlay);
        title->onPlay(nullptr);
        EXPECT_TRUE(app->laterSheetsLoaded());
        frames(1);
        for (const std::string& sheet : GameManager::laterSheets())
            EXPECT_TRUE(CCTextureCache::sharedTextureCache()->containsFilename(sheet + ".pvr.ccz")) << sheet;
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        CCSpriteFrame* frame = frames->spriteFrameByName("kItemTimeWarp_on.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(glIsTexture(frame->texture()->name()));
        EXPECT_NE(frames->spriteFrameByName("fireHero_idle_001.png"), nullptr);
    }
};

// The boot screen hands over to the title without the UI and player sheets; a worker reads them
// after the title's first frame.
TEST_F(TitleSheetsTest, TheTitleDoesNotWaitForTheUIAndPlayerSheetsWhichAreReadAfterIt) { pressPlayAfter(2); }

// Play pressed on the title's first frame, before the worker starts: the sheets are read there and then.
TEST_F(TitleSheetsTest, PlayPressedAtOnceReadsTheUIAndPlayerSheetsItself) { pressPlayAfter(0); }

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
