/*
 * Tests how level definitions are looked up, built and described: the fallback defaults per mode,
 * the time allowance each kind derives, the colour and pattern flags, the random challenge rows,
 * weighted alternatives, non-numeric list entries, ownership, and the name, colour and area-index
 * helpers. Each test builds objects through the static create and lookup calls. It reads them back
 * only through getters. The fixture reseeds the random source, so the row draws are the same on
 * every run. It drains the autorelease pool afterwards, so nothing built in one test outlives it.
 */
#include "ChallengeDefinition.h"
#include "ChallengeObject.h"
#include "ColorModeDefinition.h"
#include "LevelDefinition.h"
#include "PatternModeDefinition.h"

#include "CCArray.h"
#include "CCAutoreleasePool.h"
#include "CCString.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LevelDefinitionTest : public ::testing::Test {
protected:
    // A fixed seed makes the randomly drawn challenge rows repeat from run to run, which the row
    // tests depend on.
    void SetUp() override { platform::seedRandom(1234); }
    // Every definition and list in these tests is autoreleased, so purging the pool manager here
    // is what frees them.
    void TearDown() override { engine::CCPoolManager::purgePoolManager(); }

    // Challenge lists take each type as a CCString holding a decimal number, so {5, 6} becomes the
    // strings "5" and "6".
    static engine::CCArray* listOf(const std::vector<int>& types) {
        engine::CCArray* list = engine::CCArray::create();
        for (int type : types) list->addObject(engine::CCString::createWithFormat("%i", type));
        return list;
    }

    // The cast is unchecked; callers only pass indices below the challenge count they expect.
    static ChallengeObject* challengeAt(ChallengeDefinition* definition, unsigned index) {
        return static_cast<ChallengeObject*>(definition->getChallenges()->objectAtIndex(index));
    }
};

// Each row is level ID, mode, then the expected ID, type, grid, lit count, time and colour flag.
// Modes 1 to 4 keep the asked ID. Modes 7, 8, 0 and -1 all fall back to level 1001 of type 1.
TEST_F(LevelDefinitionTest, UnlistedLevelsGetTheirModesDefault) {
    struct Case {
        int levelID, mode;
        int wantID, wantType, wantGrid, wantLit;
        float wantTime;
        bool colour;
    };
    const Case cases[] = {
        {9999, 1, 9999, 1, 3, 3, 9.0f, false}, {1010, 1, 1010, 1, 3, 3, 9.0f, false},
        {1, 2, 1, 2, 3, 3, 13.5f, false},      {2013, 2, 2013, 2, 3, 3, 13.5f, false},
        {1, 4, 1, 4, 3, 0, 0.0f, true},        {4026, 3, 4026, 3, 3, 0, 0.0f, true},
        {3017, 7, 1001, 1, 3, 3, 9.0f, false}, {5000, 7, 1001, 1, 3, 3, 9.0f, false},
        {1001, 8, 1001, 1, 3, 3, 9.0f, false}, {1001, 0, 1001, 1, 3, 3, 9.0f, false},
        {-5, -1, 1001, 1, 3, 3, 9.0f, false},
    };
    for (const Case& c : cases) {
        LevelDefinition* definition = LevelDefinition::definitionForLevel(c.levelID, c.mode);
        ASSERT_NE(definition, nullptr);
        const std::string where = std::to_string(c.mode) + "/" + std::to_string(c.levelID);
        EXPECT_EQ(definition->getLevelID(), c.wantID) << where;
        EXPECT_EQ(definition->getLevelType(), c.wantType) << where;
        EXPECT_EQ(definition->getGridSize(), c.wantGrid) << where;
        EXPECT_EQ(definition->getLitCount(), c.wantLit) << where;
        EXPECT_FLOAT_EQ(definition->getTime(), c.wantTime) << where;
        EXPECT_EQ(definition->isColorMode(), c.colour) << where;
    }
    // Level 1 in mode 2 is a challenge level whose single challenge flips horizontally.
    auto* challenge = dynamic_cast<ChallengeDefinition*>(LevelDefinition::definitionForLevel(1, 2));
    ASSERT_NE(challenge, nullptr);
    ASSERT_EQ(challenge->getChallenges()->count(), 1u);
    EXPECT_EQ(challengeAt(challenge, 0)->getChallengeType(), kChallengeFlipHorizontal);
    // The colour default has an all-zero pattern, which fits its lit count and time of 0.
    auto* colour = dynamic_cast<ColorModeDefinition*>(LevelDefinition::definitionForLevel(1, 4));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getPattern(), "000000000");
}

TEST_F(LevelDefinitionTest, DerivedTimeAllowances) {
    EXPECT_FLOAT_EQ(LevelDefinition::create(1, 3, 4, -1)->getTime(), 12.0f);
    EXPECT_FLOAT_EQ(LevelDefinition::create(1, 8, 35, -1)->getTime(), 245.0f);
    EXPECT_FLOAT_EQ(LevelDefinition::create(1, 8, 35, 17.25f)->getTime(), 17.25f);

    struct ChallengeCase {
        int grid, lit;
        std::vector<int> types;
        float time, want;
    };
    // On a 3x3 grid with 3 lit, an empty list and a one-entry list both give 13.5. Each further
    // challenge adds 13.5, so three give 40.5. An explicit 30 still wins.
    const ChallengeCase challenges[] = {
        {3, 3, {}, -1, 13.5f},        {3, 3, {5}, -1, 13.5f},          {3, 3, {5, 6}, -1, 27.0f},
        {3, 3, {5, 6, 7}, -1, 40.5f}, {6, 10, {3, 8, 10}, -1, 225.0f}, {3, 3, {5, 6, 7}, 30, 30.0f},
    };
    for (const ChallengeCase& c : challenges) {
        ChallengeDefinition* definition = ChallengeDefinition::create(1, c.grid, c.lit, c.time, listOf(c.types));
        EXPECT_FLOAT_EQ(definition->getTime(), c.want) << c.types.size() << " challenges";
        EXPECT_EQ(definition->getChallenges()->count(), c.types.size());
    }
    // A null list behaves like an empty one: no crash, and the same 13.5.
    EXPECT_FLOAT_EQ(ChallengeDefinition::create(1, 3, 3, -1, nullptr)->getTime(), 13.5f);

    EXPECT_FLOAT_EQ(ColorModeDefinition::create(1, 3, "101020101", -1, 3)->getTime(), 15.0f);
    // An all-zero colour pattern derives no time, while "101020101" derives 15.
    EXPECT_FLOAT_EQ(ColorModeDefinition::create(1, 3, "000000000", -1, 3)->getTime(), 0.0f);
    EXPECT_FLOAT_EQ(PatternModeDefinition::create(1, 3, "101010101", -1, 7)->getTime(), 7.5f);
}

// Colour and pattern definitions both report a lit count of 0. Only the colour kind sets the
// colour flag and reports level type 3.
TEST_F(LevelDefinitionTest, KindsReportTheirFlagsAndCounts) {
    ColorModeDefinition* colour = ColorModeDefinition::create(3005, 5, std::string(25, '0'), -1, 3);
    EXPECT_TRUE(colour->isColorMode());
    EXPECT_EQ(colour->getLitCount(), 0);
    EXPECT_EQ(colour->getLevelType(), 3);
    PatternModeDefinition* pattern = PatternModeDefinition::create(3010, 7, std::string(49, '0'), -1, 7);
    EXPECT_FALSE(pattern->isColorMode());
    EXPECT_EQ(pattern->getLitCount(), 0);
    EXPECT_FALSE(LevelDefinition::create(1, 3, 3, -1)->isColorMode());
    EXPECT_FALSE(ChallengeDefinition::create(1, 3, 3, -1, nullptr)->isColorMode());
}

// The expected colour is the first non-zero digit of the pattern. An empty or all-zero pattern
// gives 1.
TEST_F(LevelDefinitionTest, PatternColourIsTheFirstColourDigit) {
    struct Case {
        const char* pattern;
        int colour;
    };
    for (const Case& c :
         {Case{"0000007000000777777777070707777777770000007000000", 7}, {"000000000", 1}, {"", 1}, {"003020000", 3}}) {
        EXPECT_EQ(PatternModeDefinition::create(1, 3, c.pattern, -1, 7)->getPatternColor(), c.colour) << c.pattern;
    }
}

// In the list {4, 3, 9, 10, 5, 1}, entry 0 is a swap that needs two distinct rows, and entries 1
// to 3 each need one row. The last two take no row at all. Grid 2 forces the swap to draw exactly
// rows 0 and 1.
TEST_F(LevelDefinitionTest, ChallengeRowsAreDrawnInsideTheGrid) {
    for (int grid = 2; grid <= 8; ++grid) {
        for (int round = 0; round < 50; ++round) {
            ChallengeDefinition* definition = ChallengeDefinition::create(1, grid, 3, -1, listOf({4, 3, 9, 10, 5, 1}));
            ChallengeObject* swap = challengeAt(definition, 0);
            EXPECT_NE(swap->getFirstRow(), swap->getSecondRow());
            for (int row : {swap->getFirstRow(), swap->getSecondRow()}) {
                EXPECT_GE(row, 0);
                EXPECT_LT(row, grid);
            }
            EXPECT_EQ(swap->getRow(), 0);
            for (unsigned i = 1; i <= 3; ++i) {
                ChallengeObject* rowChallenge = challengeAt(definition, i);
                EXPECT_GE(rowChallenge->getRow(), 0);
                EXPECT_LT(rowChallenge->getRow(), grid);
                EXPECT_EQ(rowChallenge->getFirstRow(), 0);
                EXPECT_EQ(rowChallenge->getSecondRow(), 0);
            }
            for (unsigned i = 4; i <= 5; ++i) {
                ChallengeObject* plain = challengeAt(definition, i);
                EXPECT_EQ(plain->getRow() + plain->getFirstRow() + plain->getSecondRow(), 0);
            }
        }
    }
}

// Reseeding with 99 at the start of each run makes both runs draw the same sequence, covering swap
// rows and the rows of level 9012's challenges.
TEST_F(LevelDefinitionTest, RowsRepeatUnderTheSameSeed) {
    auto drawRows = [] {
        platform::seedRandom(99);
        std::vector<int> rows;
        for (int round = 0; round < 20; ++round) {
            ChallengeObject* swap = challengeAt(ChallengeDefinition::create(1, 6, 3, -1, listOf({4})), 0);
            rows.push_back(swap->getFirstRow());
            rows.push_back(swap->getSecondRow());
            auto* definition = dynamic_cast<ChallengeDefinition*>(LevelDefinition::definitionForLevel(9012, 2));
            for (unsigned i = 0; i < definition->getChallenges()->count(); ++i) {
                ChallengeObject* challenge = challengeAt(definition, i);
                rows.push_back(challenge->getRow());
            }
        }
        return rows;
    };
    EXPECT_EQ(drawRows(), drawRows());
}

// A one-row grid has no second distinct row to draw. The swap must still return, with both rows
// left at 0.
TEST_F(LevelDefinitionTest, SwapOnASingleRowGridDoesNotHang) {
    ChallengeDefinition* definition = ChallengeDefinition::create(1, 1, 1, -1, listOf({kChallengeSwapRows}));
    ChallengeObject* swap = challengeAt(definition, 0);
    EXPECT_EQ(swap->getFirstRow(), 0);
    EXPECT_EQ(swap->getSecondRow(), 0);
}

// A nested array lists alternatives. Over 4000 draws from {5, 6, 7}, the middle entry should come
// up about half the time and the first about a quarter, each within 200.
TEST_F(LevelDefinitionTest, AlternativesFavourInnerEntries) {
    engine::CCArray* alternatives = listOf({5, 6, 7});
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(alternatives);
    // The pool is cleared every 500 rounds, so the shared list is retained to survive those clears
    // and released at the end.
    list->retain();
    int counts[11] = {};
    const int rounds = 4000;
    for (int round = 0; round < rounds; ++round) {
        ChallengeDefinition* definition = ChallengeDefinition::create(1, 3, 3, -1, list);
        ++counts[challengeAt(definition, 0)->getChallengeType()];
        // Clearing periodically stops 4000 autoreleased definitions from piling up in the pool.
        if (round % 500 == 0) engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }
    list->release();
    EXPECT_EQ(counts[5] + counts[6] + counts[7], rounds);
    EXPECT_NEAR(counts[6], rounds / 2, rounds / 20);
    EXPECT_NEAR(counts[5], rounds / 4, rounds / 20);
}

// A word, an empty alternatives array and a ChallengeObject are not numbers. Each still yields one
// challenge, but with type 0.
TEST_F(LevelDefinitionTest, ListEntriesThatAreNotNumbersGiveTypeZero) {
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(engine::CCString::create("swap"));
    list->addObject(engine::CCArray::create());
    list->addObject(ChallengeObject::create(5));
    ChallengeDefinition* definition = ChallengeDefinition::create(1, 3, 3, -1, list);
    ASSERT_EQ(definition->getChallenges()->count(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(challengeAt(definition, i)->getChallengeType(), 0) << i;
}

TEST_F(LevelDefinitionTest, ChallengesLiveAsLongAsTheirDefinition) {
    ChallengeDefinition* definition = ChallengeDefinition::create(1, 3, 3, -1, listOf({5, 9}));
    // The definition is retained across the pool drain. This checks that its challenges are kept
    // alive by the definition rather than by the pool.
    definition->retain();
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    ASSERT_EQ(definition->getChallenges()->count(), 2u);
    // Type 9 from the list reads back as kChallengeShiftRowLeft.
    EXPECT_EQ(challengeAt(definition, 1)->getChallengeType(), kChallengeShiftRowLeft);
    definition->release();
}

TEST_F(LevelDefinitionTest, AreaNameColourAndIndex) {
    // Names depend on both ID and mode. A colour ID asked for in mode 6 is "Unknown", as are modes
    // 0 and 8.
    EXPECT_EQ(LevelDefinition::nameForLevel(3005, 3), "2 Color 3");
    EXPECT_EQ(LevelDefinition::nameForLevel(3005, 6), "Unknown");
    EXPECT_EQ(LevelDefinition::nameForLevel(1001, 1), "Area 1");
    EXPECT_EQ(LevelDefinition::nameForLevel(12012, 2), "Challenge 12");
    EXPECT_EQ(LevelDefinition::nameForLevel(4025, 5), "4 Color 4");
    EXPECT_EQ(LevelDefinition::nameForLevel(2001, 7), "Pattern 2");
    EXPECT_EQ(LevelDefinition::nameForLevel(2001, 0), "Unknown");
    EXPECT_EQ(LevelDefinition::nameForLevel(2001, 8), "Unknown");

    struct ColourCase {
        int levelID;
        unsigned char r, g, b;
    };
    // IDs below 1000, at or above 13000, or negative all give white. Both edges of the coloured
    // range, 1000 and 12999, get area colours.
    for (const ColourCase& c : {ColourCase{999, 255, 255, 255},
                                {13000, 255, 255, 255},
                                {-4000, 255, 255, 255},
                                {1000, 30, 200, 240},
                                {12999, 125, 255, 125},
                                {7001, 0, 120, 255}}) {
        const engine::ccColor3B colour = LevelDefinition::colorForLevel(c.levelID);
        EXPECT_EQ(colour.r, c.r) << c.levelID;
        EXPECT_EQ(colour.g, c.g) << c.levelID;
        EXPECT_EQ(colour.b, c.b) << c.levelID;
    }

    // 500 and 1999 share index 0 with -3000, and 5030 gives 4.
    for (auto [levelID, index] : {std::pair{500, 0}, {1999, 0}, {5030, 4}, {-3000, 0}})
        EXPECT_EQ(LevelDefinition::areaIndexForLevel(levelID), index) << levelID;
}

// Lookups build a fresh object each time rather than returning a cached one.
TEST_F(LevelDefinitionTest, EveryRequestBuildsANewObject) {
    EXPECT_NE(LevelDefinition::definitionForLevel(1001, 1), LevelDefinition::definitionForLevel(1001, 1));
}

}  // namespace
