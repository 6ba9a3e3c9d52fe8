/*
 * Tests the TargetPattern helpers: random drawing of lit cells with their delays, the line rule on
 * selected indices, the row-numbered string, turning challenge types into pattern transforms, cell
 * marks, and reading digits. The fixture reseeds the random source before each test, so every draw
 * repeats from run to run. After each test it purges the pool manager and the engine services, so
 * the objects made by challenge and listOf do not carry over. The log capture gathers the lines
 * logged during a test, which LineRuleWorksOnIndicesAlone counts.
 */
#include "TargetPattern.h"

#include "ChallengeObject.h"
#include "PatternTransforms.h"

#include "CCArray.h"
#include "CCAutoreleasePool.h"
#include "CCEngineServices.h"
#include "platform/LogCapture.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class TargetPatternTest : public ::testing::Test {
protected:
    // A fixed seed makes each test's draws the same on every run; SeededDrawsRepeat reseeds on its
    // own.
    void SetUp() override { platform::seedRandom(2024); }
    void TearDown() override {
        engine::CCPoolManager::purgePoolManager();
        engine::CCEngineServices::purge();
    }

    // The row is what types 3, 9 and 10 act on. firstRow and secondRow are the two rows that type
    // 4 swaps, as the cases in EachChallengeTypeCallsItsTransform use them.
    static ChallengeObject* challenge(int type, int row = 0, int firstRow = 0, int secondRow = 0) {
        ChallengeObject* c = ChallengeObject::create(type);
        c->setRow(row);
        c->setFirstRow(firstRow);
        c->setSecondRow(secondRow);
        return c;
    }

    static engine::CCArray* listOf(std::initializer_list<ChallengeObject*> challenges) {
        engine::CCArray* list = engine::CCArray::create();
        for (ChallengeObject* c : challenges) list->addObject(c);
        return list;
    }

    // Sorting a copy makes the order of a selection irrelevant: {8, 6, 7} gives "678". Numbers of
    // two digits run together, so {10, 2, 1} gives "1210".
    static std::string joinedSorted(std::vector<int> cells) {
        std::sort(cells.begin(), cells.end());
        std::string s;
        for (int c : cells) s += std::to_string(c);
        return s;
    }

    platform::LogCapture log;
};

TEST_F(TargetPatternTest, SeededDrawsRepeat) {
    platform::seedRandom(77);
    const RandomTarget first = TargetPattern::drawRandomTarget(6, 9);
    platform::seedRandom(77);
    const RandomTarget second = TargetPattern::drawRandomTarget(6, 9);
    EXPECT_EQ(first.cells, second.cells);
    EXPECT_EQ(first.delays, second.delays);

    platform::seedRandom(78);
    // A different seed must change the cells, which shows the draw depends on the seed.
    EXPECT_NE(TargetPattern::drawRandomTarget(6, 9).cells, first.cells);
}

TEST_F(TargetPatternTest, DrawsDistinctCellsOnTheBoardWithShortDelays) {
    for (int n = 3; n <= 8; ++n) {
        // The counts go from a single cell through half the board (n * n / 2, e.g. 12 for n = 5)
        // up to the whole board.
        for (int lit : {1, 3, 4, n * n / 2, n * n}) {
            for (int round = 0; round < 20; ++round) {
                const RandomTarget t = TargetPattern::drawRandomTarget(n, lit);
                ASSERT_EQ(t.cells.size(), static_cast<std::size_t>(lit)) << "n=" << n;
                ASSERT_EQ(t.delays.size(), t.cells.size());
                EXPECT_EQ(std::set<int>(t.cells.begin(), t.cells.end()).size(), t.cells.size());
                for (int c : t.cells) EXPECT_TRUE(c >= 0 && c < n * n) << c;
                for (float d : t.delays) EXPECT_TRUE(d >= 0.0f && d < 0.1f) << d;
            }
        }
    }
}

// A count above n * n is cut down to n * n: 3 x 3 with 12 asked gives 9 cells. Zero or a negative
// count gives an empty draw.
TEST_F(TargetPatternTest, CountsBeyondTheBoardAreClamped) {
    struct Case {
        int n, lit;
        std::size_t want;
    };
    for (const Case& c : {Case{3, 12, 9}, {4, 17, 16}, {8, 100, 64}, {3, 0, 0}, {3, -2, 0}}) {
        const RandomTarget t = TargetPattern::drawRandomTarget(c.n, c.lit);
        EXPECT_EQ(t.cells.size(), c.want) << "n=" << c.n << " lit=" << c.lit;
        EXPECT_EQ(std::set<int>(t.cells.begin(), t.cells.end()).size(), c.want);
    }
}

TEST_F(TargetPatternTest, ThreeCellTargetsAvoidTheThreeByThreeLines) {
    // These are the rows and columns of a 3 x 3 grid as indices; the diagonals are left out. For n
    // = 4 the same indices are checked as they stand, as the line rule works on indices alone.
    const std::set<std::string> lines = {"012", "345", "678", "036", "147", "258"};
    for (int n : {3, 4}) {
        for (int round = 0; round < 400; ++round) {
            const RandomTarget t = TargetPattern::drawRandomTarget(n, 3);
            EXPECT_EQ(lines.count(joinedSorted(t.cells)), 0u) << "n=" << n << " " << joinedSorted(t.cells);
        }
    }
}

// With 9 candidates the weights are 1/16 + 7 x 1/8 + 1/16 = 1. Out of 16000 draws an end should
// get about 1000 hits (within 200) and each middle cell about 2000 (within 266).
TEST_F(TargetPatternTest, FirstAndLastCandidatesGetHalfTheWeight) {
    int hits[9] = {};
    const int draws = 16000;
    for (int i = 0; i < draws; ++i) ++hits[TargetPattern::drawRandomTarget(3, 1).cells.front()];
    // Weights 1/16 at both ends and 1/8 in between.
    EXPECT_NEAR(hits[0], draws / 16, draws / 80);
    EXPECT_NEAR(hits[8], draws / 16, draws / 80);
    for (int c = 1; c < 8; ++c) EXPECT_NEAR(hits[c], draws / 8, draws / 60) << c;
}

// A selection is refused only when its sorted indices form one of the six 3 x 3 rows or columns.
// So the diagonal {0, 4, 8}, any four cells, and {10, 2, 1} all pass.
TEST_F(TargetPatternTest, LineRuleWorksOnIndicesAlone) {
    struct Case {
        std::vector<int> selection;
        bool allowed;
    };
    const Case cases[] = {
        {{6, 7, 8}, false}, {{8, 6, 7}, false},   {{0, 4, 8}, true},  {{1, 4, 7}, false},
        {{7, 1, 4}, false}, {{2, 5, 8}, false},   {{0, 3, 6}, false}, {{3, 4, 5}, false},
        {{0, 1, 3}, true},  {{0, 1, 2, 3}, true}, {{10, 2, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetPattern::isAllowedSelection(c.selection), c.allowed) << joinedSorted(c.selection);
    // Each call logs exactly one line. The second call, given {8, 6, 7}, logs its selection sorted
    // as "Selected: 678".
    ASSERT_EQ(log.lines.size(), std::size(cases));
    EXPECT_NE(log.lines[1].find("Selected: 678"), std::string::npos) << log.lines[1];
}

// Cell i holds the digit of its row, i / n + 1. For n = 8 the last eight characters, from index
// 56, are all '8'.
TEST_F(TargetPatternTest, RowStringNumbersEachRow) {
    EXPECT_EQ(TargetPattern::rowString(3), "111222333");
    EXPECT_EQ(TargetPattern::rowString(4), "1111222233334444");
    EXPECT_EQ(TargetPattern::rowString(8).substr(56), "88888888");
}

// Types 1 to 10 map one to one onto the transforms below, and their rows are passed through. Types
// 0 and 11 leave the pattern unchanged.
TEST_F(TargetPatternTest, EachChallengeTypeCallsItsTransform) {
    const std::string s = "120034005";
    struct Case {
        ChallengeObject* c;
        std::string want;
    };
    const Case cases[] = {
        {challenge(1), flipPatternHorizontal(s, 3)},
        {challenge(2), flipPatternVertical(s, 3)},
        {challenge(3, 1), invertPatternRow(s, 3, 1)},
        {challenge(4, 0, 0, 2), swapPatternRows(s, 3, 0, 2)},
        {challenge(5), shiftPatternLeft(s, 3)},
        {challenge(6), shiftPatternRight(s, 3)},
        {challenge(7), shiftPatternUp(s, 3)},
        {challenge(8), shiftPatternDown(s, 3)},
        {challenge(9, 2), shiftPatternRowLeft(s, 3, 2)},
        {challenge(10, 0), shiftPatternRowRight(s, 3, 0)},
        {challenge(0), s},
        {challenge(11), s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetPattern::applyChallenge(s, 3, c.c), c.want) << "type " << c.c->getChallengeType();
}

// Type 3 is listed after type 8, yet the expected result inverts the row before shifting down.
// With the skip flag set, type 3 is dropped altogether.
TEST_F(TargetPatternTest, RowShiftsRunLastAndTypeThreeCanBeSkipped) {
    const std::string s = "010002000";
    engine::CCArray* listed = listOf({challenge(8), challenge(3, 0)});
    EXPECT_EQ(TargetPattern::applyChallenges(s, 3, listed, false), shiftPatternDown(invertPatternRow(s, 3, 0), 3));
    EXPECT_EQ(TargetPattern::applyChallenges(s, 3, listed, true), shiftPatternDown(s, 3));

    // Within each group the listed order stays.
    engine::CCArray* mixed = listOf({challenge(7), challenge(9, 0), challenge(8), challenge(5)});
    // For the listed order 7, 9, 8, 5 the expected result applies 9, then 5, then 7, then 8.
    // Innermost runs first.
    const std::string want = shiftPatternDown(shiftPatternUp(shiftPatternLeft(shiftPatternRowLeft(s, 3, 0), 3), 3), 3);
    EXPECT_EQ(TargetPattern::applyChallenges(s, 3, mixed, false), want);
    // A null list returns the pattern unchanged.
    EXPECT_EQ(TargetPattern::applyChallenges(s, 3, nullptr, false), s);
}

TEST_F(TargetPatternTest, RowHintFollowsTheRowsButNotTheInversion) {
    engine::CCArray* challenges = listOf({challenge(8), challenge(3, 1)});
    // With the inversion skipped, only the shift down acts on "111222333". The bottom row comes
    // round to the top, giving "333111222", which shows where each row has moved.
    EXPECT_EQ(TargetPattern::applyChallenges(TargetPattern::rowString(3), 3, challenges, true), "333111222");
}

TEST_F(TargetPatternTest, MarksFollowTheBoardAndTheExpectedDigit) {
    struct Case {
        int g, e;
        bool colour;
        CellMark want;
    };
    // The first argument is checked against the second. Equal values give None. A zero second
    // value under a nonzero first gives Wrong. A nonzero second value that differs gives
    // CorrectColor when the first is nonzero or the colour flag is set, and Missing otherwise.
    const Case cases[] = {
        {2, 2, false, CellMark::None},        {0, 0, true, CellMark::None},     {2, 3, false, CellMark::CorrectColor},
        {2, 3, true, CellMark::CorrectColor}, {2, 0, false, CellMark::Wrong},   {5, 0, true, CellMark::Wrong},
        {0, 3, true, CellMark::CorrectColor}, {0, 3, false, CellMark::Missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetPattern::markFor(c.g, c.e, c.colour), c.want) << c.g << " " << c.e << " " << c.colour;
}

// A non-digit reads as 0, and so does an index before the start or past the end.
TEST_F(TargetPatternTest, NonDigitsAndMissingCharactersReadAsZero) {
    const std::string s = "1x8";
    EXPECT_EQ(TargetPattern::digitAt(s, 0), 1);
    EXPECT_EQ(TargetPattern::digitAt(s, 1), 0);
    EXPECT_EQ(TargetPattern::digitAt(s, 2), 8);
    EXPECT_EQ(TargetPattern::digitAt(s, 3), 0);
    EXPECT_EQ(TargetPattern::digitAt(s, -1), 0);
}

}  // namespace
