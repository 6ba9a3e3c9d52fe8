/*
 * Exercises the plain trigger kinds on a 2000 by 800 level: once-only and delayed triggers, group
 * calls, on/off triggers with their mode flags and cooldown, buttons pressed by a caller group,
 * action trigger parsing, group controllers and deactivate triggers. place files each trigger in
 * the action layer, a group and the reference container, so resetLevel, activateGroupID and group
 * lookups reach it. Targets are RecordingBlocks whose calls land in log_ as name.call:type
 * strings. The action layer is entered in SetUp, so delays and cooldowns advance with run and
 * tick.
 */
#include <gtest/gtest.h>

#include "ActionTrigger.h"
#include "ButtonTrigger.h"
#include "PlayWorldTest.h"
#include "Trigger.h"
#include "TriggerDeactivate.h"
#include "TriggerGroupController.h"
#include "TriggerOnOff.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class TriggerTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        GameManager::sharedState()->setPlayLayer(layer_);
        layer_->createLevelLayers();
        loadLevelOfSize(2000, 800);
        layer_->actionLayer()->onEnter();
    }
    void TearDown() override {
        layer_->actionLayer()->onExit();
        GameManager::sharedState()->setPlayLayer(nullptr);
        PlayWorldTest::TearDown();
    }
    // Files the trigger the way the level does: in the action layer, a group (its own by default) and
    // the reset list.
    template <class T>
    T* place(T* trigger, const std::string& group = "") {
        layer_->actionLayer()->addChild(trigger, 0);
        layer_->storeBlockInGroup(trigger, group.empty() ? trigger->groupID() : group);
        // The reference container is the reset list that resetLevel goes through to re-arm the
        // trigger.
        layer_->refereceContainer()->addObject(trigger);
        trigger->setStartPosition(CGPointMake(100, 100));
        // Sizes the trigger's rect; a plain Trigger comes out 57 wide.
        trigger->setWidthAndHeight();
        return trigger;
    }
    RecordingBlock* member(const std::string& name, const std::string& group, CGRect rect = CGRectMake(0, 0, 20, 20)) {
        RecordingBlock* b = RecordingBlock::make(name, &log_, rect);
        layer_->storeBlockInGroup(b, group);
        return b;
    }
    int activations(const std::string& name) {
        int n = 0;
        for (const std::string& call : log_)
            if (call.rfind(name + ".activate:", 0) == 0) ++n;
        return n;
    }
};

TEST_F(TriggerTest, AOnceOnlyTriggerFiresSleepsAndFiresAgainOnlyAfterAReset) {
    member("door", "20");
    Trigger* t = place(Trigger::triggerWithID("10", "20"));
    EXPECT_FLOAT_EQ(t->rect().size.width, 57.0f);
    EXPECT_FALSE(t->visible());
    EXPECT_TRUE(t->invisible());
    t->executeTrigger();
    EXPECT_EQ(log_, CallLog{"door.activate:0"});
    EXPECT_TRUE(t->sleeping());
    // Asleep after firing, the trigger ignores the second call. Woken by hand it still does not
    // fire, because a once-only trigger keeps its fired state until resetLevel.
    t->executeTrigger();
    t->setSleeping(false);
    t->executeTrigger();
    EXPECT_EQ(activations("door"), 1) << "once-only, even awake";
    layer_->resetLevel(false);
    EXPECT_FALSE(t->sleeping());
    t->executeTrigger();
    EXPECT_EQ(activations("door"), 2);

    // With skipReset, the next reset leaves the fired state in place, so even an awake trigger
    // stays silent.
    t->setDefaultSkipReset(true);
    layer_->resetLevel(false);
    t->setSleeping(false);
    t->executeTrigger();
    EXPECT_EQ(activations("door"), 2) << "skipReset keeps the fired state";
}

TEST_F(TriggerTest, ADelayedTriggerCallsItsGroupAfterTheDelayAlreadyAsleep) {
    member("door", "20");
    Trigger* t = place(Trigger::triggerWithID("10", "20"));
    // The trigger sleeps at once, and the door is called between 1.4 and 1.6 s.
    t->setTriggerDelay(1.5f);
    t->executeTrigger();
    EXPECT_TRUE(t->sleeping());
    run(1.4f);
    EXPECT_EQ(activations("door"), 0);
    run(0.2f);
    EXPECT_EQ(activations("door"), 1);
}

TEST_F(TriggerTest, GroupCallsFireOnlyWithCallTypeZeroAndWakeTheTrigger) {
    member("door", "20");
    Trigger* t = place(Trigger::triggerWithID("10", "20"));
    struct Case {
        int mode, callType;
        bool wake, fires;
    };
    // Each row resets the level and puts the trigger to sleep. The door is called only with call
    // type 0 and the wake flag set, in mode 0 or 2, and the trigger is never left activated.
    for (const Case& c : {Case{0, 0, true, true}, {2, 0, true, true}, {0, 1, true, false}, {0, 2, true, false},
                          {0, 0, false, false}}) {
        layer_->resetLevel(false);
        t->setSleeping(true);
        log_.clear();
        layer_->activateGroupID("10", c.mode, c.wake, false, c.callType);
        EXPECT_EQ(activations("door"), c.fires ? 1 : 0) << "mode " << c.mode << " call type " << c.callType;
        EXPECT_FALSE(t->activated());
    }
}

TEST_F(TriggerTest, ACalledByEventOnceOnlyTriggerFiresOncePerResetAndNeverSleeps) {
    member("door", "20");
    Trigger* t = place(Trigger::triggerWithID("10", "20"));
    // A trigger called by an event fires on the first group call after each reset, ignores the
    // second and never goes to sleep.
    t->setCalledByEvent(true);
    for (int round = 1; round <= 2; ++round) {
        layer_->activateGroupID("10", 0, false, false, 0);
        layer_->activateGroupID("10", 0, false, false, 0);
        EXPECT_FALSE(t->sleeping());
        EXPECT_EQ(activations("door"), round);
        layer_->resetLevel(false);
    }
}

TEST_F(TriggerTest, OnOffCallsTheModeOfItsFlagsOncePerCooldown) {
    struct Case {
        std::vector<const char*> flags;
        CallLog calls;
        bool sleeping;
    };
    // Every trigger here has sleepTarget set, so the member ends asleep unless wakeTarget is set
    // too. switchStateOnly suppresses the activate call, and the second executeTrigger within the
    // cooldown adds nothing.
    const Case cases[] = {
        {{}, {}, true},
        {{"activateTarget"}, {"m.activate:0"}, true},
        {{"activateTarget", "switchStateOnly"}, {}, true},
        {{"deactivateTarget"}, {"m.deactivate:0"}, true},
        {{"pauseTarget"}, {"m.pause:0"}, true},
        {{"wakeTarget", "sleepTarget"}, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh group per row keeps the members of earlier rows out of the call.
        const std::string group = "g" + std::to_string(n++);
        RecordingBlock* m = member("m", group);
        m->setSleeping(false);
        PlistValue e = PlistValue::dict();
        e.set("spawnGroupID", PlistValue::string(group));
        e.set("sleepTarget", PlistValue::boolean(true));
        for (const char* flag : c.flags) e.set(flag, PlistValue::boolean(true));
        TriggerOnOff* t = place(TriggerOnOff::triggerWithDict(e));
        log_.clear();
        t->executeTrigger();
        t->executeTrigger();
        EXPECT_EQ(log_, c.calls) << c.flags.size() << " flags";
        EXPECT_EQ(m->sleeping(), c.sleeping);
    }
}

TEST_F(TriggerTest, ARepeatableTriggerActsOncePerSecondOfCooldown) {
    member("m", "20");
    PlistValue e = PlistValue::dict();
    e.set("spawnGroupID", PlistValue::string("20"));
    e.set("activateTarget", PlistValue::boolean(true));
    TriggerOnOff* t = place(TriggerOnOff::triggerWithDict(e));
    // 150 frames at 60 per second cover 2.5 s, so with a 1 s cooldown the member is activated at
    // 0, 1 and 2 s.
    for (int frame = 0; frame < 150; ++frame) {
        t->executeTrigger();
        tick(1.0f / 60);
    }
    EXPECT_EQ(activations("m"), 3) << "at 0, 1 and 2 s";

    // callOnlyOnce limits the new trigger to one activation, and turnOnSkipReset sets skipReset on
    // the member it called.
    e.set("callOnlyOnce", PlistValue::boolean(true));
    e.set("turnOnSkipReset", PlistValue::boolean(true));
    TriggerOnOff* once = place(TriggerOnOff::triggerWithDict(e));
    log_.clear();
    run(1.1f);
    for (int frame = 0; frame < 150; ++frame) {
        once->executeTrigger();
        tick(1.0f / 60);
    }
    EXPECT_EQ(activations("m"), 1);
    EXPECT_TRUE(static_cast<BaseGameEntity*>(layer_->getGroup("20")->objectAtIndex(0))->skipReset());
}

TEST_F(TriggerTest, AButtonSwitchesItsGroupWhileACallerRestsOnIt) {
    RecordingBlock* door = member("door", "20");
    // Arguments: not once-only, not default-on, caller group crates, own group 10, target group
    // 20.
    ButtonTrigger* button = place(ButtonTrigger::buttonTrigger(false, false, "crates", "10", "20"));
    // The caller group is made after the button, as NPCs are.
    RecordingBlock* crate = member("crate", "crates", CGRectMake(500, 500, 20, 20));
    button->activateObject(kCallSection);
    EXPECT_TRUE(button->activated());
    for (int round = 0; round < 2; ++round) {
        log_.clear();
        // The crate on the button at (100, 100) switches the door on and wakes it; moved away, it
        // switches the door off and puts it to sleep, and the cycle repeats.
        crate->setPosition(CGPointMake(100, 100));
        run(0.1f);
        EXPECT_EQ(log_, CallLog{"door.activate:0"});
        EXPECT_FALSE(door->sleeping());
        log_.clear();
        crate->setPosition(CGPointMake(500, 500));
        run(0.1f);
        EXPECT_EQ(log_, CallLog{"door.deactivate:0"});
        EXPECT_TRUE(door->sleeping());
    }
    // Once deactivated, the button neither checks its callers nor reacts to executeTrigger.
    button->deactivateObject(kCallSection);
    log_.clear();
    crate->setPosition(CGPointMake(100, 100));
    run(0.1f);
    EXPECT_TRUE(log_.empty()) << "a deactivated button tests nothing";
    button->executeTrigger();
    EXPECT_TRUE(log_.empty()) << "the hero does not press a button";
}

TEST_F(TriggerTest, ADefaultOnButtonSwitchesOnWhenActiveAndWorksInReverseAfterItsDelay) {
    member("door", "20");
    RecordingBlock* crate = member("crate", "crates", CGRectMake(500, 500, 20, 20));
    ButtonTrigger* button = place(ButtonTrigger::buttonTrigger(false, true, "crates", "10", "20"));
    button->setTriggerDelay(0.5f);
    // A default-on button switches its group on at activation without the delay; a press then
    // switches it off after 0.5 s, so there is nothing at 0.3 s and the deactivate comes by 0.6 s.
    button->activateObject(kCallSection);
    EXPECT_EQ(log_, CallLog{"door.activate:0"}) << "at once, without the delay";
    log_.clear();
    crate->setPosition(CGPointMake(100, 100));
    run(0.3f);
    EXPECT_TRUE(log_.empty());
    run(0.3f);
    EXPECT_EQ(log_, CallLog{"door.deactivate:0"});
}

TEST_F(TriggerTest, AnActionTriggerReadsItsButtonPlaceAndCalls) {
    struct Case {
        const char* position;
        CGPoint expected;
    };
    // A missing buttonPosition gives the zero point, and the {x, y} string form is parsed with
    // negative and fractional values; an absent endCall reads as empty.
    for (const Case& c : {Case{nullptr, CGPointZero}, Case{"{40, -12.5}", CGPointMake(40, -12.5f)}}) {
        PlistValue e = PlistValue::dict();
        if (c.position) e.set("buttonPosition", PlistValue::string(c.position));
        e.set("startCall", PlistValue::string("7"));
        // Built and autoreleased by hand so commonSetup can be checked without placing the
        // trigger.
        auto* trigger = new ActionTrigger();
        trigger->init();
        trigger->autorelease();
        trigger->commonSetup(e);
        EXPECT_TRUE(CGPointEqualToPoint(trigger->buttonPosition(), c.expected)) << (c.position ? c.position : "absent");
        EXPECT_EQ(trigger->startCall(), "7");
        EXPECT_EQ(trigger->endCall(), "");
    }
}

TEST_F(TriggerTest, AOnceOnlyButtonReactsToItsFirstPressOnly) {
    member("door", "20");
    // The crate starts on the button, so the first run presses it. Leaving afterwards sends no
    // deactivate, because a once-only button sleeps after its first press.
    RecordingBlock* crate = member("crate", "crates", CGRectMake(90, 90, 20, 20));
    ButtonTrigger* button = place(ButtonTrigger::buttonTrigger(true, false, "crates", "10", "20"));
    button->activateObject(kCallSection);
    run(0.1f);
    crate->setPosition(CGPointMake(500, 500));
    run(0.1f);
    EXPECT_EQ(log_, CallLog{"door.activate:0"});
    EXPECT_TRUE(button->sleeping());
}

TEST_F(TriggerTest, AControllerResumesOnTheLastOnAndPausesOnAnyOff) {
    RecordingBlock* switches[3] = {member("s0", "ctl"), member("s1", "ctl"), member("s2", "ctl")};
    RecordingBlock* stranger = member("other", "elsewhere");
    member("m", "20");
    member("pass", "P");
    member("fail", "F");
    PlistValue e = PlistValue::dict();
    e.set("spawnGroupID", PlistValue::string("20"));
    e.set("controlGroupID", PlistValue::string("ctl"));
    e.set("passGroupID", PlistValue::string("P"));
    e.set("failGroupID", PlistValue::string("F"));
    TriggerGroupController* gate = place(TriggerGroupController::createTriggerGroupController(e), "gate");
    gate->firstRunSetup();
    // The stranger's state changes go to no controller, so toggling it below must log nothing.
    stranger->registerForStateChange(nullptr);

    switches[0]->setONState(true);
    switches[1]->setONState(true);
    EXPECT_TRUE(log_.empty());
    // The controller acts only when the last of the three switches turns on, and it sends an
    // activate because m was never started.
    switches[2]->setONState(true);
    EXPECT_EQ(log_, CallLog{"m.activate:0"}) << "resume activates what never was";
    log_.clear();
    stranger->setONState(true);
    stranger->setONState(false);
    EXPECT_TRUE(log_.empty());
    // Calling the controller's own group checks the switches: pass while all are on, fail once any
    // is off, and the controller stays awake.
    layer_->activateGroupID("gate", 0, false, false, 0);
    EXPECT_EQ(log_, CallLog{"pass.activate:0"});
    log_.clear();
    // The first switch turning off pauses m; a second switch going off while the group is already
    // off changes nothing.
    switches[1]->setONState(false);
    EXPECT_EQ(log_, CallLog{"m.pause:0"});
    log_.clear();
    switches[0]->setONState(false);
    EXPECT_TRUE(log_.empty()) << "still off: nothing new";
    layer_->activateGroupID("gate", 0, false, false, 0);
    EXPECT_EQ(log_, CallLog{"fail.activate:0"});
    EXPECT_FALSE(gate->sleeping());
}

TEST_F(TriggerTest, AControllerOverAnEmptyGroupCountsAsOn) {
    member("m", "20");
    member("pass", "P");
    PlistValue e = PlistValue::dict();
    e.set("spawnGroupID", PlistValue::string("20"));
    e.set("controlGroupID", PlistValue::string("nobody"));
    e.set("passGroupID", PlistValue::string("P"));
    TriggerGroupController* gate = place(TriggerGroupController::createTriggerGroupController(e), "gate");
    // With no control members nothing is off, so the group counts as on: activating reaches m, and
    // a group call picks pass.
    EXPECT_TRUE(gate->isGroupON());
    gate->activateTrigger();
    EXPECT_EQ(log_, CallLog{"m.activate:0"});
    log_.clear();
    layer_->activateGroupID("gate", 0, false, false, 0);
    EXPECT_EQ(log_, CallLog{"pass.activate:0"});
}

TEST_F(TriggerTest, DeactivateSwitchesItsGroupOffPutsItToSleepAndSleeps) {
    RecordingBlock* m = member("m", "20");
    TriggerDeactivate* t = place(TriggerDeactivate::triggerWithGroup("20"));
    t->setTriggeredSound("switch_on.caf");
    // One execute deactivates m, puts m to sleep and puts the trigger itself to sleep.
    t->executeTrigger();
    EXPECT_EQ(log_, CallLog{"m.deactivate:0"});
    EXPECT_TRUE(m->sleeping());
    EXPECT_TRUE(t->sleeping());
}

}  // namespace
}  // namespace glimward::test
