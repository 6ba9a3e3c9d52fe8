// The game manager through level results of every mode: next levels, highest levels, best times,
// stars, every achievement rule, tutorials, and the save across a restart of the game.
#include <gtest/gtest.h>

#include <set>

#include "CCDictionary.h"
#include "CCString.h"
#include "GameStateTestFixture.h"
#include "LevelDefinition.h"
#include "PlatformBridge.h"
#include "PlistDictionary.h"
#include "platform/Plist.h"

namespace {

// Modes whose areas carry completion and star achievements; mode 6 is left out, as its first area
// names no completion achievement.
const int kModesWithLevels[] = {1, 2, 3, 4, 5, 7};

}  // namespace

// Fixture over the shared game manager; the base class gives each test an empty home and drops
// every game singleton afterwards, so no progress or achievement carries between tests.
class GameManagerTest : public GameStateTestFixture {
protected:
    // Looked up on every call, so after restartGame the tests reach whatever instance sharedState
    // hands out then.
    GameManager* manager() { return GameManager::sharedState(); }

    // Sets up the manager on the empty home and requires the first-load log line, so a test using
    // it knows no earlier save was read.
    void loadFresh() {
        manager()->setup();
        ASSERT_TRUE(loggedContaining("First time loading CCGameManager.dat"));
    }

    // The level's time limit; star thresholds and the times the tests feed in are fractions of it.
    float allowance(int level, int mode) { return LevelDefinition::definitionForLevel(level, mode)->getTime(); }

    // A time that earns every star of the level.
    float threeStarTime(int level, int mode) { return 0.2f * allowance(level, mode); }

    // Finishes an area's levels in order, numbered area * 1000 + index: area 2 of mode 1 has 12
    // levels, so 2001 to 2012. At 0.9 of the allowance a level earns no star, as any time over
    // three quarters earns none.
    void finishArea(int mode, int area, bool allStars) {
        int size = GameManager::areaSizesForMode(mode)[area - 1];
        for (int index = 1; index <= size; ++index) {
            int level = area * 1000 + index;
            manager()->completedLevel(level, allStars ? threeStarTime(level, mode) : 0.9f * allowance(level, mode),
                                      mode);
        }
    }
};

TEST_F(GameManagerTest, FirstStartOpensOnlyTheFirstLevelOfEveryModeWithDefaultOptions) {
    loadFresh();
    // 1000 is area 1 with nothing finished, so only 1001 is open.
    for (int mode = 1; mode <= 7; ++mode) EXPECT_EQ(manager()->getHighestLevel(mode), 1000) << "mode " << mode;
    EXPECT_TRUE(manager()->getFirstSetup());
    EXPECT_FALSE(manager()->getGameCenterEnabled());
    EXPECT_FLOAT_EQ(GameSoundManager::sharedManager()->BGMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->backgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->effectsVolume(), 0.8f);
    // A level never finished reads as zero time and zero stars.
    EXPECT_EQ(manager()->getBestTime(1001, 1), 0.0f);
    EXPECT_EQ(manager()->getStarsForLevel(1001, 1), 0);
}

TEST_F(GameManagerTest, NextLevelCrossesAreasAndEndsAfterTheLastArea) {
    struct Case {
        int mode, level, next;
    };
    // Inside an area the next level is one up; the last level of an area leads to the first of the
    // next, so mode 1's twelve-level area 2 goes from 2012 to 3001, and the last level of the last
    // area gives -1. Modes 6 and 9 just step by one, even from 1009.
    const Case cases[] = {
        {1, 1005, 1006}, {1, 1009, 2001}, {1, 2012, 3001},  {1, 3016, 4001},   {1, 4025, 5001},   {1, 5030, -1},
        {2, 1009, 2001}, {2, 2012, 3001}, {2, 3012, 4001},  {2, 4009, 5001},   {2, 5012, 6001},   {2, 6012, 7001},
        {2, 7009, 8001}, {2, 8012, 9001}, {2, 9012, 10001}, {2, 10012, 11001}, {2, 11012, 12001}, {2, 12012, -1},
        {3, 3016, 4001}, {4, 4025, -1},   {5, 1009, 2001},  {5, 4025, -1},     {7, 1009, 2001},   {7, 2012, 3001},
        {7, 3016, -1},   {7, 3015, 3016}, {6, 1009, 1010},  {6, 5030, 5031},   {9, 1009, 1010},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager()->getNextLevel(c.level, c.mode), c.next) << "mode " << c.mode << " level " << c.level;
}

// Signing in lets each earned achievement reach the local game service, whose report count the
// steps compare.
TEST_F(GameManagerTest, HighestLevelFollowsFinishedLevelsAndReportsAreaCompletion) {
    loadFresh();
    signInToGameService();
    struct Step {
        int level;
        int highest;
        const char* achievement;
    };
    // Finishing an area's last level raises the highest level to the next area's zero level, 1009
    // giving 2000; the last level of the last area, 5030, stays as it is.
    const Step steps[] = {
        {1005, 1005, nullptr},
        {1009, 2000, "vexmora.ach.area.01"},
        {1003, 2000, nullptr},  // an earlier level again changes nothing
        {2012, 3000, "vexmora.ach.area.02"},
        {5030, 5030, "vexmora.ach.area.05"},
    };
    // Reports are counted as differences from the previous step, so each step checks only what its
    // own completion sent.
    std::size_t reportsBefore = platform::GameService::shared().achievementReportsReceived();
    for (const Step& step : steps) {
        manager()->completedLevel(step.level, 100.0f, 1);
        EXPECT_EQ(manager()->getHighestLevel(1), step.highest) << "level " << step.level;
        std::size_t reports = platform::GameService::shared().achievementReportsReceived();
        // Too few levels of any area are finished for its star achievement, so a report here can
        // only be the area's completion.
        EXPECT_EQ(reports - reportsBefore, step.achievement ? 1u : 0u) << "level " << step.level;
        if (step.achievement) EXPECT_TRUE(AchievementManager::sharedState()->isAchievementEarned(step.achievement));
        reportsBefore = reports;
    }
    EXPECT_EQ(manager()->getHighestLevel(2), 1000);  // other modes untouched
}

// Drives updateHighestLevel directly, without times or stars, and checks only the local earned
// state.
TEST_F(GameManagerTest, EveryModeReportsItsCompletionAchievementsInAreaOrder) {
    loadFresh();
    struct Case {
        int mode;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {1,
         {"vexmora.ach.area.01", "vexmora.ach.area.02", "vexmora.ach.area.03", "vexmora.ach.area.04",
          "vexmora.ach.area.05"}},
        {2,
         {"vexmora.ach.ch.01", "vexmora.ach.ch.02", "vexmora.ach.ch.03", "vexmora.ach.ch.04", "vexmora.ach.ch.05",
          "vexmora.ach.ch.06", "vexmora.ach.ch.07", "vexmora.ach.ch.08", "vexmora.ach.ch.09", "vexmora.ach.ch.10",
          "vexmora.ach.ch.11", "vexmora.ach.ch.12"}},
        {3, {"vexmora.ach.color2.01", "vexmora.ach.color2.02", "vexmora.ach.color2.03", "vexmora.ach.color2.04"}},
        {4, {"vexmora.ach.color3.01", "vexmora.ach.color3.02", "vexmora.ach.color3.03", "vexmora.ach.color3.04"}},
        {5, {"vexmora.ach.color4.01", "vexmora.ach.color4.02", "vexmora.ach.color4.03", "vexmora.ach.color4.04"}},
        {7, {"vexmora.ach.pat.01", "vexmora.ach.pat.02", "vexmora.ach.pat.03"}},
    };
    for (const Case& c : cases) {
        const std::vector<int>& sizes = GameManager::areaSizesForMode(c.mode);
        // Guards the indexing below: each area needs exactly one id.
        ASSERT_EQ(sizes.size(), c.ids.size());
        for (std::size_t area = 1; area <= sizes.size(); ++area) {
            // The area's last level: mode 2 area 4 has 9 levels, giving 4009; one level short
            // earns nothing and the last one earns the area.
            int last = static_cast<int>(area) * 1000 + sizes[area - 1];
            manager()->updateHighestLevel(last - 1, c.mode);
            EXPECT_FALSE(AchievementManager::sharedState()->isAchievementEarned(c.ids[area - 1]));
            manager()->updateHighestLevel(last, c.mode);
            EXPECT_TRUE(AchievementManager::sharedState()->isAchievementEarned(c.ids[area - 1]))
                << "mode " << c.mode << " area " << area;
        }
    }
}

TEST_F(GameManagerTest, BestTimeIsComparedAsItsStoredTwoDecimalText) {
    loadFresh();
    struct Step {
        float time;
        float best;
    };
    // Each time is kept as text with two decimals and replaces the best only if that text reads
    // smaller: 10.001 and 9.999 both become 10.00 and leave 10.0, while 9.994 becomes 9.99 and
    // wins; 9.99 then ties and changes nothing.
    const Step steps[] = {{10.0f, 10.0f}, {10.001f, 10.0f}, {9.999f, 10.0f},
                          {10.5f, 10.0f}, {9.994f, 9.99f},  {9.99f, 9.99f}};
    for (const Step& step : steps) {
        manager()->completedLevel(1004, step.time, 1);
        EXPECT_FLOAT_EQ(manager()->getBestTime(1004, 1), step.best) << "time " << step.time;
    }
    EXPECT_EQ(manager()->getBestTime(1004, 2), 0.0f);  // best times are per mode
}

TEST_F(GameManagerTest, StarsCountTheQuartersOfTheTimeAllowance) {
    loadFresh();
    struct Case {
        int level, mode;
        float fraction;
        int stars;
    };
    // One star at three quarters of the allowance or less, two at half, three at a quarter; 0.76
    // earns none. Level 1001 is finished twice, the 0.74 run beating the earlier best.
    const Case cases[] = {
        {1001, 1, 0.76f, 0}, {1001, 1, 0.74f, 1}, {1002, 1, 0.49f, 2}, {1003, 1, 0.24f, 3},
        {2005, 2, 0.6f, 1},  {1003, 3, 0.3f, 2},  {3010, 7, 0.1f, 3},
    };
    for (const Case& c : cases) {
        manager()->completedLevel(c.level, c.fraction * allowance(c.level, c.mode), c.mode);
        EXPECT_EQ(manager()->getStarsForLevel(c.level, c.mode), c.stars) << c.level << " mode " << c.mode;
    }
    // Mode 1 only: 1001 ends with 1, 1002 with 2, 1003 with 3, making 6; the mode-3 result for
    // 1003 does not count.
    EXPECT_EQ(manager()->getStarsForLevelRange(1001, 1003, 1), 6);
    // Takes no mode: nine levels at three stars each give 27.
    EXPECT_EQ(manager()->getMaxStarsForLevelRange(1001, 1009), 27);
}

TEST_F(GameManagerTest, ABestTimeExactlyOnAThresholdEarnsThatStar) {
    // Area levels have whole-second allowances, so each quarter is exact in the stored text.
    loadFresh();
    struct Case {
        int level;
        float fraction, extra;
        int stars;
    };
    // Say an allowance of 20: a best time of 15.00 earns one star, while 15.01, the 0.01 over,
    // earns none.
    const Case cases[] = {
        {1001, 0.75f, 0.0f, 1}, {1002, 0.75f, 0.01f, 0}, {1003, 0.5f, 0.0f, 2}, {1004, 0.25f, 0.0f, 3}};
    for (const Case& c : cases) {
        float a = allowance(c.level, 1);
        ASSERT_EQ(a, static_cast<float>(static_cast<int>(a))) << c.level;
        manager()->completedLevel(c.level, c.fraction * a + c.extra, 1);
        EXPECT_EQ(manager()->getStarsForLevel(c.level, 1), c.stars) << c.level << " allowance " << a;
    }
}

TEST_F(GameManagerTest, AllStarsOfAnAreaEarnItsAchievementOnce) {
    loadFresh();
    signInToGameService();
    struct Case {
        int mode;
        const char* group;
    };
    const Case cases[] = {{1, "areastar"},   {2, "chstar"},     {3, "color2Star"},
                          {4, "color3Star"}, {5, "color4Star"}, {7, "patStar"}};
    for (const Case& c : cases) {
        const std::vector<int>& sizes = GameManager::areaSizesForMode(c.mode);
        // The first area finished without all stars earns nothing; redone with them it does.
        finishArea(c.mode, 1, false);
        EXPECT_FALSE(
            AchievementManager::sharedState()->isAchievementEarned(GameManager::starAchievementForArea(c.mode, 1)));
        for (std::size_t area = 1; area <= sizes.size(); ++area) {
            // Counts the reports that one area's all-star run sends.
            std::size_t before = platform::GameService::shared().achievementReportsReceived();
            finishArea(c.mode, static_cast<int>(area), true);
            std::string id = GameManager::starAchievementForArea(c.mode, static_cast<int>(area));
            // Ids take the area with two digits, so chstar area 5 reads ".05" and area 12 ".12".
            EXPECT_EQ(id, std::string("vexmora.ach.") + c.group + (area < 10 ? ".0" : ".") + std::to_string(area));
            // The local service holds the star achievement as fully complete.
            EXPECT_DOUBLE_EQ(servicePercent(id), 100.0) << id;
            // The area's completion (first time through) and its stars; the mode-1 all-star comes last.
            std::size_t expected = (area == 1 ? 1u : 2u) + (c.mode == 1 && area == sizes.size() ? 1u : 0u);
            EXPECT_EQ(platform::GameService::shared().achievementReportsReceived() - before, expected) << id;
        }
    }
    EXPECT_TRUE(AchievementManager::sharedState()->isAchievementEarned("vexmora.ach.allstar"));
    // A later best time repeats the all-star check, but the report is not sent again.
    std::size_t before = platform::GameService::shared().achievementReportsReceived();
    manager()->completedLevel(1001, 0.01f, 1);
    EXPECT_EQ(platform::GameService::shared().achievementReportsReceived(), before);
}

TEST_F(GameManagerTest, EveryRuleNamesAnAchievementTheBundleDescribes) {
    std::set<std::string> ids = {"vexmora.ach.allstar"};
    for (int mode : kModesWithLevels)
        for (std::size_t area = 1; area <= GameManager::areaSizesForMode(mode).size(); ++area) {
            ids.insert(GameManager::completionAchievementForArea(mode, static_cast<int>(area)));
            ids.insert(GameManager::starAchievementForArea(mode, static_cast<int>(area)));
        }
    // 5 + 12 + 4 + 4 + 4 + 3 = 32 areas, two ids each plus the all-star, is 65; a set this size
    // also proves no two rules share an id.
    EXPECT_EQ(ids.size(), 65u);
    for (const std::string& id : ids)
        EXPECT_NE(AchievementManager::sharedState()->descriptionForAchievement(id), nullptr) << id;
    // A mode without area achievements, and mode 7 past its three areas, name no achievement.
    EXPECT_EQ(GameManager::completionAchievementForArea(6, 1), "");
    EXPECT_EQ(GameManager::starAchievementForArea(7, 4), "");
}

TEST_F(GameManagerTest, EachTutorialShowsOnceUntilReset) {
    loadFresh();
    manager()->setShowedFirstTutorial(true);
    manager()->setShowedColorTutorial(true);
    // The first query answers true and marks the tutorial seen, so the second answers false.
    EXPECT_TRUE(manager()->shouldShowTutorial(3));
    EXPECT_FALSE(manager()->shouldShowTutorial(3));
    // Every index a tutorial uses, up to the last challenge type (10), is seen and then reset.
    for (int index = 0; index <= 10; ++index) manager()->shouldShowTutorial(index);
    // Clears the indexed tutorials and both named flags together.
    manager()->resetTutorials();
    EXPECT_FALSE(manager()->getShowedFirstTutorial());
    EXPECT_FALSE(manager()->getShowedColorTutorial());
    for (int index = 0; index <= 10; ++index) {
        EXPECT_TRUE(manager()->shouldShowTutorial(index)) << index;
        EXPECT_FALSE(manager()->shouldShowTutorial(index)) << index;
    }
}

TEST_F(GameManagerTest, LevelResultsStayInMemoryUntilTheGameSaves) {
    loadFresh();
    manager()->completedLevel(1009, 12.0f, 1);
    // Finishing a level changes only memory; nothing is written yet.
    EXPECT_FALSE(std::filesystem::exists(documents() + "/CCGameManager.dat"));
    manager()->save();
    finishSaveWrites();
    EXPECT_TRUE(std::filesystem::exists(documents() + "/CCGameManager.dat"));
}

TEST_F(GameManagerTest, SaveRoundTripsAcrossARestartInTheSameHome) {
    loadFresh();
    manager()->completedLevel(1009, 12.5f, 1);
    manager()->completedLevel(1004, 7.25f, 2);
    manager()->completedLevel(3016, 30.0f, 7);
    // Marks tutorial 4 seen, so after the restart 4 stays hidden while 5 shows.
    manager()->shouldShowTutorial(4);
    manager()->setGameCenterEnabled(true);
    manager()->setFirstSetup(false);
    manager()->setShowedFirstTutorial(true);
    manager()->setColorBlindMode(true);
    manager()->setDidRateGame(true);
    manager()->setColorBlindActive(true);  // not saved
    // A partial report, to check that percentages short of full survive.
    AchievementManager::sharedState()->reportAchievementWithID("vexmora.ach.ch.05", 40);
    GameSoundManager::sharedManager()->setBGMusicVolume(0.0f);
    // Set on the engine itself, not the sound manager, yet it still reaches the save.
    audio::SimpleAudioEngine::sharedEngine()->setEffectsVolume(0.25f);
    manager()->save();

    // Drops the singletons and ends the audio engine, so every value below can only come back from
    // the save file.
    restartGame();
    audio::SimpleAudioEngine::end();
    manager()->setup();
    EXPECT_TRUE(loggedContaining("Loaded CCGameManager.dat"));
    // 1009 finished area 1, so mode 1 opens at 2000; 1004 of mode 2 stays 1004; 3016 is mode 7's
    // very last level and stays.
    EXPECT_EQ(manager()->getHighestLevel(1), 2000);
    EXPECT_EQ(manager()->getHighestLevel(2), 1004);
    EXPECT_EQ(manager()->getHighestLevel(7), 3016);
    EXPECT_FLOAT_EQ(manager()->getBestTime(1009, 1), 12.5f);
    EXPECT_FLOAT_EQ(manager()->getBestTime(1004, 2), 7.25f);
    EXPECT_FALSE(manager()->shouldShowTutorial(4));
    EXPECT_TRUE(manager()->shouldShowTutorial(5));
    EXPECT_TRUE(manager()->getGameCenterEnabled());
    EXPECT_FALSE(manager()->getFirstSetup());
    EXPECT_TRUE(manager()->getShowedFirstTutorial());
    EXPECT_FALSE(manager()->getShowedColorTutorial());
    EXPECT_TRUE(manager()->getColorBlindMode());
    EXPECT_TRUE(manager()->getDidRateGame());
    EXPECT_FALSE(manager()->getColorBlindActive());
    // Earned on finishing 1009 and 3016, before the save.
    EXPECT_TRUE(AchievementManager::sharedState()->isAchievementEarned("vexmora.ach.area.01"));
    EXPECT_TRUE(AchievementManager::sharedState()->isAchievementEarned("vexmora.ach.pat.03"));
    EXPECT_EQ(AchievementManager::sharedState()->percentForAchievement("vexmora.ach.ch.05"), 40);
    EXPECT_FLOAT_EQ(manager()->getBGMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(GameSoundManager::sharedManager()->BGMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->effectsVolume(), 0.25f);
}

TEST_F(GameManagerTest, LoadingOpensChallengeAreaTenForSavesStoppedAt9012) {
    loadFresh();
    manager()->setHighestLevel(9012, 2);
    // The same level in mode 1 is the control: only mode 2 moves on load.
    manager()->setHighestLevel(9012, 1);
    manager()->save();
    restartGame();
    manager()->setup();
    // 10000 is area 10 with nothing finished, so its first level opens.
    EXPECT_EQ(manager()->getHighestLevel(2), 10000);
    EXPECT_EQ(manager()->getHighestLevel(1), 9012);
}

TEST_F(GameManagerTest, ASaveWithoutKeysReadsAsFalseSilentAndEmpty) {
    PlistDictionary empty;
    // A save whose root dictionary holds no key at all.
    ASSERT_TRUE(empty.loadRootSubDictFromString("<plist version=\"1.0\"><dict/></plist>"));
    // Written in the save's own encoding, so setup reads it as a real save rather than a first
    // start.
    ASSERT_TRUE(writeEncryptedFile(empty.saveRootSubDictToString(), "CCGameManager.dat"));
    manager()->setup();
    EXPECT_TRUE(loggedContaining("Loaded CCGameManager.dat"));
    // Missing flags read as false, unlike a first start, where getFirstSetup is true.
    EXPECT_FALSE(manager()->getFirstSetup());
    EXPECT_FALSE(manager()->getGameCenterEnabled());
    EXPECT_EQ(manager()->getHighestLevel(1), 1000);
    // Missing volumes read as zero.
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->effectsVolume(), 0.0f);
    EXPECT_EQ(AchievementManager::sharedState()->percentForAchievement("vexmora.ach.area.01"), 0);
    manager()->completedLevel(1001, 5.0f, 1);  // the empty keepers accept results
    EXPECT_FLOAT_EQ(manager()->getBestTime(1001, 1), 5.0f);
}

TEST_F(GameManagerTest, BackgroundMusicStartsAtTheKeptVolume) {
    loadFresh();
    // Sets only the kept value, leaving the engine as it was; playing the music must apply it.
    GameSoundManager::sharedManager()->setBGMusicVolumeValue(0.4f);
    manager()->playBackgroundMusic(GameSoundManager::kMusicFile);
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->backgroundMusicVolume(), 0.4f);
}
