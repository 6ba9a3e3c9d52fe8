// The timer ring from the bundle's pictures: its colour by whole percentage, grey when run out,
// and a zero-length countdown finishing on the next action update.
#include <gtest/gtest.h>

#include "BlockTimer.h"
#include "actions/CCActionManager.h"
#include "nodes/CCProgressTimer.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "MVTimerObject.h"
#include "PlayLayer.h"

namespace glimward::test {
namespace {

// Counts the countdown's end call.
class Finish : public NSObject {
public:
    // The countdown calls this when it ends; the count shows how many times it did.
    void finished() { ++calls; }
    int calls = 0;
};

class TimerBlockTest : public DirectorGLTest {
protected:
    // Every test needs a running director, because the ring's countdown runs as actions ticked
    // through it.
    void SetUp() override { ASSERT_TRUE(startDirector(160, 240, 1)); }
    Finish finish_;
};

TEST_F(TimerBlockTest, TheRingColourFollowsWholePercentagesAndTurnsGreyAtZero) {
    MVTimerObject* ring = MVTimerObject::createTimerObject();
    ASSERT_NE(ring, nullptr);
    struct Case { float percentage; ccColor3B colour; float shown; };
    // At 50 % the colour lies halfway between the bottom and green (0, 255, 0) at 100 %, giving
    // (127, 127, 0); at 0 the ring turns grey (100, 100, 100) and shows as full.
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
    // Even with no duration the ring starts at 100, and two ticks of 1/60 s bring exactly one end
    // call.
    ring->startTimerWithDuration(0, &finish_, &Finish::finished);
    EXPECT_EQ(ring->percentage(), 100);
    tick(1.0f / 60);
    tick(1.0f / 60);
    EXPECT_EQ(finish_.calls, 1);
    ring->startTimerWithDuration(10, &finish_, &Finish::finished);
    EXPECT_EQ(ring->percentage(), 100) << "a restart counts from 100";
    tick(1.0f / 60);
    // Five seconds into a 10-second countdown the ring is near 50, and the earlier end call is not
    // repeated.
    tick(5.0f);
    EXPECT_NEAR(ring->percentage(), 50, 1.0f);
    EXPECT_EQ(finish_.calls, 1);
    // The ring's actions are removed so that the countdown does not outlive the test.
    CCActionManager::sharedManager()->removeAllActionsFromTarget(ring);
}

// A level's timer keeps its state through the level's resets: one that ran out stays so after a death.
TEST_F(TimerBlockTest, ALevelsTimerTakesNoPartInTheLevelReset) {
    auto* layer = new PlayLayer();
    layer->init();
    layer->initVarsWithScreenSize(CGSizeMake(480, 320));
    GameManager::sharedState()->setPlayLayer(layer);
    layer->createLevelLayers();
    platform::PlistValue level = platform::PlistValue::dict();
    // This is a minimal level dictionary; readPlist must accept it before a block is created.
    level.set("levelSize", platform::PlistValue::string("{2000, 800}"));
    ASSERT_TRUE(layer->readPlist(level));
    platform::PlistValue element = platform::PlistValue::dict();
    element.set("type", platform::PlistValue::string("BlockTimer"));
    element.set("position", platform::PlistValue::string("{300, 200}"));
    // Values are given as strings, as they appear in a level file.
    element.set("timerDuration", platform::PlistValue::string("5"));
    auto* timer = dynamic_cast<BlockTimer*>(layer->createBlock("BlockTimer", element));
    ASSERT_NE(timer, nullptr);
    // The timer reports no reset by level and is not held in the layer's reference container, so a
    // level reset leaves its state as it was.
    EXPECT_FALSE(timer->resetByLevel());
    EXPECT_FALSE(layer->refereceContainer()->containsObject(timer));
    GameManager::sharedState()->setPlayLayer(nullptr);
    layer->cleanup();
    layer->release();
}

}  // namespace
}  // namespace glimward::test
