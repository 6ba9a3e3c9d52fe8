/*
 * Builds autoreleased colour-mode levels that keep their target pattern and derive the time
 * allowance from that pattern when asked.
 */
#include "ColorModeDefinition.h"

ColorModeDefinition* ColorModeDefinition::create(int levelID, int gridSize, const std::string& pattern, float time,
                                                 int mode) {
    auto* definition = new ColorModeDefinition();
    definition->init(levelID, gridSize, pattern, time, mode);
    definition->autorelease();
    return definition;
}

bool ColorModeDefinition::init(int levelID, int gridSize, const std::string& pattern, float time, int mode) {
    m_levelType = mode;
    m_levelID = levelID;
    m_gridSize = gridSize;
    m_pattern = pattern;
    m_colorMode = true;
    m_litCount = 0;
    // The derived allowance is colours × lit cells × half the seconds per cell: "101010101" on a 3
    // grid gives 1 × 5 × 0.5 × 3 = 7.5 seconds.
    if (asksForDerivedTime(time))
        time = static_cast<float>(coloursOf(pattern)) * (litCellsOf(pattern) * 0.5f * secondsPerCell(gridSize));
    m_time = time;
    return true;
}

std::string ColorModeDefinition::getPattern() const { return m_pattern; }
