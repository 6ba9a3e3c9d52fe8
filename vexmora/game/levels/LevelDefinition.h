#pragma once

#include "CCObject.h"
#include "CCProtocols.h"

#include <string>

// The immutable description of one level: kind, id, grid, lit count and time allowance.
// Level ids are area x 1000 + index (both from 1) and mean something only with their game mode:
// 1 Area, 2 Challenge, 3 to 6 two- to five-colour, 7 Pattern.
class LevelDefinition : public engine::CCObject {
public:
    // A time of -1 asks for an allowance derived from the level.
    static constexpr float kDerivedTime = -1.0f;

    // Never null: a pair the catalogue does not hold gets its mode's default level.
    static LevelDefinition* definitionForLevel(int levelID, int mode);
    static LevelDefinition* create(int levelID, int gridSize, int litCount, float time);

    static engine::ccColor3B colorForLevel(int levelID);
    static std::string nameForLevel(int levelID, int mode);
    static int areaIndexForLevel(int levelID);

    virtual int getLevelType() const;
    virtual int getLevelID() const;
    virtual int getGridSize() const;
    virtual int getLitCount() const;
    virtual float getTime() const;
    virtual bool isColorMode() const;

protected:
    LevelDefinition() = default;

    static bool asksForDerivedTime(float time) { return time == kDerivedTime; }
    // Seconds per lit cell grow with the grid, but never below three.
    static int secondsPerCell(int gridSize) { return gridSize - 1 > 3 ? gridSize - 1 : 3; }
    // Characters of a pattern other than "0".
    static int litCellsOf(const std::string& pattern);
    // Distinct colour digits ("1" to "9") of a pattern.
    static int coloursOf(const std::string& pattern);

    int m_levelType = 1;
    int m_levelID = 0;
    int m_gridSize = 0;
    int m_litCount = 0;
    float m_time = 0.0f;
    bool m_colorMode = false;
};
