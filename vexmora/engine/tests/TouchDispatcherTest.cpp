// Touch dispatch: order by priority, claiming and swallowing, refused begins, changes made from
// inside a callback, force priority and the dispatch switch.
#include <gtest/gtest.h>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "CCTouchHandler.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Logs "<name> <call>" for every callback; begins claim when `claims` is set.
class Recorder : public CCObject, public CCTouchDelegate {
public:
    Recorder(std::string name, std::vector<std::string>* log, bool claims = true)
        : m_name(std::move(name)), m_log(log), m_claims(claims) {}
    std::function<void()> onBegan;

    // The targeted dispatch reads this result as the claim; the hook runs first so it can change
    // the dispatcher mid-dispatch.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        m_log->push_back(m_name + " began");
        if (onBegan)
            onBegan();
        return m_claims;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { m_log->push_back(m_name + " moved"); }
    void ccTouchEnded(CCTouch*, CCEvent*) override { m_log->push_back(m_name + " ended"); }
    void ccTouchCancelled(CCTouch*, CCEvent*) override { m_log->push_back(m_name + " cancelled"); }
    void ccTouchesBegan(CCSet* set, CCEvent*) override {
        // Kept so a test can check the very set pointer that was passed in.
        lastSet = set;
        m_log->push_back(m_name + " set-began " + std::to_string(set->count()));
        if (onBegan)
            onBegan();
    }
    void ccTouchesEnded(CCSet* set, CCEvent*) override {
        m_log->push_back(m_name + " set-ended " + std::to_string(set->count()));
    }
    CCSet* lastSet = nullptr;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    bool m_claims;
};

class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher.init();
        touch.setTouchInfo(0, 10, 20);
        set.addObject(&touch);
    }
    void TearDown() override {
        // Delegates are removed and the pool drained before the touch leaves the set, because the
        // set and touch are fixture members.
        dispatcher.removeAllDelegates();
        drain();
        set.removeObject(&touch);
    }
    Recorder* make(const std::string& name, bool claims = true) {
        Recorder* r = new Recorder(name, &log, claims);
        owned.push_back(r);
        return r;
    }
    // Clears the current release pool, so any autoreleased hold dies at once and retain counts
    // show only lasting holds.
    static void drain() { CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear(); }
    void began() { dispatcher.touchesBegan(&set, nullptr); }
    void ended() { dispatcher.touchesEnded(&set, nullptr); }

    // Holds each Recorder's creation reference. Declared before the dispatcher, it is destroyed
    // after it, so recorders outlive it.
    struct Owned {
        std::vector<Recorder*> items;
        ~Owned() {
            for (Recorder* r : items)
                r->release();
        }
        void push_back(Recorder* r) { items.push_back(r); }
    } owned;
    CCTouchDispatcher dispatcher;
    CCTouch touch;
    CCSet set;
    std::vector<std::string> log;
};

// menu at -128 runs first, claims and swallows. zero and the standard layer never see the touch,
// and the end goes only to the claimer.
TEST_F(TouchDispatch, LowerPriorityFirstAndSwallowedTouchesStopThere) {
    dispatcher.addTargetedDelegate(make("zero"), 0, true);
    dispatcher.addTargetedDelegate(make("menu"), -128, true);
    dispatcher.addStandardDelegate(make("layer"), 0);
    began();
    ended();
    EXPECT_EQ(log, (std::vector<std::string>{"menu began", "menu ended"}));
}

// Claiming without swallowing passes the touch on, newest first among equal priorities, and
// standard delegates then get the one-touch set.
TEST_F(TouchDispatch, ClaimWithoutSwallowPassesOnAndTheNewestOfEqualPrioritiesComesFirst) {
    dispatcher.addTargetedDelegate(make("older"), 5, false);
    dispatcher.addTargetedDelegate(make("newer"), 5, false);
    dispatcher.addStandardDelegate(make("layer"), 0);
    began();
    EXPECT_EQ(log, (std::vector<std::string>{"newer began", "older began", "layer set-began 1"}));
}

TEST_F(TouchDispatch, RefusedBeginHearsNothingMoreOfThatTouch) {
    // It swallows but refuses the begin, so the touch passes to claims, and only claims hears the
    // move and end.
    dispatcher.addTargetedDelegate(make("refuses", false), 0, true);
    dispatcher.addTargetedDelegate(make("claims"), 1, false);
    began();
    dispatcher.touchesMoved(&set, nullptr);
    ended();
    EXPECT_EQ(log, (std::vector<std::string>{"refuses began", "claims began", "claims moved", "claims ended"}));
}

TEST_F(TouchDispatch, StandardDelegatesGetTheIncomingSetWhenNothingIsTargeted) {
    Recorder* layer = make("layer");
    dispatcher.addStandardDelegate(layer, 0);
    began();
    EXPECT_EQ(layer->lastSet, &set);
}

TEST_F(TouchDispatch, RegisteringTwiceKeepsTheFirst) {
    Recorder* r = make("r");
    dispatcher.addTargetedDelegate(r, 3, true);
    // Ignored: the handler keeps priority 3 and a begin logs once.
    dispatcher.addTargetedDelegate(r, -5, true);
    ASSERT_NE(dispatcher.findHandler(r), nullptr);
    EXPECT_EQ(dispatcher.findHandler(r)->getPriority(), 3);
    began();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TouchDispatch, SelfRemovalDuringADispatchTakesEffectAfterIt) {
    Recorder* leaver = make("leaver", false);
    Recorder* next = make("next", false);
    // Removed from its own callback, leaver does not stop next in the same dispatch, and it is
    // gone afterwards.
    leaver->onBegan = [&] { dispatcher.removeDelegate(leaver); };
    dispatcher.addTargetedDelegate(leaver, 0, true);
    dispatcher.addTargetedDelegate(next, 1, true);
    began();
    EXPECT_EQ(log, (std::vector<std::string>{"leaver began", "next began"}));
    EXPECT_EQ(dispatcher.findHandler(leaver), nullptr);
    log.clear();
    began();
    EXPECT_EQ(log, (std::vector<std::string>{"next began"}));
}

TEST_F(TouchDispatch, AddThenRemoveInOneDispatchLeavesNoTrace) {
    Recorder* host = make("host", false);
    Recorder* guest = make("guest");
    host->onBegan = [&] {
        dispatcher.addTargetedDelegate(guest, -10, true);
        dispatcher.removeDelegate(guest);
    };
    dispatcher.addTargetedDelegate(host, 0, true);
    began();
    drain();
    EXPECT_EQ(dispatcher.findHandler(guest), nullptr);
    // Adding and removing within one dispatch leaves only the creation reference once the pool is
    // drained.
    EXPECT_EQ(guest->retainCount(), 1u);
}

TEST_F(TouchDispatch, AddedDuringADispatchIsServedFromTheNextOne) {
    Recorder* host = make("host", false);
    Recorder* guest = make("guest", false);
    // The -10 guest is not served in the dispatch that added it; from the next one it runs before
    // host.
    host->onBegan = [&] { dispatcher.addTargetedDelegate(guest, -10, true); };
    dispatcher.addTargetedDelegate(host, 0, true);
    began();
    EXPECT_EQ(log, (std::vector<std::string>{"host began"}));
    host->onBegan = nullptr;
    log.clear();
    began();
    EXPECT_EQ(log, (std::vector<std::string>{"guest began", "host began"}));
}

TEST_F(TouchDispatch, ForcePriorityCapsOnlyLaterTargetedRegistrations) {
    Recorder* before = make("before");
    dispatcher.addTargetedDelegate(before, 0, true);
    dispatcher.setForcePrio(true);
    dispatcher.setTargetPrio(-200);
    struct Case {
        int asked, got;
    };
    // With forcing on and target -200, a registration gets the lower of its own and the forced
    // priority: 0 becomes -200, -300 stays -300. The earlier registration and standard delegates
    // keep 0.
    for (const Case& c : {Case{0, -200}, {-300, -300}, {-200, -200}}) {
        Recorder* r = make("r");
        dispatcher.addTargetedDelegate(r, c.asked, true);
        EXPECT_EQ(dispatcher.findHandler(r)->getPriority(), c.got) << "asked=" << c.asked;
    }
    EXPECT_EQ(dispatcher.findHandler(before)->getPriority(), 0);
    Recorder* standard = make("standard");
    dispatcher.addStandardDelegate(standard, 0);
    EXPECT_EQ(dispatcher.findHandler(standard)->getPriority(), 0);
}

TEST_F(TouchDispatch, DispatchOffCallsNoOneAndKeepsQueuedChanges) {
    Recorder* r = make("r");
    dispatcher.addStandardDelegate(r, 0);
    // While off, nothing is called, and the standard delegate is still registered when dispatch is
    // turned back on.
    dispatcher.setDispatchEvents(false);
    began();
    EXPECT_TRUE(log.empty());
    dispatcher.setDispatchEvents(true);
    began();
    EXPECT_EQ(log, (std::vector<std::string>{"r set-began 1"}));
}

TEST_F(TouchDispatch, HandlersKeepTheirDelegatesAliveUntilRemoved) {
    Recorder* r = make("r");
    dispatcher.addTargetedDelegate(r, 0, true);
    drain();
    // The creation reference plus the handler's hold; removing drops it to 1, and removing again
    // or passing null changes nothing.
    EXPECT_EQ(r->retainCount(), 2u);
    dispatcher.removeDelegate(r);
    EXPECT_EQ(r->retainCount(), 1u);
    dispatcher.removeDelegate(r);
    dispatcher.removeDelegate(nullptr);
}

}  // namespace
