/*
 * Tests the order in which the touch dispatcher hands touches to its delegates. It covers
 * priorities, claiming and swallowing, equal priorities, forced priority caps, changes made during
 * a dispatch, removal, and switching dispatch off. Each Recorder appends "name.event" to the
 * fixture's shared log and answers ccTouchBegan with its claims flag. Its onBegan hook lets a test
 * change the dispatcher in the middle of a dispatch. The fixture purges the shared dispatcher
 * before releasing the recorders it made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/CCTouchDispatcher.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

// Only began, ended and the standard began-set are logged; other callbacks leave no trace.
struct Recorder : NSObject, CCTargetedTouchDelegate, CCStandardTouchDelegate {
    Recorder(std::string n, std::vector<std::string>* l, bool claims = true) : name(std::move(n)), log(l), claims(claims) {}
    bool ccTouchBegan(UITouch*, UIEvent*) override {
        log->push_back(name + ".began");
        if (onBegan) onBegan();
        return claims;
    }
    void ccTouchEnded(UITouch*, UIEvent*) override { log->push_back(name + ".ended"); }
    void ccTouchesBegan(const NSSet& touches, UIEvent*) override {
        log->push_back(name + ".set" + std::to_string(touches.size()));
    }
    std::string name;
    std::vector<std::string>* log;
    bool claims;
    std::function<void()> onBegan;
};

class CCTouchDispatcherTest : public EngineTest {
protected:
    void TearDown() override {
        CCTouchDispatcher::purgeSharedDispatcher();
        for (Recorder* r : made) r->release();
        touch->release();
        EngineTest::TearDown();
    }
    Recorder* make(const std::string& name, bool claims = true) {
        made.push_back(new Recorder(name, &log, claims));
        return made.back();
    }
    void began() { d->touchesBegan(NSSet{touch}, nullptr); }
    void ended() { d->touchesEnded(NSSet{touch}, nullptr); }
    // Taken once when the fixture is built; TearDown purges this shared instance.
    CCTouchDispatcher* d = CCTouchDispatcher::sharedDispatcher();
    // The one touch every began() and ended() sends, released in TearDown.
    UITouch* touch = new UITouch();
    std::vector<Recorder*> made;
    std::vector<std::string> log;
};

TEST_F(CCTouchDispatcherTest, ClaimSwallowAndPriorities) {
    d->addStandardDelegate(make("std"), 0);
    d->addTargetedDelegate(make("low"), 0, true);
    d->addTargetedDelegate(make("menu"), -128, true);
    // Menu at -128 is asked first, claims and swallows, so the delegates at 0 never see the touch.
    // The end goes only to the claimer.
    began();
    ended();
    EXPECT_EQ(log, (std::vector<std::string>{"menu.began", "menu.ended"}));
}

TEST_F(CCTouchDispatcherTest, UnclaimedAndNonSwallowedTouchesGoOn) {
    d->addStandardDelegate(make("std"), 0);
    d->addTargetedDelegate(make("refuses", false), 0, true);
    d->addTargetedDelegate(make("keeps"), -1, false);
    began();
    ended();
    // Keeps (at -1) claims without swallowing, so refuses is asked next and declines. The standard
    // delegate then gets a set of one touch. The end reaches only keeps, the delegate that claimed
    // the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"keeps.began", "refuses.began", "std.set1", "keeps.ended"}));
}

TEST_F(CCTouchDispatcherTest, EqualPrioritiesAskTheLaterFirstAndForcingCaps) {
    d->addTargetedDelegate(make("first", false), 0, true);
    d->addTargetedDelegate(make("second", false), 0, true);
    began();
    EXPECT_EQ(log, (std::vector<std::string>{"second.began", "first.began"}));
    d->setForcePrio(true);
    // Forcing caps targeted priorities at -200. For example, -128 becomes -200, while -300 is
    // already lower and stays put. Standard delegates are left alone (5 stays 5).
    d->setTargetPrio(-200);
    d->addTargetedDelegate(make("forced"), -128, true);
    d->addTargetedDelegate(make("lower"), -300, true);
    d->addStandardDelegate(make("std"), 5);
    EXPECT_EQ(d->findHandler(made[2])->priority(), -200);
    EXPECT_EQ(d->findHandler(made[3])->priority(), -300);
    EXPECT_EQ(d->findHandler(made[4])->priority(), 5);
}

TEST_F(CCTouchDispatcherTest, ThePriorityAheadOfAForcedTargetNeverWrapsAround) {
    EXPECT_EQ(d->priorityAheadOfTarget(7), 7);
    d->setForcePrio(true);
    d->setTargetPrio(-200);
    // When forcing is on, the answer is one ahead of the target: -200 - 1 = -201. At INT_MIN it
    // stays INT_MIN rather than wrapping to INT_MAX.
    EXPECT_EQ(d->priorityAheadOfTarget(7), -201);
    d->setTargetPrio(std::numeric_limits<int>::min());
    EXPECT_EQ(d->priorityAheadOfTarget(7), std::numeric_limits<int>::min());
}

TEST_F(CCTouchDispatcherTest, ChangesDuringADispatchWaitForItsEnd) {
    Recorder* changer = make("changer", false);
    Recorder* removed = make("removed", false);
    Recorder* transient = make("transient", false);
    Recorder* late = make("late", false);
    d->addTargetedDelegate(removed, 5, true);
    // Changer at 0 is asked before removed at 5. Its hook removes, adds and reprioritises during
    // that very dispatch.
    d->addTargetedDelegate(changer, 0, true);
    changer->onBegan = [&] {
        d->removeDelegate(removed);
        d->addTargetedDelegate(transient, 1, true);
        d->removeDelegate(transient);
        d->addTargetedDelegate(late, 1, true);
        d->setPriority(10, changer);
    };
    began();
    // The removed delegate still gets this dispatch; the added ones do not.
    EXPECT_EQ(log, (std::vector<std::string>{"changer.began", "removed.began"}));
    EXPECT_EQ(d->findHandler(removed), nullptr);
    EXPECT_EQ(d->findHandler(transient), nullptr);
    // After the dispatch, late at 1 comes ahead of changer, which has moved to 10, and the
    // added-then-removed transient is gone.
    ASSERT_EQ(d->targetedHandlers().size(), 2u);
    EXPECT_EQ(d->targetedHandlers()[0]->delegate(), late);
    EXPECT_EQ(d->targetedHandlers()[1]->delegate(), changer);
}

TEST_F(CCTouchDispatcherTest, RemoveTakesBothKindsAndDoubleAddAsserts) {
    Recorder* both = make("both");
    d->addTargetedDelegate(both, 0, true);
    d->addStandardDelegate(both, 0);
    EXPECT_DEATH(d->addTargetedDelegate(both, 1, true), "Delegate already added to touch dispatcher.");
    d->removeDelegate(both);
    EXPECT_TRUE(d->targetedHandlers().empty());
    EXPECT_TRUE(d->standardHandlers().empty());
    d->setDispatchEvents(false);
    // With dispatching off, a registered delegate receives nothing from began().
    d->addStandardDelegate(both, 0);
    began();
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace glimward::test
