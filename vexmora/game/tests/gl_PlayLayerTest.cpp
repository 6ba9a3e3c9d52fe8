// A level played for real on an offscreen GL view at a fixed step: countdown, memorise, entry and
// check through the touch dispatcher, time-out, pause, tutorials, challenge icons, the banner of an
// area's end, and the result kept and saved by the game manager.
#include "AppDelegate.h"
#include "GameViewTestSupport.h"
#include "AreaClearedLayer.h"
#include "CCApplication.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCScene.h"
#include "CCSet.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "ChallengeDefinition.h"
#include "ChallengeSprite.h"
#include "ChallengeTutPopup.h"
#include "EAGLView.h"
#include "GameKitHelper.h"
#include "GameStateTestFixture.h"
#include "LevelDefinition.h"
#include "LevelSelectLayer.h"
#include "MemoryGrid.h"
#include "PlatformBridge.h"
#include "PlayLayer.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "TutorialPopup.h"
#include "UILayer.h"
#include "ccGLStateCache.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/LaunchOptions.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An application object that is not the game's, as other programs' tests run.
struct TestApp : CCApplication {
    // Launching succeeds without building any scene, so the tests create every scene themselves.
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// One frame at 60 frames a second; every frame() moves the manual clock by exactly this much.
constexpr double kStep = 1.0 / 60.0;
// Tutorials wait 0.4 s, then four signs of 0.65 s; a little more for the target to light.
constexpr double kToMemorise = 0.4 + 4 * 0.65 + 0.2;

// Counts only direct children whose dynamic type is T, without going deeper. A null parent or a
// node with no children array gives 0.
template <typename T>
int countChildren(CCNode* parent) {
    int found = 0;
    if (CCArray* children = parent ? parent->getChildren() : nullptr)
        for (unsigned int i = 0; i < children->count(); ++i)
            if (dynamic_cast<T*>(children->objectAtIndex(i))) ++found;
    return found;
}

// Returns the first direct child of type T in child order, or null. It does not search
// grandchildren, so popups must be added straight to the node passed in.
template <typename T>
T* findChild(CCNode* parent) {
    if (CCArray* children = parent ? parent->getChildren() : nullptr)
        for (unsigned int i = 0; i < children->count(); ++i)
            if (T* child = dynamic_cast<T*>(children->objectAtIndex(i))) return child;
    return nullptr;
}

}  // namespace

// Drives a real director and GL view from a manual clock, so every timing in the tests is an exact
// count of frames rather than wall time.
class PlayLayerTest : public GameStateTestFixture {
protected:
    void SetUp() override {
        GameStateTestFixture::SetUp();
        // The virtual hook is read during SetUp; PlayLayerWithoutGameAppTest overrides it to
        // install TestApp, so AppDelegate::get() then returns null.
        if (withGameApp())
            application = std::make_unique<AppDelegate>();
        else
            application = std::make_unique<TestApp>();
        // The view is 320 by 480 and is ticked by the manual clock.
        director = gameviewtest::attachView(*application, clock, "play test", 320, 480, false);
        ASSERT_NE(director, nullptr);
        for (const char* sheet : {"VX_LaunchSheet.plist", "VX_GameSheet.plist", "VX_GameSheet2.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        // Checks one launch-sheet frame so that a missing sheet fails here rather than as a
        // confusing failure later in a test.
        ASSERT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("startBtn_001.png"), nullptr);
        manager()->setup();
        // A fixed seed makes the generated answers repeat from run to run.
        platform::seedRandom(1234);
        // Every level end is recorded in results before being passed on to recordResult, so the
        // game manager still stores it. The tests read a time of -1 as a failed level.
        PlayLayer::setEndLevelHandler([this](PlayLayer* layer, float time) {
            results.push_back(time);
            PlayLayer::recordResult(layer, time);
        });
    }

    void TearDown() override {
        // The handler captures this, so it is cleared before the fixture goes away.
        PlayLayer::setEndLevelHandler(nullptr);
        gameviewtest::detachView(director);
        application.reset();
        // As the shared fixture ends, but the director keeps its scheduler and action manager for
        // the next test.
        restartGame();
        // Shared game-centre and audio state are reset so the next test starts from scratch.
        GameKitHelper::resetForTesting();
        audio::SimpleAudioEngine::end();
        SaveTestFixture::TearDown();
    }

    virtual bool withGameApp() { return true; }
    GameManager* manager() { return GameManager::sharedState(); }
    AppDelegate* app() { return AppDelegate::get(); }

    PlayLayer* start(int level, int mode) {
        CCScene* scene = PlayLayer::scene(level, mode);
        return run(scene);
    }
    // The first scene has to go through runWithScene because nothing is running yet; later scenes
    // replace it. The two frames let the scene take over before the manager is asked for its play
    // layer.
    PlayLayer* run(CCScene* scene) {
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        frame();
        return manager()->getPlayLayer();
    }

    // Each call advances the clock by one step and then runs one main-loop pass, so scheduled
    // updates see exactly kStep.
    void frame() {
        clock.advance(kStep);
        director->mainLoop();
    }
    // The 1e-9 stops rounding from adding a frame. Example: 1.0 s gives 60 frames, and 0.25 s
    // gives 15, because t reaches 0.25 after the fifteenth step and the test t + 1e-9 < 0.25 then
    // fails.
    void runFor(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += kStep) frame();
    }

    // GL points count y upward while touches count it downward from the top, so y is flipped with
    // the window height. For example, gl.y 100 on a 480-high window becomes 380. Any phase other
    // than began is sent as ended, and the single finger is removed from the local set after
    // dispatch.
    void touch(unsigned int phase, CCPoint gl) {
        finger.setTouchInfo(0, gl.x, director->getWinSize().height - gl.y);
        CCSet set;
        set.addObject(&finger);
        CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
        if (phase == CCTOUCHBEGAN)
            dispatcher->touchesBegan(&set, nullptr);
        else
            dispatcher->touchesEnded(&set, nullptr);
        set.removeObject(&finger);
    }
    void tap(CCPoint gl) {
        touch(CCTOUCHBEGAN, gl);
        touch(CCTOUCHENDED, gl);
    }
    // The node's position is in its parent's space, so it is converted to world space before the
    // tap.
    void tapNode(CCNode* node) { tap(node->getParent()->convertToWorldSpace(node->getPosition())); }

    // Cells are laid out row by row from the grid's top-left, with 3 points between them. Example:
    // on a 3 by 3 grid, index 5 is column 2 of row 1, so x = left + 2·stride + cell/2 and y = top
    // − stride − cell/2.
    static CCPoint cellCentre(MemoryGrid* grid, int index) {
        const int n = grid->getGridSize();
        const float stride = grid->getCellSize() + 3;
        return CCPoint(grid->getGridLeft() + (index % n) * stride + grid->getCellSize() / 2,
                       grid->getGridTop() - (index / n) * stride - grid->getCellSize() / 2);
    }

    // Lights exactly the answer's cells and checks.
    void enterAnswer(PlayLayer* layer) {
        // The answer string holds one character per cell, with '0' for unlit. Each other cell is
        // tapped once, which matches the answer only if the board starts all unlit.
        MemoryGrid* grid = layer->getGrid();
        const std::string answer = grid->getAnswer();
        for (std::size_t i = 0; i < answer.size(); ++i)
            if (answer[i] != '0') tap(cellCentre(grid, static_cast<int>(i)));
    }

    // The layer's state on screen, written beside the test binary for a look.
    platform::Image screenshot(const std::string& name) {
        // The old file is deleted first so that a stale picture cannot pass loadPng. The shot is
        // taken during the following frame.
        const std::string path = std::string(TEST_BINARY_DIR) + "/" + name;
        std::remove(path.c_str());
        EAGLView::sharedEGLView()->requestScreenshot(path);
        frame();
        platform::Image image;
        EXPECT_TRUE(image.loadPng(path)) << path;
        return image;
    }

    std::unique_ptr<CCApplication> application;
    CCDirector* director = nullptr;
    // Advanced only by frame(), so nothing in the director sees real time.
    platform::ManualClock clock;
    // One touch object is reused for every tap, always with id 0.
    CCTouch finger;
    std::vector<float> results;
};

TEST_F(PlayLayerTest, FirstAreaLevelPlayedToCompletionKeepsAndSavesTheBestTime) {
    manager()->setShowedFirstTutorial(true);
    PlayLayer* layer = start(1001, 1);
    ASSERT_NE(layer, nullptr);
    UILayer* hud = layer->getUILayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(PlayContext::current(), layer);
    // A level starts with all three stars standing.
    EXPECT_EQ(hud->standingStars(), 3u);

    runFor(1.0);
    ASSERT_NE(hud->getCountdownSign(), nullptr) << "counting down";
    EXPECT_TRUE(hud->getCountdownSign()->isVisible());
    EXPECT_FALSE(hud->getMenu()->isEnabled());
    // Saved so its pixels can be compared with the memorise phase at the end.
    platform::Image countdown = screenshot("play_countdown.png");

    // The start button does nothing before the countdown ends.
    tapNode(hud->getStartButton());
    EXPECT_FALSE(hud->isStarted());

    runFor(kToMemorise - 1.0);
    MemoryGrid* grid = layer->getGrid();
    const std::string answer = grid->getAnswer();
    // Nine characters, one per cell of a 3 by 3 board.
    ASSERT_EQ(answer.size(), 9u);
    EXPECT_EQ(grid->getGridString(), answer) << "the target is lit while memorising";
    EXPECT_TRUE(hud->getMenu()->isEnabled());
    EXPECT_GT(hud->getElapsedTime(), 0.0f);
    // The board ignores touches until the start button is pressed.
    tap(cellCentre(grid, static_cast<int>(answer.find('0'))));
    EXPECT_EQ(grid->getGridString(), answer);
    runFor(0.5);
    platform::Image memorise = screenshot("play_memorise.png");

    tapNode(hud->getStartButton());
    EXPECT_TRUE(hud->isStarted());
    // Pressing start clears the board for entry.
    EXPECT_EQ(grid->getGridString(), std::string(9, '0'));
    runFor(0.3);
    enterAnswer(layer);
    EXPECT_EQ(grid->getGridString(), answer);
    runFor(0.5);
    platform::Image entry = screenshot("play_entry.png");

    // The clock is read before the check, which records the time and stops the clock.
    const float elapsed = hud->getElapsedTime();
    tapNode(hud->getStartButton());
    EXPECT_TRUE(loggedContaining("Correct!"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0], elapsed, 0.006f);
    runFor(0.5);
    EXPECT_FLOAT_EQ(hud->getElapsedTime(), elapsed) << "the clock stopped";

    EXPECT_FLOAT_EQ(manager()->getBestTime(1001, 1), results[0]);
    EXPECT_EQ(manager()->getStarsForLevel(1001, 1), 3);
    // Clearing level 1001 raises the highest cleared level of mode 1 to it.
    EXPECT_EQ(manager()->getHighestLevel(1), 1001);
    manager()->save();
    ASSERT_TRUE(saveFileExists("CCGameManager.dat"));
    // The best time is kept as shown, in hundredths; the stars follow from it.
    char shown[32];
    // Formatted with two decimals and then looked for in the saved text after the level's key.
    std::snprintf(shown, sizeof shown, "%.2f", results[0]);
    const std::string saved = readEncryptedFile("CCGameManager.dat");
    const std::size_t key = saved.find("<key>1001_01</key>");
    ASSERT_NE(key, std::string::npos) << saved;
    EXPECT_NE(saved.find(shown, key), std::string::npos) << saved;
    // A restart followed by setup reloads the state from the save file, which shows the values
    // survive.
    restartGame();
    manager()->setup();
    EXPECT_FLOAT_EQ(manager()->getBestTime(1001, 1), results[0]);
    EXPECT_EQ(manager()->getStarsForLevel(1001, 1), 3);

    // What each phase shows: the board's cells, the bar and the HUD's buttons; the sign and the
    // target only in their phases. Points in GL space are read from the top-left picture rows.
    const float h = director->getWinSize().height;
    // Pictures are stored from the top row down, so the GL y is flipped before the pixel is read.
    auto at = [&](const platform::Image& image, CCPoint gl) {
        return image.pixel(static_cast<int>(gl.x), static_cast<int>(h - gl.y));
    };
    // Uses the first '1' cell, or failing that the first cell that is not '0'.
    const CCPoint litCell = cellCentre(
        grid,
        static_cast<int>(answer.find('1') != std::string::npos ? answer.find('1') : answer.find_first_not_of('0')));
    CCPoint startAt = hud->getStartButton()->getParent()->convertToWorldSpace(hud->getStartButton()->getPosition());
    // A quarter of a cell below the centre, away from anything drawn at the middle.
    const std::uint8_t* litInMemorise = at(memorise, CCPoint(litCell.x, litCell.y - grid->getCellSize() / 4));
    const std::uint8_t* litInCountdown = at(countdown, CCPoint(litCell.x, litCell.y - grid->getCellSize() / 4));
    // The red and green channels together must be brighter by more than 100 in the memorise shot
    // than in the countdown shot at the same point.
    EXPECT_GT(litInMemorise[0] + litInMemorise[1], litInCountdown[0] + litInCountdown[1] + 100)
        << "the target shines while memorising";
    // Beside the button's white sign.
    startAt.x -= 25;
    const std::uint8_t* startGreen = at(memorise, startAt);
    EXPECT_GT(startGreen[1], startGreen[0] + 40) << "the green start button";
    const std::uint8_t* okOrange = at(entry, startAt);
    EXPECT_GT(okOrange[0], okOrange[2] + 80) << "the orange check button";
}

// A level that cannot be built (here its board's frames are gone) leads back to the level select,
// where the back key works, instead of to an empty scene.
TEST_F(PlayLayerTest, LevelThatCannotBeSetUpReturnsToTheLevelSelect) {
    // Purging and reloading only the launch sheet removes the game sheets, so the board cannot be
    // built.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("VX_LaunchSheet.plist");
    CCScene* scene = PlayLayer::scene(2003, 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(findChild<PlayLayer>(scene), nullptr);
    LevelSelectLayer* levelSelect = findChild<LevelSelectLayer>(scene);
    ASSERT_NE(levelSelect, nullptr);
    EXPECT_TRUE(loggedContaining("PlayLayer: level 2003 of mode 1 could not be set up"));
    EXPECT_TRUE(loggedContaining("PlayLayer: back to the level select"));
    // The returned scene, holding the level select, is the one registered with the application.
    EXPECT_EQ(app()->getScenePointer(), scene);
}

TEST_F(PlayLayerTest, WithoutInputTheLevelFailsOnceWhenTheTimeRunsOut) {
    manager()->setShowedFirstTutorial(true);
    PlayLayer* layer = start(1001, 1);
    ASSERT_NE(layer, nullptr);
    const float allowance = layer->getLevelDefinition()->getTime();
    UILayer* hud = layer->getUILayer();
    runFor(kToMemorise);
    EXPECT_EQ(hud->standingStars(), 3u);
    // Runs to just past a quarter of the allowance. Example: with a 20 s allowance and the clock
    // at 0.2 s, this runs about 4.85 s more, to about 5.05 s.
    runFor(allowance * 0.25 - hud->getElapsedTime() + 0.05);
    EXPECT_EQ(hud->standingStars(), 2u) << "the first star falls after a quarter of the time";
    // Stops 0.05 s short of the allowance, so nothing has ended yet; the next 0.1 s goes past it.
    runFor(allowance - hud->getElapsedTime() - 0.05);
    EXPECT_TRUE(results.empty());
    runFor(0.1);
    ASSERT_EQ(results.size(), 1u);
    // -1 is the failure time passed to the handler.
    EXPECT_EQ(results[0], -1.0f);
    EXPECT_GT(hud->getElapsedTime(), allowance);
    EXPECT_EQ(hud->standingStars(), 0u);
    EXPECT_TRUE(hud->isInputLocked());
    runFor(1.0);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(manager()->getBestTime(1001, 1), 0.0f);
    // No clear was recorded, so mode 1's highest level stays at 1000.
    EXPECT_EQ(manager()->getHighestLevel(1), 1000);
}

TEST_F(PlayLayerTest, WrongChecksMarkTheBoardAndCostTimeUntilTheBarIsEmpty) {
    manager()->setShowedFirstTutorial(true);
    // Each challenge type is asked about once here, so its tutorial popup does not open over the
    // board later.
    for (int type = 1; type <= 10; ++type) manager()->shouldShowTutorial(type);
    struct Case {
        int mode;
        float share;       // of the allowance, per wrong check
        int checksToFail;  // the clock has run a little before the first
    };
    // Mode 1 charges a quarter of the allowance per wrong check, so four empty the bar; mode 2
    // charges a third, so three do.
    for (const Case& c : {Case{1, 0.25f, 4}, Case{2, 1.0f / 3, 3}}) {
        SCOPED_TRACE(c.mode);
        results.clear();
        PlayLayer* layer = start(1001, c.mode);
        ASSERT_NE(layer, nullptr);
        UILayer* hud = layer->getUILayer();
        const float allowance = layer->getLevelDefinition()->getTime();
        auto* definition = dynamic_cast<ChallengeDefinition*>(layer->getLevelDefinition());
        const int icons = definition ? static_cast<int>(definition->getChallenges()->count()) : 0;
        // Challenge levels show one icon every 1.2 s before the countdown ends. Mode 1's
        // definition is not a ChallengeDefinition, so it has no icons.
        runFor(kToMemorise + 1.2 * icons);
        ASSERT_FALSE(layer->getGrid()->getAnswer().empty());
        tapNode(hud->getStartButton());
        runFor(0.2);
        // The child count is taken so the falling piece of bar can be detected as a new child.
        const int hudChildren = static_cast<int>(hud->getChildrenCount());
        for (int check = 1; check <= c.checksToFail; ++check) {
            const float before = hud->getElapsedTime();
            const float barBefore = hud->getBar()->getTextureRect().size.width;
            // The board is still blank after start, so this check is wrong.
            tapNode(hud->getStartButton());
            EXPECT_FALSE(loggedContaining("Correct!"));
            // Each wrong check adds its share of the allowance to the clock at once.
            EXPECT_NEAR(hud->getElapsedTime() - before, allowance * c.share, 1e-3) << check;
            EXPECT_LT(hud->getBar()->getTextureRect().size.width, barBefore);
            if (check == 1)
                EXPECT_GT(static_cast<int>(hud->getChildrenCount()), hudChildren) << "a piece of the bar falls off";
            if (check < c.checksToFail) EXPECT_TRUE(results.empty()) << check;
        }
        ASSERT_EQ(results.size(), 1u) << "the last penalty empties the bar";
        EXPECT_EQ(results[0], -1.0f);
        EXPECT_EQ(hud->getBar()->getTextureRect().size.width, 0.0f);
        EXPECT_FALSE(hud->getMenu()->isEnabled());
        runFor(1.2);
        // A further 1.2 s of frames must not report the failure a second time.
        EXPECT_EQ(results.size(), 1u) << "the time-up path runs once";
    }
}

TEST_F(PlayLayerTest, TheDirectorsPauseFreezesTheClockAndTheCountdown) {
    manager()->setShowedFirstTutorial(true);
    PlayLayer* layer = start(1001, 1);
    ASSERT_NE(layer, nullptr);
    UILayer* hud = layer->getUILayer();
    runFor(1.0);
    CCSprite* sign = hud->getCountdownSign();
    ASSERT_NE(sign, nullptr);
    director->pause();
    // The scale is read after the pause, and 5 s of frames must leave it unchanged.
    const float scale = sign->getScale();
    runFor(5.0);
    EXPECT_EQ(hud->getCountdownSign(), sign);
    EXPECT_EQ(sign->getScale(), scale);
    director->resume();
    runFor(kToMemorise - 1.0);
    const float elapsed = hud->getElapsedTime();
    ASSERT_GT(elapsed, 0.0f) << "memorising";
    director->pause();
    runFor(5.0);
    EXPECT_EQ(hud->getElapsedTime(), elapsed);
    EXPECT_EQ(hud->standingStars(), 3u);
    director->resume();
    runFor(0.5);
    EXPECT_GT(hud->getElapsedTime(), elapsed);
    EXPECT_TRUE(results.empty());
}

TEST_F(PlayLayerTest, AnAllowanceOfNothingEndsTheLevelAtTheFirstTickWithAnEmptyBar) {
    manager()->setShowedFirstTutorial(true);
    CCScene* scene = CCScene::create();
    // The last argument is the allowance, here 0.
    PlayLayer* layer = PlayLayer::createWithDefinition(LevelDefinition::create(1001, 3, 3, 0));
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    run(scene);
    UILayer* hud = layer->getUILayer();
    // The bar is already empty when the level appears, since there is no time to show.
    EXPECT_EQ(hud->getBar()->getTextureRect().size.width, 0.0f);
    EXPECT_TRUE(results.empty()) << "nothing ends before the clock runs";
    runFor(kToMemorise);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], -1.0f);
}

TEST_F(PlayLayerTest, PausingFreezesTheCountdownAndResumingContinuesIt) {
    manager()->setShowedFirstTutorial(true);
    PlayLayer* layer = start(1001, 1);
    ASSERT_NE(layer, nullptr);
    UILayer* hud = layer->getUILayer();
    runFor(1.0);
    CCSprite* sign = hud->getCountdownSign();
    ASSERT_NE(sign, nullptr);
    tapNode(hud->getPauseButton());
    EXPECT_TRUE(app()->getGamePaused());
    const float scale = sign->getScale();
    const unsigned char opacity = sign->getOpacity();
    runFor(10.0);
    EXPECT_EQ(sign->getScale(), scale);
    EXPECT_EQ(sign->getOpacity(), opacity);
    EXPECT_EQ(hud->getCountdownSign(), sign);
    EXPECT_EQ(hud->getElapsedTime(), 0.0f);
    layer->pauseGame();  // a second request changes nothing
    layer->resumeGame();
    EXPECT_FALSE(app()->getGamePaused());
    // The countdown picks up where it was frozen, so the rest of kToMemorise reaches memorising.
    runFor(kToMemorise - 1.0);
    EXPECT_EQ(hud->getCountdownSign(), nullptr);
    EXPECT_GT(hud->getElapsedTime(), 0.0f);
    EXPECT_FALSE(layer->getGrid()->getAnswer().empty());
}

TEST_F(PlayLayerTest, FirstGameShowsBothTutorialPagesBeforeTheCountdown) {
    // The first-game tutorial is not marked as shown here, so both pages appear.
    PlayLayer* layer = start(1001, 1);
    ASSERT_NE(layer, nullptr);
    CCScene* scene = app()->getScenePointer();
    runFor(0.5);
    TutorialPopup* first = findChild<TutorialPopup>(scene);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFileName(), "tutorial_VX_01.png");
    EXPECT_TRUE(manager()->getShowedFirstTutorial());
    // The next button is hidden at first and appears within the following 1.6 s.
    EXPECT_FALSE(first->getNextButton()->isVisible());
    runFor(1.6);
    ASSERT_TRUE(first->getNextButton()->isVisible());
    tapNode(first->getNextButton());
    frame();
    TutorialPopup* second = findChild<TutorialPopup>(scene);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getFileName(), "tutorial_VX_02.png");
    // The back key closes the second page just as its button would.
    second->keyBackClicked();
    frame();
    EXPECT_EQ(findChild<TutorialPopup>(scene), nullptr);
    // The 0.4 s lead-in is not repeated; only the four signs and the lighting remain.
    runFor(4 * 0.65 + 0.2);
    EXPECT_FALSE(layer->getGrid()->getAnswer().empty()) << "the countdown ran after the second page";
}

TEST_F(PlayLayerTest, AChallengeLevelShowsItsTutorialOnceAndItsIcons) {
    manager()->setShowedFirstTutorial(true);
    // results is not cleared between rounds, so after round n it holds n + 1 times.
    for (int round = 0; round < 2; ++round) {
        PlayLayer* layer = start(1001, 2);
        ASSERT_NE(layer, nullptr);
        auto* definition = dynamic_cast<ChallengeDefinition*>(layer->getLevelDefinition());
        ASSERT_NE(definition, nullptr);
        const int challenges = static_cast<int>(definition->getChallenges()->count());
        ASSERT_GT(challenges, 0);
        CCScene* scene = app()->getScenePointer();
        runFor(0.5);
        ChallengeTutPopup* popup = findChild<ChallengeTutPopup>(scene);
        if (round == 0) {
            ASSERT_NE(popup, nullptr) << "first time with this challenge type";
            runFor(4.0);
            // The popup's second menu button closes it.
            tapNode(popup->getButtonMenu()->getChildren()
                        ? static_cast<CCNode*>(popup->getButtonMenu()->getChildren()->objectAtIndex(1))
                        : nullptr);
            frame();
            EXPECT_EQ(findChild<ChallengeTutPopup>(scene), nullptr);
        } else {
            EXPECT_EQ(popup, nullptr) << "seen before";
        }
        // Icons appear 1.2 s apart, plus a little to let the last one settle.
        runFor(1.2 * challenges + 0.1);
        UILayer* hud = layer->getUILayer();
        EXPECT_EQ(countChildren<ChallengeSprite>(hud), challenges);
        EXPECT_TRUE(loggedContaining("Show challenge 0!"));
        if (ChallengeSprite* icon = findChild<ChallengeSprite>(hud)) {
            EXPECT_NEAR(icon->getPosition().x, icon->getTargetPosition().x, 0.01);
            // A settled icon sits on its target x at scale 0.7.
            EXPECT_NEAR(icon->getScale(), 0.7f, 0.01);
        }
        runFor(4 * 0.65 + 0.2);
        MemoryGrid* grid = layer->getGrid();
        EXPECT_NE(grid->getAnswer(), "") << round;
        tapNode(hud->getStartButton());
        runFor(0.3);
        enterAnswer(layer);
        tapNode(hud->getStartButton());
        EXPECT_EQ(results.size(), static_cast<std::size_t>(round + 1));
        if (!results.empty()) EXPECT_GT(results.back(), 0.0f);
    }
}

// Level 1009 ends area 1; on its first clear a banner holds back the end of the level.
TEST_F(PlayLayerTest, FirstClearOfAnAreasLastLevelShowsTheBannerBeforeTheEnd) {
    manager()->setShowedFirstTutorial(true);
    for (int round = 0; round < 2; ++round) {
        PlayLayer* layer = start(1009, 1);
        ASSERT_NE(layer, nullptr);
        UILayer* hud = layer->getUILayer();
        runFor(kToMemorise);
        tapNode(hud->getStartButton());
        runFor(0.2);
        enterAnswer(layer);
        tapNode(hud->getStartButton());
        if (round == 0) {
            EXPECT_TRUE(results.empty()) << "the banner first";
            EXPECT_EQ(countChildren<AreaClearedLayer>(layer), 1);
            // The result arrives between 2.2 and 2.4 s after the correct check, when the banner
            // has removed itself.
            runFor(2.2);
            EXPECT_TRUE(results.empty());
            runFor(0.2);
            EXPECT_EQ(results.size(), 1u);
            EXPECT_EQ(countChildren<AreaClearedLayer>(layer), 0) << "the banner removed itself";
        } else {
            EXPECT_EQ(results.size(), 2u) << "straight to the end the second time";
            EXPECT_EQ(countChildren<AreaClearedLayer>(layer), 0);
        }
    }
    // Clearing the area's last level opens the first level of the next area.
    EXPECT_EQ(manager()->getHighestLevel(1), 2000) << "the next area is open";
}

// Another program's application object: no pause flag to keep and no registered scene.
class PlayLayerWithoutGameAppTest : public PlayLayerTest {
protected:
    // Makes SetUp install TestApp, so AppDelegate::get() returns null and no game scene is
    // registered.
    bool withGameApp() override { return false; }
};

TEST_F(PlayLayerWithoutGameAppTest, TheLevelStillPlaysTutorialsGoOntoTheRunningSceneAndPauseDoesNothing) {
    ASSERT_EQ(AppDelegate::get(), nullptr);
    PlayLayer* layer = start(1001, 1);
    ASSERT_NE(layer, nullptr);
    runFor(0.5);
    // With no game scene registered, the tutorial pages are added to the running scene.
    TutorialPopup* page = findChild<TutorialPopup>(director->getRunningScene());
    ASSERT_NE(page, nullptr);
    page->keyBackClicked();
    frame();
    page = findChild<TutorialPopup>(director->getRunningScene());
    ASSERT_NE(page, nullptr);
    page->keyBackClicked();
    frame();
    UILayer* hud = layer->getUILayer();
    runFor(4 * 0.65 + 0.2);
    // Without the game application nothing keeps a pause flag, so the level keeps running.
    tapNode(hud->getPauseButton());
    const float elapsed = hud->getElapsedTime();
    ASSERT_GT(elapsed, 0.0f);
    runFor(0.5);
    EXPECT_GT(hud->getElapsedTime(), elapsed) << "nothing holds a pause, so the level goes on";
    tapNode(hud->getStartButton());
    runFor(0.2);
    enterAnswer(layer);
    tapNode(hud->getStartButton());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_GT(results[0], 0.0f);
}
