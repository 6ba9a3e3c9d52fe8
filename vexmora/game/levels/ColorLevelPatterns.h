#pragma once

// Target patterns of the colour modes: 3 (two colours), 4 (three), 5 (four) and 6 (five, all empty).
// Null when the mode has no such level.
const char* colorLevelPattern(int mode, int levelID);
