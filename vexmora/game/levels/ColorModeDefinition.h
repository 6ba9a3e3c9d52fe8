#pragma once

#include "LevelDefinition.h"

#include <string>

// A level of one of the colour modes: a fixed target pattern in several colours.
class ColorModeDefinition : public LevelDefinition {
public:
    static ColorModeDefinition* create(int levelID, int gridSize, const std::string& pattern, float time, int mode);
    bool init(int levelID, int gridSize, const std::string& pattern, float time, int mode);

    virtual std::string getPattern() const;

protected:
    ColorModeDefinition() = default;

private:
    std::string m_pattern;
};
