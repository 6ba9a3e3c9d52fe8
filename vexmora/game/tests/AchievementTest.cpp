// Achievement progress only rises, is sent once per rise, and queues one banner at 100; banners
// show one after another with a rising chime and follow the player across scene switches.
#include <gtest/gtest.h>

#include "AchievementBar.h"
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCLayerColor.h"
#include "CCString.h"
#include "GameStateTestFixture.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCNode;

// Each test starts signed in to the game service, so reportsSent counts what the achievement
// manager sends; scenes made by runningScene live until TearDown.
class AchievementTest : public GameStateTestFixture {
protected:
    void SetUp() override {
        GameStateTestFixture::SetUp();
        signInToGameService();
    }
    void TearDown() override {
        // Undoes runningScene's onEnter and retain for each scene before the base fixture tears
        // down the shared state the scenes may still reach.
        for (CCNode* scene : scenes) {
            scene->onExit();
            scene->release();
        }
        GameStateTestFixture::TearDown();
    }

    AchievementManager* achievements() { return AchievementManager::sharedState(); }
    AchievementNotifier* notifier() { return AchievementNotifier::sharedState(); }
    std::size_t reportsSent() { return platform::GameService::shared().achievementReportsReceived(); }

    // A bare 320x480 node stands in for the running scene: retain keeps it past the autorelease
    // pool, and onEnter makes it running, so actions on banners added to it are stepped by the
    // scheduler.
    CCNode* runningScene() {
        CCNode* scene = CCNode::create();
        scene->retain();
        scene->setContentSize(engine::CCSize(320, 480));
        scene->onEnter();
        scenes.push_back(scene);
        return scene;
    }

    // The frame in which an action starts only records its start.
    void startFrame() { engine::CCEngineServices::sharedScheduler()->update(0.0f); }

    std::vector<CCNode*> scenes;
};

// Traced: 50 is stored and sent (1); 30 is lower and ignored; 50 again is no rise, so no send; 100
// rises, is sent (2) and queues the one banner; 100 again does nothing; 120 stays stored as 100
// with no further send or banner.
TEST_F(AchievementTest, ProgressOnlyRisesAndIsSentOncePerRise) {
    struct Step {
        int percent;
        int stored;
        std::size_t sent;
        unsigned banners;
    };
    const Step steps[] = {{50, 50, 1, 0},   {30, 50, 1, 0},   {50, 50, 1, 0},
                          {100, 100, 2, 1}, {100, 100, 2, 1}, {120, 100, 2, 1}};
    CCNode* scene = runningScene();
    // The notifier needs a scene to put banners in; without one the queue is drained at once, as
    // the last test shows.
    notifier()->willSwitchToScene(scene);
    std::size_t sentBefore = reportsSent();
    for (const Step& step : steps) {
        achievements()->reportAchievementWithID("vexmora.ach.area.02", step.percent);
        // Counts the banner on screen plus those waiting, so a second banner for the same
        // achievement would show as 2.
        unsigned shown = (notifier()->getActiveBar() ? 1u : 0u) + notifier()->getQueuedCount();
        EXPECT_EQ(achievements()->percentForAchievement("vexmora.ach.area.02"), step.stored) << step.percent;
        EXPECT_EQ(reportsSent() - sentBefore, step.sent) << step.percent;
        EXPECT_EQ(shown, step.banners) << step.percent;
    }
    ASSERT_NE(notifier()->getActiveBar(), nullptr);
    EXPECT_EQ(notifier()->getActiveBar()->getTitle(), "Sharp Mind");
    EXPECT_DOUBLE_EQ(servicePercent("vexmora.ach.area.02"), 100.0);
}

// An empty list counts as earned; one id at 99 makes the pair unearned, and an id never reported
// is unearned too.
TEST_F(AchievementTest, EarnedChecksEveryIdOfAList) {
    achievements()->reportAchievementWithID("vexmora.ach.pat.01", 100);
    achievements()->reportAchievementWithID("vexmora.ach.pat.02", 99);
    struct Case {
        std::vector<const char*> ids;
        bool earned;
    };
    const Case cases[] = {{{}, true},
                          {{"vexmora.ach.pat.01"}, true},
                          {{"vexmora.ach.pat.01", "vexmora.ach.pat.02"}, false},
                          {{"vexmora.ach.pat.03"}, false}};
    for (const Case& c : cases) {
        CCArray* ids = CCArray::create();
        for (const char* id : c.ids) ids->addObject(engine::CCString::create(id));
        EXPECT_EQ(achievements()->areAchievementsEarned(ids), c.earned) << c.ids.size();
    }
}

// The manager keeps the very dictionary it is given, and a stored "100" already counts as earned,
// so a later report of 100 is no rise: nothing is sent and no banner appears.
TEST_F(AchievementTest, ReportedProgressIsReplacedAsAWhole) {
    CCDictionary* loaded = CCDictionary::create();
    loaded->setObject(engine::CCString::create("100"), "vexmora.ach.ch.01");
    achievements()->setReportedAchievements(loaded);
    achievements()->setReportedAchievements(loaded);  // the same dictionary again changes nothing
    EXPECT_EQ(achievements()->getReportedAchievements(), loaded);
    EXPECT_TRUE(achievements()->isAchievementEarned("vexmora.ach.ch.01"));
    std::size_t before = reportsSent();
    achievements()->reportAchievementWithID("vexmora.ach.ch.01", 100);
    EXPECT_EQ(reportsSent(), before);
    EXPECT_EQ(notifier()->getActiveBar(), nullptr);
}

// The bundle's own file holds 65 descriptions; after the restart the fixture file's descriptions
// replace them.
TEST_F(AchievementTest, DescriptionsSortByTheirOrderAsANumber) {
    EXPECT_EQ(achievements()->getAllAchievementsSorted()->count(), 65u);
    restartGame();
    installDescriptions(std::string(TEST_SOURCE_DIR) + "/fixtures/AchievementsOrder.plist");
    CCArray* sorted = achievements()->getAllAchievementsSorted();
    std::string titles;
    for (unsigned i = 0; i < sorted->count(); ++i)
        titles += static_cast<CCDictionary*>(sorted->objectAtIndex(i))->valueForKey("title")->getCString();
    // Orders a ten-thousandth apart still sort; equal orders keep the file's order; "nan" goes last.
    EXPECT_EQ(titles, "AXYRBCJN");
}

// With the description file gone, progress is still stored and sent once, but there is nothing to
// title a banner or fill the sorted list, and the missing file is logged.
TEST_F(AchievementTest, MissingDescriptionsStillStoreAndSendButShowNothing) {
    restartGame();
    std::filesystem::remove(home + "/bundle/AchievementsDesc.plist");
    signInToGameService();
    std::size_t before = reportsSent();
    achievements()->reportAchievementWithID("vexmora.ach.area.01", 100);
    EXPECT_TRUE(achievements()->isAchievementEarned("vexmora.ach.area.01"));
    EXPECT_EQ(reportsSent() - before, 1u);
    EXPECT_EQ(notifier()->getActiveBar(), nullptr);
    EXPECT_EQ(achievements()->getAllAchievementsSorted()->count(), 0u);
    EXPECT_TRUE(loggedContaining("no descriptions in AchievementsDesc.plist"));
}

// All three reports queue before any frame runs; each startFrame starts the next banner's slide,
// and banners in a row count 1, 2, 3 while the queue shrinks 2, 1, 0.
TEST_F(AchievementTest, BannersOfASeriesShowOneAfterAnotherWithARisingChime) {
    CCNode* scene = runningScene();
    notifier()->willSwitchToScene(scene);
    achievements()->reportAchievementWithID("vexmora.ach.area.01", 100);
    achievements()->reportAchievementWithID("vexmora.ach.area.02", 100);
    achievements()->reportAchievementWithID("vexmora.ach.area.03", 100);
    // The chime's pitch is 1 + 0.05 x the banners already shown in the series.
    const char* titles[] = {"Warm Up", "Sharp Mind", "Total Recall"};
    for (int shown = 1; shown <= 3; ++shown) {
        startFrame();
        AchievementBar* bar = notifier()->getActiveBar();
        ASSERT_NE(bar, nullptr) << shown;
        EXPECT_EQ(AchievementNotifier::getBannersInRow(), shown);
        EXPECT_EQ(bar->getTitle(), titles[shown - 1]);
        EXPECT_EQ(bar->getParent(), scene);
        EXPECT_EQ(bar->getZOrder(), AchievementBar::kZOrder);
        EXPECT_EQ(notifier()->getQueuedCount(), 3u - shown);
        const float top = bar->getContainer()->getPosition().y;
        stepScheduler(1.0f);
        // After one second the container has slid down by exactly one bar height; the following
        // 2.55 seconds end this banner and hand over to the next.
        EXPECT_NEAR(bar->getContainer()->getPosition().y, top - bar->getBarHeight(), 0.01f);
        stepScheduler(2.55f);
        if (shown < 3) EXPECT_NE(notifier()->getActiveBar(), bar);
    }
    // The last banner needs a further 0.2 seconds to leave; then the series count returns to 0 and
    // the scene holds no children.
    stepScheduler(0.2f);
    EXPECT_EQ(notifier()->getActiveBar(), nullptr);
    EXPECT_EQ(AchievementNotifier::getBannersInRow(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    achievements()->reportAchievementWithID("vexmora.ach.area.04", 100);
    EXPECT_EQ(AchievementNotifier::getBannersInRow(), 1);  // a new series starts at pitch 1
}

// Halfway through its slide (0.5 s) the banner is moved to the new scene with its z-order, and the
// slide goes on from where it was: another 0.5 s reaches one bar height, and 2.6 s more removes
// it.
TEST_F(AchievementTest, ASceneSwitchCarriesTheSlidingBannerAlong) {
    CCNode* first = runningScene();
    notifier()->willSwitchToScene(first);
    achievements()->reportAchievementWithID("vexmora.ach.ch.01", 100);
    AchievementBar* bar = notifier()->getActiveBar();
    ASSERT_NE(bar, nullptr);
    const float top = bar->getContainer()->getPosition().y;
    startFrame();
    stepScheduler(0.5f);
    EXPECT_LT(bar->getContainer()->getPosition().y, top);

    CCNode* second = runningScene();
    notifier()->willSwitchToScene(second);
    EXPECT_EQ(bar->getParent(), second);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(bar->getZOrder(), AchievementBar::kZOrder);
    stepScheduler(0.5f);
    EXPECT_NEAR(bar->getContainer()->getPosition().y, top - bar->getBarHeight(), 0.01f);
    stepScheduler(2.6f);
    EXPECT_EQ(notifier()->getActiveBar(), nullptr);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

// No willSwitchToScene call happens here, so both banners are dropped as they come and the queue
// stays empty, with a log line.
TEST_F(AchievementTest, WithNoSceneTheQueueMovesOnAtOnce) {
    achievements()->reportAchievementWithID("vexmora.ach.area.01", 100);
    achievements()->reportAchievementWithID("vexmora.ach.area.02", 100);
    EXPECT_EQ(notifier()->getActiveBar(), nullptr);
    EXPECT_EQ(notifier()->getQueuedCount(), 0u);
    EXPECT_TRUE(loggedContaining("no scene to show"));
}
