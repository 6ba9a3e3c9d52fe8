/*
 * Tests pin the timing of the base action classes as the action manager drives them: time warp,
 * zero-length actions, sequences, spawns, repeats, speed and follow. TimeProbe records every
 * normalised time and, given a log, its start and stop events, so a test can read exactly what a
 * composite action passed to its children. ActionTest enters each node it runs an action on and
 * exits them all in TearDown. FollowTest also installs director services that report a 480 by 320
 * screen, which follow uses to centre its target. Most timing tests call tick(0) first, spending
 * the frame in which a newly added action shows time 0.
 */
#include <gtest/gtest.h>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "director/ccDirectorServices.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

// An interval action that records every normalised time it is given, and its starts and stops.
class TimeProbe : public CCActionInterval {
public:
    static TimeProbe* make(float duration, std::vector<std::string>* log = nullptr, const char* name = "p") {
        TimeProbe* probe = new TimeProbe();
        probe->initWithDuration(duration);
        probe->log = log;
        probe->name = name;
        probe->autorelease();
        return probe;
    }
    TimeProbe* copy() const override { return nullptr; }
    void startWithTarget(NSObject* target) override {
        CCActionInterval::startWithTarget(target);
        record("start");
    }
    void stop() override {
        record("stop");
        CCActionInterval::stop();
    }
    // "%g" prints 0.5 as "0.5" and 1 as "1", which is how the times appear in the log entries.
    void update(float t) override {
        times.push_back(t);
        char text[32];
        std::snprintf(text, sizeof text, "%g", t);
        record(text);
    }
    // A fresh probe with the same duration, sharing the log and name, so its events read like the
    // original's.
    TimeProbe* reverse() const override { return make(duration_, log, name); }

    std::vector<float> times;
    std::vector<std::string>* log = nullptr;
    const char* name = "p";

private:
    void record(const std::string& event) {
        // Entries read "name.event", such as "a.start" or "b.0.5"; without a log only times is
        // kept.
        if (log) log->push_back(std::string(name) + "." + event);
    }
};

using Log = std::vector<std::string>;

class ActionTest : public EngineTest {
protected:
    // Runs the action on a running node, as the game does.
    CCNode* running(CCAction* action) {
        CCNode* node = CCNode::node();
        node->onEnter();
        entered_.push_back(node);
        node->runAction(action);
        return node;
    }
    // Exits every node entered by running(), balancing each onEnter, before the base TearDown
    // runs.
    void TearDown() override {
        for (CCNode* node : entered_) node->onExit();
        EngineTest::TearDown();
    }
    std::vector<CCNode*> entered_;
};

// Defaults: warp factor 1, immune to both warps, tag -1; a copy keeps the tag and is owned by the
// caller, hence the release.
TEST_F(ActionTest, NewActionHasTheDefaultWarpAndNoTag) {
    CCAction* action = CCAction::action();
    EXPECT_EQ(action->timeWarpValue(), 1.0f);
    EXPECT_TRUE(action->timeWarpImmune());
    EXPECT_TRUE(action->globalTimeWarpImmune());
    EXPECT_EQ(action->tag(), -1);
    action->setTag(4);
    CCAction* copy = action->copy();
    EXPECT_EQ(copy->tag(), 4);
    copy->release();
}

// Duration 2 and 0.25 s per frame. The own factor applies only when not immune and the global one
// only when not global-immune: global 0.5 alone gives 0.125 per frame, 16 frames, 4 s; own 2 with
// global 0.5 gives 0.25, 2 s; both immune gives 2 s; own 0.25 with global 9 ignored gives 0.0625,
// 32 frames, 8 s.
TEST_F(ActionTest, TimeWarpStretchesAnIntervalActionByItsFactors) {
    struct Case {
        bool immune, globalImmune;
        float own, global, secondsToFinish;
    };
    for (const Case& c : {Case{true, false, 1, 0.5f, 4}, Case{false, false, 2, 0.5f, 2}, Case{true, true, 3, 0.5f, 2},
                          Case{false, true, 0.25f, 9, 8}}) {
        CCAction::setGlobalTimeWarp(c.global);
        TimeProbe* probe = TimeProbe::make(2);
        CCNode* node = CCNode::node();
        CCActionManager::sharedManager()->addAction(probe, node, false);
        probe->setTimeWarpImmune(c.immune);
        probe->setGlobalTimeWarpImmune(c.globalImmune);
        probe->setTimeWarpValue(c.own);
        // tick(0) spends the first frame; the loop then counts frames until the action ends,
        // capped at 1000 so an action that never ends cannot hang the test.
        tick(0);
        int frames = 0;
        while (node->numberOfRunningActions() && frames < 1000) {
            tick(0.25f);
            ++frames;
        }
        EXPECT_FLOAT_EQ(frames * 0.25f, c.secondsToFinish) << "own " << c.own << " global " << c.global;
    }
}

// A zero-length action shows 0 in its first frame and 1 in its second, then leaves the node.
TEST_F(ActionTest, ZeroDurationShowsStartThenEndInItsSecondFrame) {
    TimeProbe* probe = TimeProbe::make(0);
    CCNode* node = running(probe);
    tick(0.016f);
    EXPECT_EQ(probe->times, (std::vector<float>{0}));
    tick(0.016f);
    EXPECT_EQ(probe->times, (std::vector<float>{0, 1}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Both instants run in the first frame, yet the sequence stays registered until the next tick
// removes it.
TEST_F(ActionTest, SequenceOfInstantsRunsBothInTheFirstFrame) {
    Log log;
    CCNode* node = running(CCSequence::actions(CCCallBlock::actionWithBlock([&] { log.push_back("one"); }),
                                               CCCallBlock::actionWithBlock([&] { log.push_back("two"); }), nullptr));
    tick(0.016f);
    EXPECT_EQ(log, (Log{"one", "two"}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    tick(0.016f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Each probe takes half the sequence. At 0.75 the first is finished with 1 and stopped, then the
// second starts and gets (0.75 − 0.5)/0.5 = 0.5.
TEST_F(ActionTest, SequencePastTheSplitEndsTheFirstActionBeforeTheSecond) {
    Log log;
    CCSequence* sequence = CCSequence::actionOne(TimeProbe::make(1, &log, "a"), TimeProbe::make(1, &log, "b"));
    sequence->startWithTarget(CCNode::node());
    sequence->update(0.75f);
    EXPECT_EQ(log, (Log{"a.start", "a.1", "a.stop", "b.start", "b.0.5"}));
    log.clear();
    // Back across the split, as under a reverse-time: b gets 1 before it stops.
    sequence->update(0.25f);
    // Going back to 0.25, the second is finished with 1 and stopped, then the first restarts and
    // gets 0.25/0.5 = 0.5.
    EXPECT_EQ(log, (Log{"b.1", "b.stop", "a.start", "a.0.5"}));
}

// A single action comes back as is and an empty list as null; a sequence lasts the sum, 1+2+3+4 =
// 10, and a spawn lasts its longest action, 3.
TEST_F(ActionTest, FoldsAreLeftHeavyAndOneActionComesBackAlone) {
    TimeProbe* a = TimeProbe::make(1);
    EXPECT_EQ(CCSequence::actions(a, nullptr), a);
    EXPECT_EQ(CCSequence::actions(nullptr), nullptr);
    CCFiniteTimeAction* four =
        CCSequence::actions(a, TimeProbe::make(2), TimeProbe::make(3), TimeProbe::make(4), nullptr);
    EXPECT_FLOAT_EQ(four->duration(), 10);
    CCFiniteTimeAction* spawn = CCSpawn::actions(TimeProbe::make(1), TimeProbe::make(3), nullptr);
    EXPECT_FLOAT_EQ(spawn->duration(), 3);
}

// Spawn time 0.5 is 1.5 s of 3: the 1 s action is held at its end, 1, while the 3 s one is
// halfway.
TEST_F(ActionTest, SpawnPadsTheShorterActionWhichFinishesFirst) {
    TimeProbe* shortOne = TimeProbe::make(1);
    TimeProbe* longOne = TimeProbe::make(3);
    CCSpawn* spawn = CCSpawn::actionOne(shortOne, longOne);
    spawn->startWithTarget(CCNode::node());
    spawn->update(0.5f);
    EXPECT_FLOAT_EQ(shortOne->times.back(), 1);
    EXPECT_FLOAT_EQ(longOne->times.back(), 0.5f);
}

// Three passes of 1 s: after tick(0), six ticks of 0.5 give 3 s, the repeat ends and the inner
// action's last time is 1. With 0 passes the repeat ends in its first frame after showing the
// inner action's 0 once.
TEST_F(ActionTest, RepeatEndsOnTheInnerEndStateAndZeroPassesIsDoneAtOnce) {
    TimeProbe* inner = TimeProbe::make(1);
    CCRepeat* repeat = CCRepeat::actionWithAction(inner, 3);
    CCNode* node = running(repeat);
    tick(0);
    for (int i = 0; i < 6; ++i) tick(0.5f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(inner->times.back(), 1);

    TimeProbe* never = TimeProbe::make(1);
    CCNode* other = running(CCRepeat::actionWithAction(never, 0));
    tick(0);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(never->times.back(), 0);
}

// The reverse of moving by (10, 0) then (0, 5) is (0, -5) then (-10, 0): from (10, 5), halfway
// gives (10, 0) and the end gives (0, 0).
TEST_F(ActionTest, ReversedSequenceRunsTheReversesInTheOtherOrder) {
    CCNode* node = CCNode::node();
    CCFiniteTimeAction* path =
        CCSequence::actions(CCMoveBy::actionWithDuration(1, ccp(10, 0)), CCMoveBy::actionWithDuration(1, ccp(0, 5)),
                            nullptr);
    CCSequence* back = static_cast<CCSequence*>(path)->reverse();
    node->setPosition(ccp(10, 5));
    back->startWithTarget(node);
    back->update(0.5f);
    EXPECT_TRUE(CGPointEqualToPoint(node->position(), ccp(10, 0)));
    back->update(1);
    EXPECT_TRUE(CGPointEqualToPoint(node->position(), ccp(0, 0)));
}

// After 1.2 s the 1 s inner action shows 1, then restarts and shows 0 in the same frame; the 0.2 s
// left over is not applied. RepeatForever passes its warp on to the inner action, while Spawn
// leaves its children at 1.
TEST_F(ActionTest, RepeatForeverRestartsInTheFrameItEndsAndForwardsTheWarp) {
    TimeProbe* inner = TimeProbe::make(1);
    CCRepeatForever* forever = CCRepeatForever::actionWithAction(inner);
    CCNode* node = running(forever);
    tick(0);
    tick(0.6f);
    tick(0.6f);  // passes the end: shows 1, then the start state again
    EXPECT_EQ(inner->times, (std::vector<float>{0, 0.6f, 1, 0}));
    EXPECT_FALSE(forever->isDone());
    forever->setTimeWarpValue(0.5f);
    EXPECT_EQ(inner->timeWarpValue(), 0.5f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);

    TimeProbe* spawned = TimeProbe::make(1);
    CCSpawn* spawn = CCSpawn::actionOne(spawned, TimeProbe::make(1));
    spawn->setTimeWarpValue(0.5f);
    EXPECT_EQ(spawned->timeWarpValue(), 1.0f);
}

// Speed 2 turns 0.25 s into 0.5 of the 1 s inner action; at speed 1 the next 0.25 s gives 0.75;
// back at speed 2, 0.125 s adds the last 0.25 and ends it.
TEST_F(ActionTest, SpeedScalesTheDeltaAndMayChangeWhileRunning) {
    TimeProbe* inner = TimeProbe::make(1);
    CCSpeed* speed = CCSpeed::actionWithAction(inner, 2);
    CCNode* node = running(speed);
    tick(0);
    tick(0.25f);
    EXPECT_FLOAT_EQ(inner->times.back(), 0.5f);
    speed->setSpeed(1);
    tick(0.25f);
    EXPECT_FLOAT_EQ(inner->times.back(), 0.75f);
    speed->setSpeed(2);
    tick(0.125f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The screen size that the director services report to follow.
CGSize screen() { return CGSizeMake(480, 320); }

class FollowTest : public ActionTest {
protected:
    // Installs services for the fixture's lifetime; TearDown removes them before the base
    // TearDown, so later tests do not see this screen.
    void SetUp() override { ccSetDirectorServices(&services_); }
    void TearDown() override {
        ccSetDirectorServices(nullptr);
        ActionTest::TearDown();
    }
    ccDirectorServices services_{screen, nullptr, nullptr};
};

// The layer is placed at half the screen minus the followed point, clamped to the world: (240,
// 160) − (1000, 500) = (−760, −340). In a 2000 by 1000 world x is held in [−1520, 0] and y in
// [−680, 0], so (10, 10) gives (0, 0) and (5000, 5000) gives (−1520, −680). A world narrower than
// the screen has x bounds of 280 and 0, which cross, and x sits at their midpoint, 140.
TEST_F(FollowTest, KeepsTheFollowedNodeCentredWithinTheWorld) {
    struct Case {
        CGRect world;
        CGPoint followed, layer;
    };
    const Case cases[] = {
        {CGRectMake(0, 0, 2000, 1000), ccp(1000, 500), ccp(-760, -340)},
        {CGRectMake(0, 0, 2000, 1000), ccp(10, 10), ccp(0, 0)},
        {CGRectMake(0, 0, 2000, 1000), ccp(5000, 5000), ccp(-1520, -680)},
        {CGRectMake(0, 0, 200, 1000), ccp(1000, 500), ccp(140, -340)},  // narrower: x at the midpoint
    };
    for (const Case& c : cases) {
        CCNode* followed = CCNode::node();
        followed->setPosition(c.followed);
        CCNode* layer = CCNode::node();
        layer->runAction(CCFollow::actionWithTarget(followed, c.world));
        // Resuming lets tick drive the follow on a layer that was never entered.
        layer->resumeSchedulerAndActions();
        tick(0.016f);
        EXPECT_TRUE(CGPointEqualToPoint(layer->position(), c.layer))
            << layer->position().x << "," << layer->position().y;
        // Stops the follow so that the next case's tick does not move this layer again.
        layer->stopAllActions();
    }
}

// A world smaller than the screen in both directions leaves the layer where it was, at (7, 7).
TEST_F(FollowTest, WorldWithinTheScreenNeverMovesTheTarget) {
    CCNode* followed = CCNode::node();
    followed->setPosition(ccp(300, 300));
    CCNode* layer = CCNode::node();
    layer->setPosition(ccp(7, 7));
    CCFollow* follow = CCFollow::actionWithTarget(followed, CGRectMake(0, 0, 400, 300));
    follow->startWithTarget(layer);
    follow->step(0.016f);
    EXPECT_TRUE(CGPointEqualToPoint(layer->position(), ccp(7, 7)));
}

// The copy places its layer as the original would, clamped to (−1520, −680), and keeps the tag and
// the boundary.
TEST_F(FollowTest, CopyFollowsTheSameNodeWithinTheSameBoundary) {
    CCNode* followed = CCNode::node();
    followed->setPosition(ccp(5000, 5000));
    CCFollow* follow = CCFollow::actionWithTarget(followed, CGRectMake(0, 0, 2000, 1000));
    follow->setTag(9);
    CCFollow* copy = follow->copy();
    CCNode* layer = CCNode::node();
    copy->startWithTarget(layer);
    copy->step(0.016f);
    EXPECT_TRUE(CGPointEqualToPoint(layer->position(), ccp(-1520, -680)));
    EXPECT_EQ(copy->tag(), 9);
    EXPECT_TRUE(copy->boundarySet());
    EXPECT_TRUE(copy->isDone());  // the followed node is not running
    copy->release();
}

using ActionDeathTest = ActionTest;

// Each call must print its message: init without a duration, reversing MoveTo, and a null first or
// second argument to a sequence or spawn.
TEST_F(ActionDeathTest, IntervalRefusals) {
    EXPECT_DEATH((new CCActionInterval())->init(), "IntervalActionInit: Init not supported. Use InitWithDuration");
    EXPECT_DEATH(CCMoveTo::actionWithDuration(1, ccp(0, 0))->reverse(), "CCIntervalAction: reverse not implemented.");
    EXPECT_DEATH(CCSequence::actionOne(nullptr, TimeProbe::make(1)), "Sequence: argument one must be non-nil");
    EXPECT_DEATH(CCSpawn::actionOne(TimeProbe::make(1), nullptr), "Spawn: argument two must be non-nil");
}

}  // namespace
}  // namespace glimward::test
