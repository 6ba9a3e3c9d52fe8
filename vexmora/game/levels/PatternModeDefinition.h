#pragma once

#include "LevelDefinition.h"

#include <string>

// A level of Pattern mode: a fixed target pattern in one colour.
class PatternModeDefinition : public LevelDefinition {
public:
    static PatternModeDefinition* create(int levelID, int gridSize, const std::string& pattern, float time, int mode);
    bool init(int levelID, int gridSize, const std::string& pattern, float time, int mode);

    // The first colour of the pattern; 1 when it has none.
    virtual int getPatternColor() const;
    virtual std::string getPattern() const;

protected:
    PatternModeDefinition() = default;

private:
    int m_patternColor = 1;
    std::string m_pattern;
};
