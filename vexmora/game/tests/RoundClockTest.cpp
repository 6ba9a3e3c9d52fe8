/*
 * Checks the round's start countdown and its clock. RoundCountdown gives 3, 2, 1, 0 after start()
 * and -1 otherwise. RoundClock adds frame time and penalties to the elapsed time and compares it
 * with the allowance; a static rule picks penalty and mark scale by level type.
 */
#include "RoundClock.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RoundCountdown, ShowsThreeTwoOneGoThenStartsTheRound) {
    RoundCountdown countdown;
    EXPECT_EQ(countdown.step(), -1) << "not started: the round starts at once";
    countdown.start();
    std::vector<int> shown;
    for (int sign = countdown.step(); sign >= 0; sign = countdown.step()) shown.push_back(sign);
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(countdown.step(), -1);
}

// With a 20-second allowance, 5 seconds leaves 0.75. A level-type-1 penalty of a quarter adds 5,
// giving 10 elapsed and 0.5 remaining. Time is up only once elapsed passes 20, and the fraction
// then goes negative.
TEST(RoundClock, FramesAndPenaltiesSpendTheAllowanceUntilTimeIsUp) {
    RoundClock clock;
    clock.reset(20.0f);
    EXPECT_FLOAT_EQ(clock.remainingFraction(), 1.0f);
    clock.tick(5.0f);
    EXPECT_FLOAT_EQ(clock.remainingFraction(), 0.75f);
    // A wrong check costs time: a quarter of the allowance here.
    clock.addPenalty(RoundClock::wrongCheckPenalty(1, clock.getLevelTime()));
    EXPECT_FLOAT_EQ(clock.getElapsed(), 10.0f);
    EXPECT_FLOAT_EQ(clock.remainingFraction(), 0.5f);
    clock.tick(10.0f);
    EXPECT_FALSE(clock.isTimeUp()) << "the last instant of the allowance is still play";
    clock.tick(0.01f);
    EXPECT_TRUE(clock.isTimeUp());
    EXPECT_LT(clock.remainingFraction(), 0.0f);
    clock.reset(8.0f);
    EXPECT_FLOAT_EQ(clock.getElapsed(), 0.0f);
    EXPECT_FALSE(clock.isTimeUp());
}

// A zero allowance reports a fraction of 0 rather than dividing by zero, and ends only at the
// first tick.
TEST(RoundClock, AnAllowanceOfNothingShowsNoTimeAndEndsAtTheFirstTick) {
    RoundClock clock;
    clock.reset(0.0f);
    EXPECT_FLOAT_EQ(clock.remainingFraction(), 0.0f);
    EXPECT_FALSE(clock.isTimeUp());
    clock.tick(1.0f / 60);
    EXPECT_TRUE(clock.isTimeUp());
}

TEST(RoundClock, WrongChecksCostAndMarkByMode) {
    struct Case {
        int levelType;
        bool colorMode;
        float penalty;
        float marks;
    };
    // With 24 seconds, level type 2 costs a third (8) and the others a quarter (6). Marks scale
    // 0.6 for type 2, 1.4 in colour mode, and 1 otherwise.
    for (const Case& c : {Case{1, false, 6.0f, 1.0f},
                          {2, false, 8.0f, 0.6f},
                          {3, true, 6.0f, 1.4f},
                          {5, true, 6.0f, 1.4f},
                          {7, false, 6.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(RoundClock::wrongCheckPenalty(c.levelType, 24.0f), c.penalty) << c.levelType;
        EXPECT_FLOAT_EQ(RoundClock::mistakeMarkScale(c.levelType, c.colorMode), c.marks) << c.levelType;
    }
}
