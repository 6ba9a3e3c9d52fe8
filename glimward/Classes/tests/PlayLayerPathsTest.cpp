/*
 * Tests how the play layer turns plist path entries into cocos actions: easing names, action
 * sequences, block paths in their modes, and camera paths for TriggerCameraMove. A retained,
 * entered mover node runs each generated action while run() advances time, and expectAt checks its
 * position. Group calls made by path legs reach RecordingBlocks through the GameManager, which
 * points at the layer during each test. checkpoint() and blockElement() write every number as a
 * string.
 */
#include <gtest/gtest.h>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCSendMessages.h"
#include "PlayWorldTest.h"
#include "TriggerCameraMove.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class PlayLayerPathsTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(2000, 2000);
        // Path legs and sequences call groups through the GameManager, so it points at this layer
        // until TearDown clears it.
        GameManager::sharedState()->setPlayLayer(layer_);
        mover_ = CCNode::node();
        // Retained and entered so actions run on it; TearDown exits and releases it in the reverse
        // order.
        mover_->retain();
        mover_->onEnter();
    }
    void TearDown() override {
        mover_->onExit();
        mover_->release();
        GameManager::sharedState()->setPlayLayer(nullptr);
        PlayWorldTest::TearDown();
    }
    static PlistValue str(const std::string& text) { return PlistValue::string(text); }
    // A checkpoint "point_%i" entry.
    static PlistValue checkpoint(CGPoint position, float duration, float delay, const std::string& group,
                                 bool fadeMove = false) {
        PlistValue c = PlistValue::dict();
        c.set("position", point(position.x, position.y));
        // Durations and delays are stored as decimal strings from std::to_string.
        c.set("duration", str(std::to_string(duration)));
        c.set("delay", str(std::to_string(delay)));
        c.set("spawnGroupID", str(group));
        c.set("easingType", str("Linear"));
        if (fadeMove) c.set("fadeMove", PlistValue::boolean(true));
        return c;
    }
    static PlistValue blockElement(const std::string& mode, CGPoint target, float duration,
                                   std::vector<PlistValue> checkpoints = {}) {
        PlistValue e = PlistValue::dict();
        // Every block path starts from (10, 20); repeat places the mover there before moving.
        e.set("position", point(10, 20));
        e.set("target", point(target.x, target.y));
        e.set("duration", str(std::to_string(duration)));
        e.set("actionType", str(mode));
        PlistValue points = PlistValue::dict();
        // Checkpoints are keyed point_0, point_1 and so on, in list order.
        for (size_t i = 0; i < checkpoints.size(); ++i) points.set("point_" + std::to_string(i), checkpoints[i]);
        e.set("checkpoints", points);
        return e;
    }
    void runPath(const PlistValue& element, CGPoint from = CGPointMake(10, 20)) {
        mover_->setPosition(from);
        mover_->runAction(layer_->generateBlockAction(element));
    }
    // A member of the group that logs its activations.
    void member(const std::string& group) {
        RecordingBlock* b = RecordingBlock::make("g" + group, &log_);
        layer_->storeBlockInGroup(b, group);
    }
    // Within two frames of the moves (the engine starts an action on the frame after it is run).
    void expectAt(float x, float y, const char* when) {
        EXPECT_NEAR(mover_->position().x, x, 3.5f) << when;
        EXPECT_NEAR(mover_->position().y, y, 3.5f) << when;
    }
    CCNode* mover_ = nullptr;
};

TEST_F(PlayLayerPathsTest, TheEasingTableWrapsKnownNamesAndLeavesOthersLinear) {
    CCActionInterval* move = CCMoveBy::actionWithDuration(1, CGPointMake(1, 1));
    // Names are matched case-sensitively, so "inout" stays linear like the empty name and the
    // unknown one; all four return the same action object.
    for (const char* name : {"", "Linear", "inout", "Unknown"}) EXPECT_EQ(layer_->getEasedAction(name, move), move);
    struct Case {
        const char* name;
        bool (*is)(CCActionInterval*);
    };
    const Case cases[] = {
        {"InOut", [](CCActionInterval* a) { return dynamic_cast<CCEaseInOut*>(a) && static_cast<CCEaseInOut*>(a)->rate() == 2; }},
        {"Out", [](CCActionInterval* a) { return dynamic_cast<CCEaseOut*>(a) && static_cast<CCEaseOut*>(a)->rate() == 2; }},
        {"In", [](CCActionInterval* a) { return dynamic_cast<CCEaseIn*>(a) && static_cast<CCEaseIn*>(a)->rate() == 2; }},
        {"Exponential", [](CCActionInterval* a) { return dynamic_cast<CCEaseExponentialInOut*>(a) != nullptr; }},
        {"ExponentialOut", [](CCActionInterval* a) { return dynamic_cast<CCEaseExponentialOut*>(a) != nullptr; }},
        {"ElasticIn", [](CCActionInterval* a) { return dynamic_cast<CCEaseElasticIn*>(a) != nullptr; }},
        {"Bounce", [](CCActionInterval* a) { return dynamic_cast<CCEaseBounceInOut*>(a) != nullptr; }},
        {"BackOut", [](CCActionInterval* a) { return dynamic_cast<CCEaseBackOut*>(a) != nullptr; }},
        {"Sine", [](CCActionInterval* a) { return dynamic_cast<CCEaseSineInOut*>(a) != nullptr; }},
        {"SineIn", [](CCActionInterval* a) { return dynamic_cast<CCEaseSineIn*>(a) != nullptr; }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.is(layer_->getEasedAction(c.name, move))) << c.name;
}

TEST_F(PlayLayerPathsTest, ASequenceChainsInListOrder) {
    // An empty list gives no action, and a one-element list gives that element itself rather than
    // a sequence around it.
    EXPECT_EQ(layer_->getActionSequence({}), nullptr);
    CCFiniteTimeAction* one = CCDelayTime::actionWithDuration(1);
    EXPECT_EQ(layer_->getActionSequence({one}), one);
    member("1");
    member("2");
    member("3");
    std::vector<CCFiniteTimeAction*> calls;
    for (const char* group : {"1", "2", "3"}) {
        auto* send = CCSendMessages::actionWithTarget(GameManager::sharedState());
        // The message calls GameManager::activateGroupID, which reaches the layer set in SetUp.
        send->addMessage().call(&GameManager::activateGroupID, std::string(group));
        // Each step waits 0.1 s and then activates its group, so three steps last 0.3 s and fire
        // in order.
        calls.push_back(CCSequence::actionOne(CCDelayTime::actionWithDuration(0.1f), send));
    }
    CCFiniteTimeAction* chain = layer_->getActionSequence(calls);
    EXPECT_FLOAT_EQ(chain->duration(), 0.3f);
    mover_->runAction(chain);
    run(0.5f);
    EXPECT_EQ(log_, (CallLog{"g1.activate:0", "g2.activate:0", "g3.activate:0"}));
}

TEST_F(PlayLayerPathsTest, ACircleIsTwoArcsUpOnTheLeftAndDownOnTheRight) {
    // A circle to (0, 100) over 4 s: each arc takes 2 s. At 1 s the mover is halfway up the left
    // arc, at 2 s it is at the top (10, 120), and at 4 s it is back at (10, 20) before going round
    // again.
    runPath(blockElement("circle", CGPointMake(0, 100), 4, {checkpoint({50, 0}, 1, 0, "0")}));
    run(1);
    expectAt(10 - 75, 20 + 50, "middle of the left arc");
    run(1);
    expectAt(10, 120, "top");
    run(1);
    expectAt(10 + 75, 20 + 50, "middle of the right arc");
    run(1);
    expectAt(10, 20, "back at the start");
    run(1);
    expectAt(10 - 75, 20 + 50, "and round again");
}

TEST_F(PlayLayerPathsTest, SimpleMovesGoOnceOrThereAndBackOrRepeatFromTheStart) {
    runPath(blockElement("once", CGPointMake(100, 0), 1));
    // once reaches (110, 20) after 1 s and stays there.
    run(2);
    expectAt(110, 20, "once: stays at the end");

    mover_->stopAllActions();
    // An empty action type goes out in 1 s, comes back in 1 s and starts over, so at 2.5 s it is
    // halfway out again at (60, 20).
    runPath(blockElement("", CGPointMake(100, 0), 1));
    run(1);
    expectAt(110, 20, "there");
    run(1);
    expectAt(10, 20, "and back");
    run(0.5f);
    expectAt(60, 20, "and on again");

    mover_->stopAllActions();
    // The mover starts away at (500, 500), and repeat first puts it at (10, 20), so 0.5 s in it is
    // at (60, 20). Each second it starts again from (10, 20), so at 1.5 s it is again at (60, 20).
    runPath(blockElement("repeat", CGPointMake(100, 0), 1), CGPointMake(500, 500));
    run(0.5f);
    expectAt(60, 20, "placed at the start first");
    run(1);
    expectAt(60, 20, "from the start again");
}

TEST_F(PlayLayerPathsTest, RepeatRunsTheLegsFromTheStartAgain) {
    // Each checkpoint moves relative to where the last leg ended: (100, 0) leads to (110, 20),
    // then (0, 50) leads to (110, 70).
    runPath(blockElement("repeat", CGPointZero, 0, {checkpoint({100, 0}, 1, 0, "0"), checkpoint({0, 50}, 1, 0, "0")}),
            CGPointMake(500, 500));
    run(1);
    expectAt(110, 20, "first leg");
    run(1);
    expectAt(110, 70, "second leg");
    run(0.5f);
    // At 2.5 s the legs have begun again from (10, 20) and are halfway through the first.
    expectAt(60, 20, "first leg again, from the start");
}

TEST_F(PlayLayerPathsTest, ALegCallsItsGroupThenWaitsThenMoves) {
    member("7");
    runPath(blockElement("once", CGPointZero, 0, {checkpoint({100, 0}, 1, 0.5f, "7")}));
    // The group is called on the leg's first frame, before its 0.5 s delay.
    run(1.0f / 60);
    EXPECT_EQ(log_, (CallLog{"g7.activate:0"}));
    run(0.4f);
    expectAt(10, 20, "still waiting");
    // At 1.6 s, past the 0.5 s delay and the 1 s move, the mover is at (110, 20). In once mode the
    // group is called only that one time.
    run(1.2f);
    expectAt(110, 20, "moved");
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(PlayLayerPathsTest, MissingKeysReadAsEmptyStrings) {
    // No duration, actionType, spawnGroupID or easingType is given. The missing values read as
    // empty strings and still give a running action.
    PlistValue element = PlistValue::dict();
    element.set("target", point(30, 0));
    PlistValue c = PlistValue::dict();
    c.set("position", point(5, 5));
    PlistValue points = PlistValue::dict();
    points.set("point_0", c);
    element.set("checkpoints", points);
    CCAction* action = layer_->generateBlockAction(element);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isDone());
}

TEST_F(PlayLayerPathsTest, ACameraPathOfOneCheckpointHasNoMoveAndItsFlightStillEnds) {
    TriggerCameraMove* trigger = TriggerCameraMove::createTriggerCameraMove();
    PlistValue element = PlistValue::dict();
    PlistValue points = PlistValue::dict();
    points.set("point_0", checkpoint({300, 300}, 0.5f, 0.25f, "5"));
    element.set("checkpoints", points);
    element.set("dontReturnToPlayer", PlistValue::boolean(true));
    // A single checkpoint gives no move. It fills the trigger's ending instead: its duration
    // becomes returnDuration, along with its delay and spawn group, and no call groups are added.
    EXPECT_EQ(layer_->generateTriggerAction(element, trigger), nullptr);
    EXPECT_TRUE(trigger->dontReturnToPlayer());
    EXPECT_FLOAT_EQ(trigger->returnDuration(), 0.5f);
    EXPECT_FLOAT_EQ(trigger->checkPointDelay(), 0.25f);
    EXPECT_EQ(trigger->checkPointSpawnGroup(), "5");
    EXPECT_TRUE(trigger->callGroupArray().empty());

    CCSprite* target = CCSprite::node();
    target->onEnter();
    layer_->setCameraTarget(target);
    member("5");
    // Starting the move runs only the ending, which calls group 5 and clears cameraMoveActive
    // within 0.5 s.
    layer_->startCameraMove(nullptr, trigger, false);
    EXPECT_TRUE(layer_->cameraMoveActive());
    run(0.5f);
    EXPECT_FALSE(layer_->cameraMoveActive()) << "only the ending ran";
    EXPECT_EQ(log_, (CallLog{"g5.activate:0"}));
    layer_->setCameraTarget(nullptr);
    target->onExit();
}

TEST_F(PlayLayerPathsTest, ACameraPathOfThreeCheckpointsHasTwoLegsAndTheirGroups) {
    TriggerCameraMove* trigger = TriggerCameraMove::createTriggerCameraMove();
    PlistValue element = PlistValue::dict();
    PlistValue points = PlistValue::dict();
    points.set("point_0", checkpoint({300, 300}, 1, 0, "4"));
    // point_1's group "0" means none, so only "4" enters callGroupArray.
    points.set("point_1", checkpoint({600, 300}, 2, 0.5f, "0"));
    points.set("point_2", checkpoint({0, 0}, 3, 0, "9"));
    element.set("checkpoints", points);
    element.set("fadeEnding", PlistValue::boolean(true));
    CCFiniteTimeAction* path = layer_->generateTriggerAction(element, trigger);
    ASSERT_NE(path, nullptr);
    // point_0's 1 s, point_1's 0.5 s delay and its 2 s move make 3.5 s. point_2 becomes the
    // ending, which supplies the spawn group "9".
    EXPECT_FLOAT_EQ(path->duration(), 3.5f);
    EXPECT_EQ(trigger->callGroupArray(), (std::vector<std::string>{"4"}));
    EXPECT_EQ(trigger->checkPointSpawnGroup(), "9");
    EXPECT_TRUE(trigger->fadeEnding());
    mover_->runAction(path);
    run(1.1f);
    expectAt(300, 300, "first checkpoint, waiting out the second's delay");
    run(2.5f);
    expectAt(600, 300, "second, after its delay");
}

TEST_F(PlayLayerPathsTest, AFadeMoveLegJumpsWhileTheScreenIsDark) {
    TriggerCameraMove* trigger = TriggerCameraMove::createTriggerCameraMove();
    CCSprite* target = CCSprite::node();
    target->onEnter();
    layer_->setCameraTarget(target);
    PlistValue element = PlistValue::dict();
    PlistValue points = PlistValue::dict();
    // fadeMove makes this leg a jump under the black fade instead of a 1 s move; point_1 is the
    // ending.
    points.set("point_0", checkpoint({800, 400}, 1, 0, "0", true));
    points.set("point_1", checkpoint({0, 0}, 1, 0, "0"));
    element.set("checkpoints", points);
    CCFiniteTimeAction* path = layer_->generateTriggerAction(element, trigger);
    ASSERT_NE(path, nullptr);
    // The fade leg lasts 1.2 s, the fade's end time, regardless of its own 1 s duration.
    EXPECT_FLOAT_EQ(path->duration(), 1.2f);
    // The layer must be running for the fade overlay's actions to run.
    layer_->onEnter();
    mover_->runAction(path);
    run(0.3f);
    EXPECT_TRUE(layer_->overlayLayer()->visible());
    EXPECT_FALSE(CGPointEqualToPoint(target->position(), CGPointMake(800, 400)));
    // By 0.7 s, past the fade's middle at 0.5 s, the camera target has jumped to (800, 400).
    run(0.4f);
    EXPECT_TRUE(CGPointEqualToPoint(target->position(), CGPointMake(800, 400)));
    run(1.0f);
    // At 1.7 s the fade has ended and the overlay is hidden again.
    EXPECT_FALSE(layer_->overlayLayer()->visible());
    layer_->setCameraTarget(nullptr);
    target->onExit();
}

}  // namespace
}  // namespace glimward::test
