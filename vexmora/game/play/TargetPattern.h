#pragma once
// The rules of a level's target on board digit strings: the random draw, the 3 x 3 line rule,
// the challenges that turn the target into the answer, and the mark each cell gets at a check.
// Digit strings hold one character per cell, rows from the top; '0' is dark, '1'..'8' a colour.
#include <string>
#include <vector>

namespace engine {
class CCArray;
}
class ChallengeObject;

// What a cell shows after a wrong check.
enum class CellMark {
    None,
    CorrectColor,  // the expected colour inside a green circle
    Wrong,         // red circle: lit but should be dark
    Missing,       // green circle: dark but should be lit
};

// A random target in the order it was drawn, with each cell's delay before its light pops in.
struct RandomTarget {
    std::vector<int> cells;
    std::vector<float> delays;
};

class TargetPattern {
public:
    // Draws litCount distinct cells of an N x N board from the process-wide generator.
    // A count above the board is clamped to the board, so the draw always ends.
    static RandomTarget drawRandomTarget(int gridSize, int litCount);

    // False for the index triples of a 3 x 3 board's rows and columns, whatever the board's size.
    static bool isAllowedSelection(const std::vector<int>& selection);

    // Every cell's own row number, 1-based: "111222333" for N = 3.
    static std::string rowString(int gridSize);

    // Challenges of types 7 and 8 run after all others; type 3 is left out when skipType3 is set.
    static std::string applyChallenges(const std::string& s, int gridSize, engine::CCArray* challenges, bool skipType3);
    // An unknown type gives the string back unchanged.
    static std::string applyChallenge(const std::string& s, int gridSize, ChallengeObject* challenge);

    // The mark of one cell from the board's digit and the expected one.
    static CellMark markFor(int gridDigit, int expectedDigit, bool colorMode);

    // The digit of cell i; a character that is not a digit, or a missing one, reads as 0.
    static int digitAt(const std::string& s, int i);

    // A uniform value in [0, 1) with 31-bit resolution.
    static double randomUnit();
};
