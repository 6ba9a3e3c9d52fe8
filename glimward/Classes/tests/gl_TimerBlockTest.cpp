// The timer ring from the bundle's pictures: its colour by whole percentage, grey when run out,
// and a zero-length countdown finishing on the next action update.
#include <gtest/gtest.h>

#include "BlockTimer.h"
#include "actions/CCActionManager.h"
#include "nodes/CCProgressTimer.h"
#include "DirectorGL.h"
#include "MVTimerObject.h"

namespace glimward::test {
namespace {

// Counts the countdown's end call.
class Finish : public NSObject {
public:
    void finished() { ++calls; }
    int calls = 0;
};

class TimerBlockTest : public DirectorGLTest {
protected:
    void SetUp() override { ASSERT_TRUE(startDirector(160, 240, 1)); }
    Finish finish_;
};

TEST_F(TimerBlockTest, TheRingColourFollowsWholePercentagesAndTurnsGreyAtZero) {
    MVTimerObject* ring = MVTimerObject::createTimerObject();
    ASSERT_NE(ring, nullptr);
    struct Case { float percentage; ccColor3B colour; float shown; };
    for (const Case& c : {Case{50, ccc3(127, 127, 0), 50}, {100, ccc3(0, 255, 0), 100}, {0, ccc3(100, 100, 100), 100}}) {
        ring->setPercentage(c.percentage);
        const ccColor3B colour = ring->progressTimer()->sprite()->color();
        EXPECT_EQ(colour.r, c.colour.r) << c.percentage;
        EXPECT_EQ(colour.g, c.colour.g) << c.percentage;
        EXPECT_EQ(colour.b, c.colour.b) << c.percentage;
        EXPECT_EQ(ring->percentage(), c.shown) << c.percentage;
    }
}

TEST_F(TimerBlockTest, AZeroCountdownFinishesOnTheNextUpdateAndARestartBeginsAt100) {
    MVTimerObject* ring = MVTimerObject::createTimerObject();
    ASSERT_NE(ring, nullptr);
    ring->startTimerWithDuration(0, &finish_, &Finish::finished);
    EXPECT_EQ(ring->percentage(), 100);
    tick(1.0f / 60);
    tick(1.0f / 60);
    EXPECT_EQ(finish_.calls, 1);
    ring->startTimerWithDuration(10, &finish_, &Finish::finished);
    EXPECT_EQ(ring->percentage(), 100) << "a restart counts from 100";
    tick(1.0f / 60);
    tick(5.0f);
    EXPECT_NEAR(ring->percentage(), 50, 1.0f);
    EXPECT_EQ(finish_.calls, 1);
    CCActionManager::sharedManager()->removeAllActionsFromTarget(ring);
}

}  // namespace
}  // namespace glimward::test
