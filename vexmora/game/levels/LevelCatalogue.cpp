/*
 * Holds every shipped level in static tables per mode and answers lookups by mode and level id.
 * lookup dispatches on the mode to one helper, which searches its table (or the colour pattern
 * source) linearly and fills a LevelEntry; only on success is the entry handed back with its time
 * set. Per-area level counts live in separate arrays that areaCount and levelCount read through
 * areaCountsForMode. Each count array matches its table: per area, it holds how many ids run
 * upward from area × 1000 + 1.
 */
#include "LevelCatalogue.h"

#include "ColorLevelPatterns.h"
#include "GameMode.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

// An Area mode level: its id, grid side and the number of cells lit in the target.
struct PlainLevel {
    int levelID;
    int gridSize;
    int litCount;
};

// A Challenge mode level; only the first challengeCount entries of challenges are read, so the
// count has to stay within 0..3.
struct ChallengeLevel {
    int levelID;
    int gridSize;
    int litCount;
    int challengeCount;
    int challenges[3];
};

// A Pattern mode level; pattern holds gridSize × gridSize digit characters, read by rows from the
// top, with '0' for an empty cell.
struct PatternLevel {
    int levelID;
    int gridSize;
    const char* pattern;
};

// Area levels grouped by area; within an area the grid side is fixed and the lit count rises by
// one per level, so 2001 to 2012 on a 5 grid go from 4 to 15 lit cells.
const PlainLevel kAreaLevels[] = {
    // area 1
    {1001, 3, 3},
    {1002, 3, 4},
    {1003, 3, 5},
    {1004, 4, 4},
    {1005, 4, 5},
    {1006, 4, 6},
    {1007, 4, 7},
    {1008, 4, 8},
    {1009, 4, 9},
    // area 2
    {2001, 5, 4},
    {2002, 5, 5},
    {2003, 5, 6},
    {2004, 5, 7},
    {2005, 5, 8},
    {2006, 5, 9},
    {2007, 5, 10},
    {2008, 5, 11},
    {2009, 5, 12},
    {2010, 5, 13},
    {2011, 5, 14},
    {2012, 5, 15},
    // area 3
    {3001, 6, 5},
    {3002, 6, 6},
    {3003, 6, 7},
    {3004, 6, 8},
    {3005, 6, 9},
    {3006, 6, 10},
    {3007, 6, 11},
    {3008, 6, 12},
    {3009, 6, 13},
    {3010, 6, 14},
    {3011, 6, 15},
    {3012, 6, 16},
    {3013, 6, 17},
    {3014, 6, 18},
    {3015, 6, 19},
    {3016, 6, 20},
    // area 4
    {4001, 7, 5},
    {4002, 7, 6},
    {4003, 7, 7},
    {4004, 7, 8},
    {4005, 7, 9},
    {4006, 7, 10},
    {4007, 7, 11},
    {4008, 7, 12},
    {4009, 7, 13},
    {4010, 7, 14},
    {4011, 7, 15},
    {4012, 7, 16},
    {4013, 7, 17},
    {4014, 7, 18},
    {4015, 7, 19},
    {4016, 7, 20},
    {4017, 7, 21},
    {4018, 7, 22},
    {4019, 7, 23},
    {4020, 7, 24},
    {4021, 7, 25},
    {4022, 7, 26},
    {4023, 7, 27},
    {4024, 7, 28},
    {4025, 7, 29},
    // area 5
    {5001, 8, 6},
    {5002, 8, 7},
    {5003, 8, 8},
    {5004, 8, 9},
    {5005, 8, 10},
    {5006, 8, 11},
    {5007, 8, 12},
    {5008, 8, 13},
    {5009, 8, 14},
    {5010, 8, 15},
    {5011, 8, 16},
    {5012, 8, 17},
    {5013, 8, 18},
    {5014, 8, 19},
    {5015, 8, 20},
    {5016, 8, 21},
    {5017, 8, 22},
    {5018, 8, 23},
    {5019, 8, 24},
    {5020, 8, 25},
    {5021, 8, 26},
    {5022, 8, 27},
    {5023, 8, 28},
    {5024, 8, 29},
    {5025, 8, 30},
    {5026, 8, 31},
    {5027, 8, 32},
    {5028, 8, 33},
    {5029, 8, 34},
    {5030, 8, 35},
};

// Challenge types in the order they are applied.
const ChallengeLevel kChallengeLevels[] = {
    // area 1: 3 x 3
    {1001, 3, 3, 1, {5}},
    {1002, 3, 3, 1, {6}},
    {1003, 3, 3, 1, {7}},
    {1004, 3, 3, 1, {8}},
    {1005, 3, 4, 1, {3}},
    {1006, 3, 4, 1, {9}},
    {1007, 3, 4, 1, {10}},
    {1008, 3, 5, 1, {7}},
    {1009, 3, 5, 1, {8}},
    // area 2: 4 x 4
    {2001, 4, 3, 1, {5}},
    {2002, 4, 3, 1, {3}},
    {2003, 4, 4, 1, {7}},
    {2004, 4, 4, 1, {8}},
    {2005, 4, 5, 1, {3}},
    {2006, 4, 5, 1, {9}},
    {2007, 4, 6, 1, {7}},
    {2008, 4, 6, 1, {3}},
    {2009, 4, 7, 1, {5}},
    {2010, 4, 7, 1, {10}},
    {2011, 4, 8, 1, {7}},
    {2012, 4, 8, 1, {8}},
    // area 3: 5 x 5
    {3001, 5, 4, 1, {5}},
    {3002, 5, 4, 1, {10}},
    {3003, 5, 5, 1, {3}},
    {3004, 5, 5, 1, {8}},
    {3005, 5, 6, 1, {7}},
    {3006, 5, 6, 1, {6}},
    {3007, 5, 7, 1, {9}},
    {3008, 5, 7, 1, {8}},
    {3009, 5, 8, 1, {3}},
    {3010, 5, 8, 1, {9}},
    {3011, 5, 9, 1, {6}},
    {3012, 5, 9, 1, {8}},
    // area 4: 3 x 3
    {4001, 3, 3, 2, {5, 8}},
    {4002, 3, 3, 2, {10, 7}},
    {4003, 3, 3, 2, {3, 6}},
    {4004, 3, 4, 2, {5, 9}},
    {4005, 3, 4, 2, {5, 9}},
    {4006, 3, 4, 2, {6, 9}},
    {4007, 3, 5, 2, {5, 6}},
    {4008, 3, 5, 2, {10, 7}},
    {4009, 3, 5, 2, {9, 8}},
    // area 5: 4 x 4
    {5001, 4, 3, 2, {5, 9}},
    {5002, 4, 3, 2, {7, 3}},
    {5003, 4, 4, 2, {9, 6}},
    {5004, 4, 4, 2, {5, 9}},
    {5005, 4, 5, 2, {5, 3}},
    {5006, 4, 5, 2, {10, 5}},
    {5007, 4, 6, 2, {5, 3}},
    {5008, 4, 6, 2, {3, 7}},
    {5009, 4, 7, 2, {8, 8}},
    {5010, 4, 7, 2, {9, 8}},
    {5011, 4, 8, 2, {6, 8}},
    {5012, 4, 8, 2, {3, 8}},
    // area 6: 5 x 5
    {6001, 5, 4, 2, {5, 9}},
    {6002, 5, 4, 2, {3, 9}},
    {6003, 5, 5, 2, {9, 6}},
    {6004, 5, 5, 2, {5, 9}},
    {6005, 5, 6, 2, {5, 8}},
    {6006, 5, 6, 2, {10, 3}},
    {6007, 5, 7, 2, {9, 3}},
    {6008, 5, 7, 2, {8, 6}},
    {6009, 5, 8, 2, {8, 9}},
    {6010, 5, 8, 2, {8, 8}},
    {6011, 5, 9, 2, {9, 3}},
    {6012, 5, 9, 2, {3, 8}},
    // area 7: 3 x 3
    {7001, 3, 3, 3, {9, 8, 9}},
    {7002, 3, 3, 3, {10, 7, 10}},
    {7003, 3, 3, 3, {3, 9, 9}},
    {7004, 3, 4, 3, {5, 9, 7}},
    {7005, 3, 4, 3, {5, 9, 9}},
    {7006, 3, 4, 3, {6, 9, 7}},
    {7007, 3, 5, 3, {9, 3, 9}},
    {7008, 3, 5, 3, {10, 7, 7}},
    {7009, 3, 5, 3, {3, 8, 8}},
    // area 8: 4 x 4
    {8001, 4, 3, 3, {5, 3, 9}},
    {8002, 4, 3, 3, {7, 3, 10}},
    {8003, 4, 4, 3, {3, 6, 7}},
    {8004, 4, 4, 3, {5, 9, 9}},
    {8005, 4, 5, 3, {5, 3, 7}},
    {8006, 4, 5, 3, {10, 3, 9}},
    {8007, 4, 6, 3, {5, 3, 8}},
    {8008, 4, 6, 3, {3, 7, 3}},
    {8009, 4, 7, 3, {8, 8, 9}},
    {8010, 4, 7, 3, {9, 8, 10}},
    {8011, 4, 8, 3, {6, 8, 7}},
    {8012, 4, 8, 3, {3, 8, 8}},
    // area 9: 5 x 5
    {9001, 5, 4, 3, {5, 9, 10}},
    {9002, 5, 4, 3, {3, 3, 9}},
    {9003, 5, 5, 3, {9, 6, 3}},
    {9004, 5, 5, 3, {5, 9, 10}},
    {9005, 5, 6, 3, {5, 8, 9}},
    {9006, 5, 6, 3, {10, 3, 7}},
    {9007, 5, 7, 3, {9, 3, 8}},
    {9008, 5, 7, 3, {8, 7, 9}},
    {9009, 5, 8, 3, {8, 9, 10}},
    {9010, 5, 8, 3, {8, 8, 3}},
    {9011, 5, 9, 3, {9, 3, 8}},
    {9012, 5, 9, 3, {3, 8, 10}},
    // area 10: 6 x 6
    {10001, 6, 5, 1, {5}},
    {10002, 6, 5, 1, {6}},
    {10003, 6, 6, 1, {7}},
    {10004, 6, 6, 1, {8}},
    {10005, 6, 7, 1, {6}},
    {10006, 6, 7, 1, {9}},
    {10007, 6, 8, 1, {10}},
    {10008, 6, 8, 1, {7}},
    {10009, 6, 9, 1, {5}},
    {10010, 6, 9, 1, {6}},
    {10011, 6, 10, 1, {8}},
    {10012, 6, 10, 1, {7}},
    // area 11: 6 x 6
    {11001, 6, 5, 2, {7, 9}},
    {11002, 6, 5, 2, {7, 5}},
    {11003, 6, 6, 2, {9, 7}},
    {11004, 6, 6, 2, {5, 9}},
    {11005, 6, 7, 2, {5, 5}},
    {11006, 6, 7, 2, {10, 8}},
    {11007, 6, 8, 2, {5, 7}},
    {11008, 6, 8, 2, {10, 7}},
    {11009, 6, 9, 2, {8, 8}},
    {11010, 6, 9, 2, {9, 8}},
    {11011, 6, 10, 2, {6, 7}},
    {11012, 6, 10, 2, {5, 8}},
    // area 12: 6 x 6
    {12001, 6, 5, 3, {6, 7, 10}},
    {12002, 6, 5, 3, {7, 6, 9}},
    {12003, 6, 6, 3, {9, 8, 7}},
    {12004, 6, 6, 3, {5, 9, 10}},
    {12005, 6, 7, 3, {5, 8, 9}},
    {12006, 6, 7, 3, {10, 8, 7}},
    {12007, 6, 8, 3, {9, 8, 8}},
    {12008, 6, 8, 3, {8, 7, 9}},
    {12009, 6, 9, 3, {7, 9, 10}},
    {12010, 6, 9, 3, {8, 8, 7}},
    {12011, 6, 10, 3, {9, 8, 8}},
    {12012, 6, 10, 3, {3, 8, 10}},
};

// Each string's length equals the square of its grid size; lookupPattern passes the stored
// gridSize on without checking it against the string.
const PatternLevel kPatternLevels[] = {
    {1001, 3, "101010101"},
    {1002, 4, "2002022002202002"},
    {1003, 4, "0330300330030330"},
    {1004, 5, "4000400400040400040040004"},
    {1005, 5, "0050005050505050505000500"},
    {1006, 5, "6060606060006000606060606"},
    {1007, 5, "7707770007007007000777077"},
    {1008, 5, "0808088888080808888808080"},
    {1009, 5, "0010001010101010101000100"},
    {2001, 6, "020020200002002200002200200002020020"},
    {2002, 6, "030303000303030303030003030303030300"},
    {2003, 6, "404404000000404404404404000000404404"},
    {2004, 6, "555555000505000555005005050005500005"},
    {2005, 6, "666666600060600000000006060006666666"},
    {2006, 6, "070707070707070707707070070707070707"},
    {2007, 6, "800088088088080800008080880880880008"},
    {2008, 6, "111111001100000000001100011110111111"},
    {2009, 6, "200002222222020020022220020020220022"},
    {2010, 6, "300333030300003333333300003030333003"},
    {2011, 6, "440044404404040440044040404404440044"},
    {2012, 6, "550555555055050505505050550555555055"},
    {3001, 7, "6000006000600000000000606060000000000060006000006"},
    {3002, 7, "0707070007070000070000000000000700000707000707070"},
    {3003, 7, "0000000000808000888000880880008880008080000000000"},
    {3004, 7, "0000111000000100111010000100111010000100000010000"},
    {3005, 7, "0200020202020202000200000000020002020202020200020"},
    {3006, 7, "3000030030030000330000033003030033030003300003003"},
    {3007, 7, "4000440040004400404040004000404040044000400440004"},
    {3008, 7, "5050505000000050555050050500505550500000005050505"},
    {3009, 7, "6000000006000060006006060006666060060666066060666"},
    {3010, 7, "0000007000000777777777070707777777770000007000000"},
    {3011, 7, "8080808888088808000800000000080008088808888080808"},
    {3012, 7, "1110111101000110101110000000111010110001011110111"},
    {3013, 7, "2002002220002202020202220222020202022000222002002"},
    {3014, 7, "3033033300300330333030030300303330330030033303303"},
    {3015, 7, "4004004444444440040044044404404040444404444040404"},
    {3016, 7, "5505055550505550505055555555505050555050555505055"},
};

// Levels per area, indexed by area − 1; each array matches its table, e.g. Area mode's 9 + 12 + 16
// + 25 + 30 = 92 rows of kAreaLevels.
const int kAreaLevelCounts[] = {9, 12, 16, 25, 30};
const int kChallengeLevelCounts[] = {9, 12, 12, 9, 12, 12, 9, 12, 12, 12, 12, 12};
// Shared by the four colour modes, so each of them reports the same four areas.
const int kColorLevelCounts[] = {9, 12, 16, 25};
const int kPatternLevelCounts[] = {9, 12, 16};

// A borrowed view of one count array and its length; counts is null and areas is 0 for an unknown
// mode.
struct AreaCounts {
    const int* counts;
    int areas;
};

// Takes the length from the array type, so adding an area to a count array updates areaCount
// without further edits.
template <std::size_t N>
constexpr AreaCounts counts(const int (&values)[N]) {
    return {values, static_cast<int>(N)};
}

AreaCounts areaCountsForMode(int mode) {
    switch (mode) {
        case kGameModeArea: return counts(kAreaLevelCounts);
        case kGameModeChallenge: return counts(kChallengeLevelCounts);
        case kGameModeTwoColors:
        case kGameModeThreeColors:
        case kGameModeFourColors:
        case kGameModeFiveColors: return counts(kColorLevelCounts);
        case kGameModePattern: return counts(kPatternLevelCounts);
        // Any other mode gets no areas, which areaCount and levelCount turn into 0.
        default: return {nullptr, 0};
    }
}

// Linear search by levelID that returns a pointer into the static table, valid for the program's
// life; null when absent, and the first match wins if an id repeats.
template <typename Level, std::size_t N>
const Level* find(const Level (&levels)[N], int levelID) {
    for (const Level& level : levels) {
        if (level.levelID == levelID) return &level;
    }
    return nullptr;
}

// Returns the largest n whose square does not exceed the string length, and at least 1: 25
// characters give 5, 10 give 3 and an empty string gives 1.
int gridSizeOfPattern(const char* pattern) {
    const std::size_t cells = std::char_traits<char>::length(pattern);
    int n = 1;
    while (static_cast<std::size_t>(n + 1) * (n + 1) <= cells) ++n;
    return n;
}

// Fills only gridSize and litCount; the other fields keep what lookup set or their defaults.
bool lookupPlain(int levelID, LevelEntry& entry) {
    const PlainLevel* level = find(kAreaLevels, levelID);
    if (!level) return false;
    entry.gridSize = level->gridSize;
    entry.litCount = level->litCount;
    return true;
}

// Copies just challengeCount types, so the rest of entry.challenges stays 0.
bool lookupChallenge(int levelID, LevelEntry& entry) {
    const ChallengeLevel* level = find(kChallengeLevels, levelID);
    if (!level) return false;
    entry.gridSize = level->gridSize;
    entry.litCount = level->litCount;
    entry.challengeCount = level->challengeCount;
    for (int i = 0; i < level->challengeCount; ++i) entry.challenges[i] = level->challenges[i];
    return true;
}

// Colour patterns come without a grid size, so one is derived from the pattern's length.
bool lookupColor(int mode, int levelID, LevelEntry& entry) {
    const char* pattern = colorLevelPattern(mode, levelID);
    if (!pattern) return false;
    entry.gridSize = gridSizeOfPattern(pattern);
    entry.pattern = pattern;
    return true;
}

bool lookupPattern(int levelID, LevelEntry& entry) {
    const PatternLevel* level = find(kPatternLevels, levelID);
    if (!level) return false;
    entry.gridSize = level->gridSize;
    entry.pattern = level->pattern;
    return true;
}

}  // namespace

// Works on a local entry so that a failed lookup leaves the caller's entry untouched; mode and
// levelID are set before dispatch because each helper fills only its own fields.
bool LevelCatalogue::lookup(int mode, int levelID, LevelEntry& entry) {
    LevelEntry found;
    found.mode = mode;
    found.levelID = levelID;
    bool known = false;
    switch (mode) {
        case kGameModeArea: known = lookupPlain(levelID, found); break;
        case kGameModeChallenge: known = lookupChallenge(levelID, found); break;
        case kGameModeTwoColors:
        case kGameModeThreeColors:
        case kGameModeFourColors:
        case kGameModeFiveColors: known = lookupColor(mode, levelID, found); break;
        case kGameModePattern: known = lookupPattern(levelID, found); break;
        default: break;
    }
    if (!known) return false;
    // The first level of a mode is a gentle start; Pattern mode derives even that one.
    found.time = (levelID == 1001 && mode != kGameModePattern) ? 30.0f : -1.0f;
    entry = std::move(found);
    return true;
}

// Zero for a mode outside 1..7.
int LevelCatalogue::areaCount(int mode) { return areaCountsForMode(mode).areas; }

// Takes a 1-based area; the range check comes first, so an unknown mode's null array is never
// read.
int LevelCatalogue::levelCount(int mode, int area) {
    const AreaCounts counts = areaCountsForMode(mode);
    if (area < 1 || area > counts.areas) return 0;
    return counts.counts[area - 1];
}
