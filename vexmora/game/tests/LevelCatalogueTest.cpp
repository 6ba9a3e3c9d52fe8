/*
 * Checks the level tables of all seven modes against levels rebuilt from design rules: per-area
 * counts, grid sizes, lit cells, challenge counts, pattern colours and time allowances. everyLevel
 * walks levelsPerArea and calls each mode's rule function, and the tests look every result up with
 * LevelDefinition::definitionForLevel and compare. Times of colour and pattern modes are worked
 * out from the loaded pattern itself, and a few fixed patterns and challenge lists pin down the
 * exact data.
 */
#include "ChallengeDefinition.h"
#include "ChallengeObject.h"
#include "ColorModeDefinition.h"
#include "LevelCatalogue.h"
#include "LevelDefinition.h"
#include "PatternModeDefinition.h"

#include "CCArray.h"
#include "CCAutoreleasePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// What a level should be, worked out from the game's design rules rather than read from the tables.
struct Expected {
    int mode;
    // Area times 1000 plus the level's place in the area, so area 3 level 7 is 3007.
    int levelID;
    int gridSize;
    // Cells lit at the start; expected zero for modes 3 to 7.
    int litCount;
    int challenges;  // mode 2
    int colours;     // modes 3 to 7: distinct colour digits of the pattern
    float time;
};

// Seconds each lit cell is worth: grid minus one, but never below 3, so grids 3 and 4 both give 3
// and grid 6 gives 5.
int secondsPerCell(int grid) { return std::max(grid - 1, 3); }

std::vector<int> levelsPerArea(int mode) {
    // Areas in order with their level counts; modes 3 to 6 share the default.
    switch (mode) {
        case 1: return {9, 12, 16, 25, 30};
        case 2: return {9, 12, 12, 9, 12, 12, 9, 12, 12, 12, 12, 12};
        case 7: return {9, 12, 16};
        default: return {9, 12, 16, 25};
    }
}

Expected plainLevel(int area, int i) {
    // Indexed by area, slot 0 unused; area 1 is overridden below.
    static const int kGrid[] = {0, 3, 5, 6, 7, 8};
    static const int kLitOffset[] = {0, 0, 3, 4, 4, 5};
    int grid = kGrid[area];
    int lit = i + kLitOffset[area];
    // Area 1 starts on a 3-grid with i + 2 lit for its first three levels, then a 4-grid with i
    // lit. Later, area 3 level 5 has grid 6 and 9 lit, so 9 * 5 = 45 seconds.
    if (area == 1) {
        grid = i <= 3 ? 3 : 4;
        lit = i <= 3 ? i + 2 : i;
    }
    return {1, area * 1000 + i, grid, lit, 0, 0, float(lit * secondsPerCell(grid))};
}

Expected challengeLevel(int area, int i) {
    // Grids cycle 3, 4, 5 over areas 1 to 9 and stay 6 from area 10; challenges rise by one every
    // three areas and start again at one in area 10. Area 5 level 7 has grid 4, 6 lit and 2
    // challenges, so 6 * 3 * 3 = 54 seconds.
    const int grid = area >= 10 ? 6 : 3 + (area - 1) % 3;
    int lit = grid == 3 ? 3 + (i - 1) / 3 : grid - 1 + (i - 1) / 2;
    if (area == 1) lit = std::vector<int>{3, 3, 3, 3, 4, 4, 4, 5, 5}[i - 1];
    const int challenges = area >= 10 ? area - 9 : (area - 1) / 3 + 1;
    // One challenge multiplies by 1.5, more by 1.5 per challenge.
    const float factor = challenges < 2 ? 1.5f : 1.5f * challenges;
    return {2, area * 1000 + i, grid, lit, challenges, 0, lit * secondsPerCell(grid) * factor};
}

Expected colourLevel(int mode, int area, int i) {
    const int levelID = area * 1000 + i;
    // Mode 3 uses two colours, 4 three, 5 four; mode 6 none, and 2008 of mode 5 is the one level
    // with five.
    int colours = mode - 1;
    if (mode == 6) colours = 0;
    if (mode == 5 && levelID == 2008) colours = 5;
    // Time is checked against the pattern itself below; -1 marks "derive".
    return {mode, levelID, area + 2, 0, 0, colours, -1.0f};
}

Expected patternLevel(int area, int i) {
    int grid = area + 4;
    // Area 1 uses grid 3 for its first level, 4 for the next two and 5 after; later areas use area
    // + 4.
    if (area == 1) grid = i == 1 ? 3 : (i <= 3 ? 4 : 5);
    return {7, area * 1000 + i, grid, 0, 0, 1, -1.0f};
}

std::vector<Expected> everyLevel() {
    // 92 plain, 135 challenge, 62 in each of the four colour modes and 37 pattern levels: 512 in
    // all.
    std::vector<Expected> all;
    for (int mode = 1; mode <= 7; ++mode) {
        const std::vector<int> counts = levelsPerArea(mode);
        for (int area = 1; area <= int(counts.size()); ++area) {
            for (int i = 1; i <= counts[area - 1]; ++i) {
                if (mode == 1)
                    all.push_back(plainLevel(area, i));
                else if (mode == 2)
                    all.push_back(challengeLevel(area, i));
                else if (mode == 7)
                    all.push_back(patternLevel(area, i));
                else
                    all.push_back(colourLevel(mode, area, i));
            }
        }
    }
    return all;
}

int litCells(const std::string& pattern) {
    // Any digit but 0 marks a lit cell.
    return int(std::count_if(pattern.begin(), pattern.end(), [](char c) { return c != '0'; }));
}

std::set<char> coloursOf(const std::string& pattern) {
    std::set<char> colours;
    for (char c : pattern) {
        if (c != '0') colours.insert(c);
    }
    return colours;
}

class LevelCatalogueTest : public ::testing::Test {
protected:
    // Empties the autorelease pools after each test so objects left by level lookups do not pile
    // up across tests.
    void TearDown() override { engine::CCPoolManager::purgePoolManager(); }
};

TEST_F(LevelCatalogueTest, EveryLevelOfEveryModeMatchesTheDesign) {
    const std::vector<Expected> all = everyLevel();
    ASSERT_EQ(all.size(), 512u);
    // Counts mode-7 levels in the order everyLevel gives them, so their single colour cycles 1 to
    // 8 and the ninth, 1009, is 1 again.
    int patternLevelIndex = 0;
    for (const Expected& e : all) {
        SCOPED_TRACE("mode " + std::to_string(e.mode) + " level " + std::to_string(e.levelID));
        LevelDefinition* definition = LevelDefinition::definitionForLevel(e.levelID, e.mode);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->getLevelID(), e.levelID);
        EXPECT_EQ(definition->getLevelType(), e.mode);
        EXPECT_EQ(definition->getGridSize(), e.gridSize);
        EXPECT_EQ(definition->getLitCount(), e.litCount);
        EXPECT_EQ(definition->isColorMode(), e.mode >= 3 && e.mode <= 6);

        // Level 1001 of every mode except 7 has a fixed 30 seconds whatever the rules give.
        const float firstLevelTime = (e.levelID == 1001 && e.mode != 7) ? 30.0f : -1.0f;
        const std::size_t cells = std::size_t(e.gridSize) * e.gridSize;
        if (e.mode == 2) {
            auto* challenge = dynamic_cast<ChallengeDefinition*>(definition);
            ASSERT_NE(challenge, nullptr);
            EXPECT_EQ(int(challenge->getChallenges()->count()), e.challenges);
        }
        float expectedTime = e.time;
        if (e.mode >= 3) {
            std::string pattern;
            if (auto* colour = dynamic_cast<ColorModeDefinition*>(definition))
                pattern = colour->getPattern();
            else if (auto* single = dynamic_cast<PatternModeDefinition*>(definition))
                pattern = single->getPattern();
            else
                FAIL() << "no pattern";
            EXPECT_EQ(pattern.size(), cells);
            EXPECT_EQ(pattern.find_first_not_of("0123456789"), std::string::npos);
            const std::set<char> colours = coloursOf(pattern);
            EXPECT_EQ(int(colours.size()), e.colours);
            if (e.mode == 7) {
                const char colour = char('1' + patternLevelIndex++ % 8);
                EXPECT_EQ(colours, std::set<char>{colour});
            } else if (!colours.empty()) {
                EXPECT_GE(*colours.begin(), '1');
                EXPECT_LE(*colours.rbegin(), '6');
            }
            // Each colour costs half a second per lit cell per secondsPerCell: mode 3 level 1002
            // has 5 lit cells in 2 colours on a 3-grid, so 2 * 5 * 0.5 * 3 = 15. Mode 6, with no
            // colours, comes to zero; mode 7 takes a single colour's share.
            expectedTime = e.colours * (litCells(pattern) * 0.5f * secondsPerCell(e.gridSize));
            if (e.mode == 7) expectedTime = litCells(pattern) * 0.5f * secondsPerCell(e.gridSize);
        }
        EXPECT_FLOAT_EQ(definition->getTime(), firstLevelTime > 0 ? firstLevelTime : expectedTime);
    }
}

TEST_F(LevelCatalogueTest, AreaCountsAddUpTo512) {
    int total = 0;
    for (int mode = 1; mode <= 7; ++mode) {
        const std::vector<int> counts = levelsPerArea(mode);
        ASSERT_EQ(LevelCatalogue::areaCount(mode), int(counts.size())) << mode;
        for (int area = 1; area <= int(counts.size()); ++area) {
            EXPECT_EQ(LevelCatalogue::levelCount(mode, area), counts[area - 1]) << mode << "/" << area;
            total += LevelCatalogue::levelCount(mode, area);
        }
        // Areas outside a mode's range, and modes 0 and 8, count as empty.
        EXPECT_EQ(LevelCatalogue::levelCount(mode, 0), 0);
        EXPECT_EQ(LevelCatalogue::levelCount(mode, int(counts.size()) + 1), 0);
    }
    EXPECT_EQ(total, 512);
    EXPECT_EQ(LevelCatalogue::areaCount(0), 0);
    EXPECT_EQ(LevelCatalogue::areaCount(8), 0);
}

TEST_F(LevelCatalogueTest, ChallengeListsKeepTheirOrder) {
    struct Case {
        int levelID;
        std::vector<int> types;
    };
    // Types are compared position by position, so the same types in another order fail.
    const Case cases[] = {
        {1001, {5}},        {1009, {8}},  {4001, {5, 8}},   {5009, {8, 8}},      {7001, {9, 8, 9}},
        {9012, {3, 8, 10}}, {10012, {7}}, {11006, {10, 8}}, {12012, {3, 8, 10}},
    };
    for (const Case& c : cases) {
        auto* definition = dynamic_cast<ChallengeDefinition*>(LevelDefinition::definitionForLevel(c.levelID, 2));
        ASSERT_NE(definition, nullptr) << c.levelID;
        engine::CCArray* challenges = definition->getChallenges();
        ASSERT_EQ(challenges->count(), c.types.size()) << c.levelID;
        for (unsigned i = 0; i < challenges->count(); ++i) {
            auto* challenge = static_cast<ChallengeObject*>(challenges->objectAtIndex(i));
            EXPECT_EQ(challenge->getChallengeType(), c.types[i]) << c.levelID << " #" << i;
        }
    }
}

TEST_F(LevelCatalogueTest, KnownPatternsAndTimes) {
    struct Case {
        int mode, levelID;
        const char* pattern;
        float time;
    };
    // Exact strings tie the rules to real data: mode 7 level 1001 has 5 lit cells on a 3-grid, 5 *
    // 0.5 * 3 = 7.5, with no 30-second override.
    const Case cases[] = {
        {3, 1001, "304000403", 30.0f},
        {3, 1002, "101020101", 15.0f},
        {5, 2008, "1163600340064655", 90.0f},
        {5, 4025, "330335113355113550011455114445144044", 320.0f},
        {7, 1001, "101010101", 7.5f},
        {7, 3010, "0000007000000777777777070707777777770000007000000", 66.0f},
        {7, 3016, "5505055550505550505055555555505050555050555505055", 105.0f},
        {6, 1001, "000000000", 30.0f},
        {6, 4025, "000000000000000000000000000000000000", 0.0f},
    };
    for (const Case& c : cases) {
        LevelDefinition* definition = LevelDefinition::definitionForLevel(c.levelID, c.mode);
        std::string pattern;
        if (auto* colour = dynamic_cast<ColorModeDefinition*>(definition))
            pattern = colour->getPattern();
        else if (auto* single = dynamic_cast<PatternModeDefinition*>(definition))
            pattern = single->getPattern();
        EXPECT_EQ(pattern, c.pattern) << c.mode << "/" << c.levelID;
        EXPECT_FLOAT_EQ(definition->getTime(), c.time) << c.mode << "/" << c.levelID;
    }
}

}  // namespace
