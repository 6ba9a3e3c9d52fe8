#pragma once

#include <string>

// One level as the game ships it. Which fields matter depends on the mode:
// litCount for 1 and 2, challenges for 2, pattern for 3 to 7.
struct LevelEntry {
    int mode = 0;
    int levelID = 0;
    int gridSize = 0;
    float time = -1.0f;  // -1 asks the definition to derive the allowance
    int litCount = 0;
    int challengeCount = 0;
    int challenges[3] = {0, 0, 0};
    std::string pattern;
};

// Every level of every game mode, compiled in.
class LevelCatalogue {
public:
    // False when the mode does not hold that level id.
    static bool lookup(int mode, int levelID, LevelEntry& entry);

    static int areaCount(int mode);
    // Levels in an area (from 1); 0 outside the mode.
    static int levelCount(int mode, int area);
};
