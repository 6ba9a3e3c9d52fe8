#pragma once
// The game modes by the numbers levels, saves and scenes pass around. A level's type is its mode.
enum GameMode {
    kGameModeArea = 1,
    kGameModeChallenge = 2,
    kGameModeTwoColors = 3,
    kGameModeThreeColors = 4,
    kGameModeFourColors = 5,
    kGameModeFiveColors = 6,  // no levels yet: shown as "Coming Soon!"
    kGameModePattern = 7,
};
