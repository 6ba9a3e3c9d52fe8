#pragma once
// The rules of a round's time, with no nodes: the 3-2-1-Go countdown, the clock that spends the
// level's allowance, what a wrong check costs, and the moment time is up. The HUD drives it each
// frame and draws what it says.

// The countdown before a round: shows 3, 2, 1, then Go (0); after Go the round starts.
class RoundCountdown {
public:
    void start() { next = 3; }
    // The sign to show now (3, 2, 1 or 0 for Go), or -1 once the round should start.
    int step() { return next < 0 ? -1 : next--; }

private:
    int next = -1;
};

class RoundClock {
public:
    // A new round with `levelTime` seconds to spend and nothing spent.
    void reset(float levelTime);

    // Frames and penalties both spend the allowance.
    void tick(float dt) { elapsed += dt; }
    void addPenalty(float seconds) { elapsed += seconds; }

    float getElapsed() const { return elapsed; }
    float getLevelTime() const { return levelTime; }
    // The share of the allowance left: at most 1, below 0 once overspent; an allowance of nothing has none.
    float remainingFraction() const;
    bool isTimeUp() const { return levelTime < elapsed; }

    // A wrong check costs a third of the allowance in a challenge level (type 2), a quarter elsewhere.
    static float wrongCheckPenalty(int levelType, float levelTime);
    // How long the mistakes stay marked after a wrong check, as a share of the usual time.
    static float mistakeMarkScale(int levelType, bool colorMode);

private:
    float levelTime = 0.0f;
    float elapsed = 0.0f;
};
