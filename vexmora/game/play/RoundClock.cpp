/*
 * Stores the allowance and the time spent, and derives from them the bar's share and the per-mode
 * costs of a wrong check.
 */
#include "RoundClock.h"

#include "GameMode.h"

#include <algorithm>

void RoundClock::reset(float time) {
    levelTime = time;
    elapsed = 0.0f;
}

// E.g. 20 s with 5 spent gives 0.75; with 25 spent, -0.25.
float RoundClock::remainingFraction() const {
    if (levelTime <= 0) return 0.0f;
    return std::min((levelTime - elapsed) / levelTime, 1.0f);
}

float RoundClock::wrongCheckPenalty(int levelType, float levelTime) {
    return levelType == kGameModeChallenge ? levelTime / 3 : levelTime / 4;
}

float RoundClock::mistakeMarkScale(int levelType, bool colorMode) {
    if (levelType == kGameModeChallenge) return 0.6f;
    return colorMode ? 1.4f : 1.0f;
}
