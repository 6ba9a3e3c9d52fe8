/*
 * Checks the square-board string transforms. Each one takes a row-major string of n*n
 * single-character cells and the side n, and returns a new string; no state is shared between
 * calls. A worked 3x3 board pins the exact output of every transform. Edge tests then cover size
 * one, odd sizes, input longer or shorter than n*n, bad sizes and bad row indices. Two seeded
 * random tests check that each transform is undone by its inverse and that n single-step rotations
 * restore a board.
 */
#include "PatternTransforms.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

using Transform = std::function<std::string(const std::string&, int)>;

// Pairs a label with a two-argument transform so one loop can run many transforms over the same
// inputs and name the one that fails; transforms that take a row are wrapped in lambdas that fix
// it.
struct NamedTransform {
    const char* name;
    Transform apply;
};

// The board "120034005" reads as rows 120/034/005. flipHorizontal reverses each row to
// 021/430/500, shiftLeft rotates each row so 120 becomes 201, and shiftUp moves row 0 to the
// bottom, giving 034/005/120. invertRow 1 turns 034 into 234, so in row r a 0 becomes r+1.
TEST(PatternTransforms, WorkedExampleOnThreeByThree) {
    const std::string s = "120034005";
    struct Case {
        const char* name;
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {"flipHorizontal", flipPatternHorizontal(s, 3), "021430500"},
        {"flipVertical", flipPatternVertical(s, 3), "005034120"},
        {"invertRow 1", invertPatternRow(s, 3, 1), "120234005"},
        {"swapRows 0 2", swapPatternRows(s, 3, 0, 2), "005034120"},
        {"shiftLeft", shiftPatternLeft(s, 3), "201340050"},
        {"shiftRight", shiftPatternRight(s, 3), "012403500"},
        {"shiftUp", shiftPatternUp(s, 3), "034005120"},
        {"shiftDown", shiftPatternDown(s, 3), "005120034"},
        {"shiftRowLeft 0", shiftPatternRowLeft(s, 3, 0), "201034005"},
        {"shiftRowRight 2", shiftPatternRowRight(s, 3, 2), "120034500"},
    };
    // EXPECT rather than ASSERT, so every mismatching case is reported with its name.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(PatternTransforms, ReverseString) {
    EXPECT_EQ(reverseString("12345"), "54321");
    EXPECT_EQ(reverseString(""), "");
}

// Rows and columns are filled with their own index, so a flip must simply reverse those digits;
// index 2 of 5 maps onto itself.
TEST(PatternTransforms, OddSizeKeepsMiddleRowAndColumn) {
    const std::string rows = "0000011111222223333344444";
    EXPECT_EQ(flipPatternVertical(rows, 5), "4444433333222221111100000");
    const std::string columns = "0123401234012340123401234";
    EXPECT_EQ(flipPatternHorizontal(columns, 5), "4321043210432104321043210");
}

// A single cell has nowhere to move, so every move returns "7" unchanged. Invert still acts: in
// row 0 it exchanges 0 and 1.
TEST(PatternTransforms, SizeOneMovesNothingButInvert) {
    const std::function<std::string(const std::string&)> moves[] = {
        [](const std::string& s) { return flipPatternHorizontal(s, 1); },
        [](const std::string& s) { return flipPatternVertical(s, 1); },
        [](const std::string& s) { return swapPatternRows(s, 1, 0, 0); },
        [](const std::string& s) { return shiftPatternLeft(s, 1); },
        [](const std::string& s) { return shiftPatternRight(s, 1); },
        [](const std::string& s) { return shiftPatternUp(s, 1); },
        [](const std::string& s) { return shiftPatternDown(s, 1); },
        [](const std::string& s) { return shiftPatternRowLeft(s, 1, 0); },
        [](const std::string& s) { return shiftPatternRowRight(s, 1, 0); },
    };
    for (const auto& move : moves) EXPECT_EQ(move("7"), "7");
    EXPECT_EQ(invertPatternRow("0", 1, 0), "1");
    EXPECT_EQ(invertPatternRow("1", 1, 0), "0");
}

// Row 1 holding 2s becomes 0s. After shiftUp, row 1 holds the 3s, which invert leaves alone: what
// invert compares against follows the row's index, not where the cells came from.
TEST(PatternTransforms, InvertUsesTheRowIndexAsColour) {
    EXPECT_EQ(invertPatternRow("111222333", 3, 1), "111000333");
    const std::string shifted = shiftPatternUp("111222333", 3);
    EXPECT_EQ(shifted, "222333111");
    EXPECT_EQ(invertPatternRow(shifted, 3, 1), shifted);
}

TEST(PatternTransforms, SwapWithEqualRowsKeepsInput) { EXPECT_EQ(swapPatternRows("120034005", 3, 1, 1), "120034005"); }

// Transforms that touch one or two rows copy bytes past n*n through, here "XY", while whole-board
// transforms return exactly n*n characters.
TEST(PatternTransforms, LongerInputKeepsTailOnlyForRowTransforms) {
    const std::string s = "120034005XY";
    EXPECT_EQ(invertPatternRow(s, 3, 0), "021034005XY");
    EXPECT_EQ(swapPatternRows(s, 3, 0, 2), "005034120XY");
    EXPECT_EQ(shiftPatternRowLeft(s, 3, 1), "120340005XY");
    EXPECT_EQ(shiftPatternRowRight(s, 3, 1), "120403005XY");
    EXPECT_EQ(flipPatternHorizontal(s, 3), "021430500");
    EXPECT_EQ(flipPatternVertical(s, 3), "005034120");
    EXPECT_EQ(shiftPatternLeft(s, 3), "201340050");
    EXPECT_EQ(shiftPatternRight(s, 3), "012403500");
    EXPECT_EQ(shiftPatternUp(s, 3), "034005120");
    EXPECT_EQ(shiftPatternDown(s, 3), "005120034");
}

// Every transform must return its input when the input is shorter than n*n or n is zero or
// negative.
TEST(PatternTransforms, ShortInputOrBadRowReturnsInputUnchanged) {
    const NamedTransform transforms[] = {
        {"flipHorizontal", flipPatternHorizontal},
        {"flipVertical", flipPatternVertical},
        {"shiftLeft", shiftPatternLeft},
        {"shiftRight", shiftPatternRight},
        {"shiftUp", shiftPatternUp},
        {"shiftDown", shiftPatternDown},
        {"invertRow 0", [](const std::string& s, int n) { return invertPatternRow(s, n, 0); }},
        {"swapRows 0 1", [](const std::string& s, int n) { return swapPatternRows(s, n, 0, 1); }},
        {"shiftRowLeft 0", [](const std::string& s, int n) { return shiftPatternRowLeft(s, n, 0); }},
        {"shiftRowRight 0", [](const std::string& s, int n) { return shiftPatternRowRight(s, n, 0); }},
    };
    struct Input {
        std::string s;
        int n;
    };
    // Inputs: empty for n=3, eight characters where nine are needed, n of 0, n of -2, and
    // n=2147483647, whose square does not fit in an int.
    const Input inputs[] = {{"", 3}, {"12003400", 3}, {"1", 0}, {"123", -2}, {"", 0}, {"12", 2147483647}};
    for (const NamedTransform& t : transforms) {
        for (const Input& in : inputs)
            EXPECT_EQ(t.apply(in.s, in.n), in.s) << t.name << " on \"" << in.s << "\" n=" << in.n;
    }

    const std::string s = "120034005";
    // Row indices below zero, equal to n, far past n, and INT_MIN (written as -2147483647 - 1
    // because 2147483648 is not an int literal); swap is tried with the bad index on either side.
    for (int row : {-1, 3, 100, -2147483647 - 1}) {
        EXPECT_EQ(invertPatternRow(s, 3, row), s) << row;
        EXPECT_EQ(shiftPatternRowLeft(s, 3, row), s) << row;
        EXPECT_EQ(shiftPatternRowRight(s, 3, row), s) << row;
        EXPECT_EQ(swapPatternRows(s, 3, 0, row), s) << row;
        EXPECT_EQ(swapPatternRows(s, 3, row, 0), s) << row;
    }
}

// Builds n*n cells, each a digit 0 to 8 drawn from rng, so a fixed seed gives the same boards on
// every run.
std::string randomBoard(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> digit(0, 8);
    std::string s;
    for (int i = 0; i < n * n; ++i) s += static_cast<char>('0' + digit(rng));
    return s;
}

TEST(PatternTransforms, EachTransformAndItsInverseRoundTrip) {
    std::mt19937 rng(20261214);
    // n cycles 1 to 8 over 200 rounds. row and other are drawn independently, so they are
    // sometimes equal, which covers a swap of a row with itself.
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + round % 8;
        const std::string s = randomBoard(rng, n);
        std::uniform_int_distribution<int> pick(0, n - 1);
        const int row = pick(rng);
        const int other = pick(rng);
        // On failure, prints the board and its parameters so the exact case can be replayed.
        SCOPED_TRACE("board " + s + " n=" + std::to_string(n) + " row=" + std::to_string(row));

        // Flips, invert and swap undo themselves; each shift is undone by the shift in the
        // opposite direction.
        EXPECT_EQ(flipPatternHorizontal(flipPatternHorizontal(s, n), n), s);
        EXPECT_EQ(flipPatternVertical(flipPatternVertical(s, n), n), s);
        EXPECT_EQ(invertPatternRow(invertPatternRow(s, n, row), n, row), s);
        EXPECT_EQ(swapPatternRows(swapPatternRows(s, n, row, other), n, row, other), s);
        EXPECT_EQ(shiftPatternRight(shiftPatternLeft(s, n), n), s);
        EXPECT_EQ(shiftPatternLeft(shiftPatternRight(s, n), n), s);
        EXPECT_EQ(shiftPatternDown(shiftPatternUp(s, n), n), s);
        EXPECT_EQ(shiftPatternUp(shiftPatternDown(s, n), n), s);
        EXPECT_EQ(shiftPatternRowRight(shiftPatternRowLeft(s, n, row), n, row), s);
        EXPECT_EQ(shiftPatternRowLeft(shiftPatternRowRight(s, n, row), n, row), s);
    }
}

// One step rotates every row or column by one cell, so n steps bring each cell back; the size
// check catches any step that drops or adds cells.
TEST(PatternTransforms, RotatingNTimesIsTheIdentity) {
    std::mt19937 rng(7);
    for (int n = 2; n <= 8; ++n) {
        const std::string s = randomBoard(rng, n);
        std::string left = s, up = s;
        for (int i = 0; i < n; ++i) {
            left = shiftPatternLeft(left, n);
            up = shiftPatternUp(up, n);
            EXPECT_EQ(left.size(), s.size());
        }
        EXPECT_EQ(left, s) << n;
        EXPECT_EQ(up, s) << n;
    }
}

}  // namespace
