/*
 * Turns a mode and level id into a definition of the matching class, falling back to a per-mode
 * default, and provides the display helpers (area colour, name, area index) plus the pattern
 * counts that subclasses use for time allowances.
 */
#include "LevelDefinition.h"

#include "CCArray.h"
#include "CCString.h"
#include "ChallengeDefinition.h"
#include "ChallengeObject.h"
#include "ColorModeDefinition.h"
#include "GameMode.h"
#include "LevelCatalogue.h"
#include "PatternModeDefinition.h"

#include <cstdio>

namespace {

// '0' is an empty cell, so only '1' to '9' count as colours.
bool isColorDigit(char c) { return c >= '1' && c <= '9'; }

// The challenge definition takes its types as an array of decimal strings, one per challenge, in
// the order they are applied.
engine::CCArray* challengeListOf(const LevelEntry& entry) {
    engine::CCArray* list = engine::CCArray::create();
    for (int i = 0; i < entry.challengeCount; ++i)
        list->addObject(engine::CCString::createWithFormat("%i", entry.challenges[i]));
    return list;
}

// Every default uses a 3 grid with a derived time; Challenge gets a single horizontal flip and the
// colour modes an all-empty target.
LevelDefinition* defaultForMode(int levelID, int mode) {
    const float derived = LevelDefinition::kDerivedTime;
    switch (mode) {
        case kGameModeArea: return LevelDefinition::create(levelID, 3, 3, derived);
        case kGameModeChallenge: {
            engine::CCArray* list = engine::CCArray::create();
            list->addObject(engine::CCString::createWithFormat("%i", static_cast<int>(kChallengeFlipHorizontal)));
            return ChallengeDefinition::create(levelID, 3, 3, derived, list);
        }
        case kGameModeTwoColors:
        case kGameModeThreeColors:
        case kGameModeFourColors:
        case kGameModeFiveColors: return ColorModeDefinition::create(levelID, 3, "000000000", derived, mode);
        default:
            // Pattern mode and unknown modes fall back to the very first plain level, id included.
            return LevelDefinition::create(1001, 3, 3, derived);
    }
}

}  // namespace

// The catalogue's time is 30 for id 1001 outside Pattern mode and -1 otherwise, so most allowances
// are derived by the definition classes.
LevelDefinition* LevelDefinition::definitionForLevel(int levelID, int mode) {
    LevelEntry entry;
    if (!LevelCatalogue::lookup(mode, levelID, entry)) return defaultForMode(levelID, mode);
    switch (mode) {
        case kGameModeArea: return create(levelID, entry.gridSize, entry.litCount, entry.time);
        case kGameModeChallenge:
            return ChallengeDefinition::create(levelID, entry.gridSize, entry.litCount, entry.time,
                                               challengeListOf(entry));
        case kGameModePattern:
            return PatternModeDefinition::create(levelID, entry.gridSize, entry.pattern, entry.time, kGameModePattern);
        default: return ColorModeDefinition::create(levelID, entry.gridSize, entry.pattern, entry.time, mode);
    }
}

LevelDefinition* LevelDefinition::create(int levelID, int gridSize, int litCount, float time) {
    auto* definition = new LevelDefinition();
    definition->m_levelType = kGameModeArea;
    definition->m_levelID = levelID;
    definition->m_gridSize = gridSize;
    definition->m_litCount = litCount;
    // A derived allowance is lit cells × seconds per cell: 4 lit on a 5 grid gives 4 × 4 = 16
    // seconds, and 3 lit on a 3 grid gives 9.
    definition->m_time = asksForDerivedTime(time) ? static_cast<float>(litCount * secondsPerCell(gridSize)) : time;
    definition->autorelease();
    return definition;
}

engine::ccColor3B LevelDefinition::colorForLevel(int levelID) {
    static const engine::ccColor3B kAreaColors[] = {
        {30, 200, 240}, {11, 255, 11}, {255, 125, 212}, {253, 240, 50},  {255, 140, 50},  {123, 255, 0},
        {0, 120, 255},  {255, 50, 50}, {255, 0, 255},   {125, 125, 255}, {255, 125, 125}, {125, 255, 125},
    };
    const int area = levelID / 1000;
    // Ids below 1000 and areas above 12 get white; ids from 1000 to 1999 map to the first colour.
    if (levelID < 1000 || area > 12) return engine::ccColor3B{255, 255, 255};
    return kAreaColors[area - 1];
}

std::string LevelDefinition::nameForLevel(int levelID, int mode) {
    static const char* const kFormats[] = {
        "Area %i", "Challenge %i", "2 Color %i", "3 Color %i", "4 Color %i", nullptr, "Pattern %i",
    };
    // Mode 6 has no format, so five-colour levels are named "Unknown", like modes outside 1..7.
    if (mode < kGameModeArea || mode > kGameModePattern || !kFormats[mode - 1]) return "Unknown";
    char name[32];
    // The number shown is the area: level 2005 in mode 2 becomes "Challenge 2".
    std::snprintf(name, sizeof name, kFormats[mode - 1], levelID / 1000);
    return name;
}

int LevelDefinition::areaIndexForLevel(int levelID) {
    // 3004 gives 2; ids below 1000 clamp to 0.
    const int index = levelID / 1000 - 1;
    return index < 0 ? 0 : index;
}

int LevelDefinition::litCellsOf(const std::string& pattern) {
    int cells = 0;
    for (char c : pattern) {
        if (c != '0') ++cells;
    }
    return cells;
}

int LevelDefinition::coloursOf(const std::string& pattern) {
    // Indexed by digit value, so a colour that repeats counts once: "1201" has 2 colours.
    bool seen[10] = {};
    int colours = 0;
    for (char c : pattern) {
        if (isColorDigit(c) && !seen[c - '0']) {
            seen[c - '0'] = true;
            ++colours;
        }
    }
    return colours;
}

int LevelDefinition::getLevelType() const { return m_levelType; }
int LevelDefinition::getLevelID() const { return m_levelID; }
int LevelDefinition::getGridSize() const { return m_gridSize; }
int LevelDefinition::getLitCount() const { return m_litCount; }
float LevelDefinition::getTime() const { return m_time; }
bool LevelDefinition::isColorMode() const { return m_colorMode; }
