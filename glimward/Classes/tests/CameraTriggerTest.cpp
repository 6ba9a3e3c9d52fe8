/*
 * Checks camera triggers loaded from a test level. The plain trigger zooms, offsets, and may lock
 * the camera on one or both axes. The flight trigger moves the camera through checkpoints and
 * calls block groups. SetUp gives the play layer a sprite as its camera target before loading.
 * Tests place the hero in a trigger with stand() and advance time with frame() and frames().
 * Recording blocks stored in groups write each activation into log_, which shows which groups a
 * flight calls and in what order.
 */
#include <gtest/gtest.h>

#include "actions/CCActionInterval.h"
#include "sprites/CCSprite.h"
#include "TriggerCameraMove.h"
#include "TriggerLevelTest.h"
#include "cameraTrigger.h"

namespace glimward::test {
namespace {

class CameraTriggerTest : public TriggerLevelTest {
protected:
    void SetUp() override {
        TriggerLevelTest::SetUp();
        target_ = CCSprite::node();
        layer_->actionLayer()->addChild(target_);
        layer_->setCameraTarget(target_);
        loadLevel("LevelCameraTriggers.plist");
    }
    CCSprite* target_ = nullptr;
};

TEST_F(CameraTriggerTest, TheFactoryReadsZoomOffsetAndLockType) {
    cameraTrigger* cam = trigger<cameraTrigger>("cam");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->targetZoom(), 2);
    EXPECT_FALSE(cam->callOnlyOnce());
    EXPECT_FALSE(cam->locksCamera());
    EXPECT_EQ(cam->triggerCameraLock(), kCameraLockBoth);
    cameraTrigger* onY = trigger<cameraTrigger>("camY");
    EXPECT_EQ(onY->triggerCameraLock(), kCameraLockY);
    EXPECT_TRUE(CGPointEqualToPoint(onY->lockPos(), CGPointMake(800, 400)));
    struct Case {
        const char* name;
        int lock;
    };
    // "x" maps to 1 and "y" to 2; any other text gives 0.
    for (const Case& c : {Case{"x", 1}, {"y", 2}, {"z", 0}, {"", 0}})
        EXPECT_EQ(cameraLockTypeFromString(c.name), c.lock) << c.name;
    EXPECT_EQ(trigger<TriggerCameraMove>("flight")->triggerCameraLock(), kCameraLockX);
}

TEST_F(CameraTriggerTest, WithoutALockItUnlocksZoomsAndOffsetsTruncatedOncePerSecond) {
    cameraTrigger* cam = trigger<cameraTrigger>("cam");
    // The camera is locked first so the test can see the trigger release it.
    layer_->lockCamera(CGPointMake(10, 10), 0);
    stand(cam);
    frame();
    EXPECT_FALSE(layer_->staticCamera());
    EXPECT_EQ(layer_->zoomTarget(), 2);
    EXPECT_TRUE(layer_->zoomActive()) << "tweened, not instant";
    // Standing in it: it acts again once its second is up, never in between.
    layer_->lockCamera(CGPointMake(10, 10), 0);
    // Standing in the trigger, it acts again only after a full second: at 0.9 s the relock still
    // holds, and at 1.1 s it is undone.
    frames(0.9f);
    EXPECT_TRUE(layer_->staticCamera()) << "on cooldown";
    frames(0.2f);
    EXPECT_FALSE(layer_->staticCamera()) << "repeats after its second";
    stand(nullptr);
    // After 2.1 s outside the trigger, the tweens have ended at offset (12, -3) and zoom 2.
    frames(2.1f);
    EXPECT_FLOAT_EQ(layer_->offCameraX(), 12);
    EXPECT_FLOAT_EQ(layer_->offCameraY(), -3);
    EXPECT_FLOAT_EQ(layer_->zoomValue(), 2);
}

TEST_F(CameraTriggerTest, ALockOnYPassesLockTwoAndJumpsWithInstantMove) {
    stand(trigger<cameraTrigger>("camY"));
    frame();
    EXPECT_TRUE(layer_->staticCamera());
    // A Y lock hands lock type 2 to the layer and places the camera at the trigger's lock position
    // within one frame.
    EXPECT_EQ(layer_->activeCameraLock(), 2);
    EXPECT_TRUE(CGPointEqualToPoint(layer_->realCameraPos(), CGPointMake(800, 400)));
}

TEST_F(CameraTriggerTest, AFadeMoveLocksInTheDarkWhileZoomAndOffsetStartAtOnce) {
    stand(trigger<cameraTrigger>("camFade"));
    frame();
    stand(nullptr);
    // Right after the fade starts, the camera is still free but the zoom tween is already running.
    EXPECT_FALSE(layer_->staticCamera());
    EXPECT_TRUE(layer_->zoomActive());
    frames(0.2f);
    EXPECT_NE(layer_->offCameraX(), 0) << "the offset tween runs during the fade";
    EXPECT_FALSE(layer_->staticCamera());
    // At 0.2 s the camera was not locked; by 0.6 s it is locked at the fade's target.
    frames(0.4f);
    EXPECT_TRUE(layer_->staticCamera()) << "locked in the dark middle, about 0.5 s in";
    EXPECT_TRUE(CGPointEqualToPoint(layer_->realCameraPos(), CGPointMake(1900, 900)));
}

TEST_F(CameraTriggerTest, AFlightEndingWithGroupZeroAndNoDelayHasNoOpening) {
    TriggerCameraMove* flight = trigger<TriggerCameraMove>("flight");
    ASSERT_NE(flight->moveAction(), nullptr);
    EXPECT_TRUE(layer_->bigActionContainer()->containsObject(flight->moveAction()));
    // A flight whose last checkpoint calls group 0 with no delay has no opening action, so the
    // return action is the 1 s eased move alone.
    EXPECT_EQ(flight->getActionBasic(), nullptr);
    CCFiniteTimeAction* back = flight->getActionToPos(CGPointMake(100, 100));
    EXPECT_FLOAT_EQ(back->duration(), 1) << "the eased move alone";
    TriggerCameraMove* one = trigger<TriggerCameraMove>("flightOne");
    ASSERT_NE(one->getActionBasic(), nullptr);
    EXPECT_FLOAT_EQ(one->getActionBasic()->duration(), 0.25f);
}

TEST_F(CameraTriggerTest, SkippingAFlightCallsEachEarlierGroupOnceInOrder) {
    TriggerCameraMove* flight = trigger<TriggerCameraMove>("flight");
    for (const char* group : {"4", "6"}) layer_->storeBlockInGroup(RecordingBlock::make(group, &log_), group);
    EXPECT_EQ(flight->callGroupArray(), (std::vector<std::string>{"4", "6"}));
    stand(flight);
    frame();
    EXPECT_TRUE(layer_->cameraMoveActive());
    // The flight is once-only, so it sleeps after firing, and it locks the hero while it runs.
    EXPECT_TRUE(flight->sleeping()) << "once-only";
    EXPECT_TRUE(hero()->superiorLock()) << "cinematic";
    frames(0.3f);
    log_.clear();
    // Skipping part-way still calls groups 4 and 6 once each, in order, and ends the camera move.
    layer_->skipCameraMove();
    frames(2.5f);
    EXPECT_EQ(log_, (CallLog{"4.activate:0", "6.activate:0"}));
    EXPECT_FALSE(layer_->cameraMoveActive());
}

TEST_F(CameraTriggerTest, AOneCheckpointFlightStoresNoMoveAndEndsCleanly) {
    TriggerCameraMove* one = trigger<TriggerCameraMove>("flightOne");
    EXPECT_EQ(one->moveAction(), nullptr);
    layer_->storeBlockInGroup(RecordingBlock::make("5", &log_), "5");
    // Fired directly, the one-checkpoint flight finishes within 2 s and calls group 5 once.
    one->executeTrigger();
    EXPECT_TRUE(layer_->cameraMoveActive());
    frames(2);
    EXPECT_FALSE(layer_->cameraMoveActive());
    EXPECT_EQ(log_, CallLog{"5.activate:0"});

    TriggerCameraMove* loose = TriggerCameraMove::createTriggerCameraMove();
    const unsigned before = layer_->bigActionContainer()->count();
    // Passing no action to a loose trigger adds nothing to the layer's action container.
    loose->setMyAction(nullptr);
    EXPECT_EQ(layer_->bigActionContainer()->count(), before);
    EXPECT_EQ(loose->moveAction(), nullptr);
}

}  // namespace
}  // namespace glimward::test
