/*
 * Builds autoreleased Pattern mode levels, recording the pattern, its first colour and, when
 * asked, a time allowance derived from the lit cells.
 */
#include "PatternModeDefinition.h"

PatternModeDefinition* PatternModeDefinition::create(int levelID, int gridSize, const std::string& pattern, float time,
                                                     int mode) {
    auto* definition = new PatternModeDefinition();
    definition->init(levelID, gridSize, pattern, time, mode);
    definition->autorelease();
    return definition;
}

bool PatternModeDefinition::init(int levelID, int gridSize, const std::string& pattern, float time, int mode) {
    m_levelType = mode;
    m_levelID = levelID;
    m_gridSize = gridSize;
    m_pattern = pattern;
    m_colorMode = false;
    m_litCount = 0;
    m_patternColor = 1;
    // Scans left to right and stops at the first digit from 1 to 9; a pattern of only '0's keeps
    // colour 1.
    for (char c : pattern) {
        if (c >= '1' && c <= '9') {
            m_patternColor = c - '0';
            break;
        }
    }
    // Unlike the colour modes there is no colour factor: "101010101" on a 3 grid gives 5 × 0.5 × 3
    // = 7.5 seconds.
    m_time = asksForDerivedTime(time) ? litCellsOf(pattern) * 0.5f * secondsPerCell(gridSize) : time;
    return true;
}

int PatternModeDefinition::getPatternColor() const { return m_patternColor; }

std::string PatternModeDefinition::getPattern() const { return m_pattern; }
