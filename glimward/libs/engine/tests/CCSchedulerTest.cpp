/*
 * Drives the shared scheduler through its rules: the order in which updates and timers run, how
 * intervals and time scale shape the delta each callback receives, what happens when registrations
 * change in the middle of a tick, pausing, and requests made from another thread. Every test
 * starts and ends with a purged singleton. Probes write their calls into one shared EventLog, and
 * the test compares that log as a whole. TearDown then requires each probe's retain count to be
 * back at 1, so any hold the scheduler keeps too long fails the test that caused it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "actions/CCActionInstant.h"
#include "actions/CCActionManager.h"
#include "nodes/CCNode.h"
#include "director/CCScheduler.h"
#include "base/NSAutoreleasePool.h"
#include "TestObjects.h"

using namespace glimward;
using glimward::test::EventLog;
using glimward::test::Probe;

namespace {

class CCSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Purged before fetching, so a test never inherits registrations or a time scale left
        // behind by an earlier test.
        CCScheduler::purgeSharedScheduler();
        scheduler = CCScheduler::sharedScheduler();
    }
    void TearDown() override {
        CCScheduler::purgeSharedScheduler();
        // Drained before the counts are checked, so pending autoreleases have landed first.
        NSAutoreleasePool::currentPool()->drain();
        for (Probe* p : probes) {
            // 1 is the reference from new in probe(). Anything above it is a hold the scheduler or
            // a queued request never gave back.
            EXPECT_EQ(p->retainCount(), 1u) << p->name << " still held";
            p->release();
        }
    }
    // The fixture owns every probe made here and releases it in TearDown. A probe that the test
    // releases itself must be made with new directly.
    Probe* probe(const std::string& name) {
        probes.push_back(new Probe(name, &log));
        return probes.back();
    }
    void ticks(int n, float dt) {
        for (int i = 0; i < n; ++i) scheduler->tick(dt);
    }

    CCScheduler* scheduler = nullptr;
    std::vector<Probe*> probes;
    EventLog log;
};

// Negative priorities run first in ascending order (g at -5 before b at -1), then 0, then positive
// ascending (c, e, j at 1, then i at 3, then h at 7). Ties keep registration order, as with b, d
// and k at -1.
TEST_F(CCSchedulerTest, UpdatesRunNegativeThenZeroThenPositiveAndTiesInRegistrationOrder) {
    struct Reg { const char* name; int priority; };
    for (const Reg& r : {Reg{"c", 1}, {"a", 0}, {"b", -1}, {"d", -1}, {"e", 1}, {"f", 0}, {"g", -5}, {"h", 7},
                         {"i", 3}, {"j", 1}, {"k", -1}})
        scheduler->scheduleUpdateForTarget(probe(r.name), r.priority, false);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"g.update", "b.update", "d.update", "k.update", "a.update", "f.update", "c.update",
                             "e.update", "j.update", "i.update", "h.update"}));
}

TEST_F(CCSchedulerTest, SchedulingAnUpdateAgainChangesNothing) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 1, false);
    // The second registration's priority and paused flag are both ignored: b still runs unpaused
    // after a. The count of 2 shows a single hold.
    scheduler->scheduleUpdateForTarget(b, -3, true);
    EXPECT_EQ(b->retainCount(), 2u);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.update", "b.update"}));
}

TEST_F(CCSchedulerTest, TimeScaleScalesEveryDelta) {
    Probe* u = probe("u");
    Probe* t = probe("t");
    scheduler->scheduleUpdateForTarget(u, 0, false);
    scheduler->scheduleSelector(&Probe::tick, t, 0, false);
    scheduler->setTimeScale(0.5f);
    ticks(2, 1.0f / 60);
    // Time scale 0.5 halves the 1/60 step to 1/120 for both kinds.
    EXPECT_EQ(u->deltas, (std::vector<float>{1.0f / 120, 1.0f / 120}));
    EXPECT_EQ(t->deltas, (std::vector<float>{0, 1.0f / 120}));  // a timer's first tick only starts its clock
}

TEST_F(CCSchedulerTest, TimerFiresWhenItsIntervalHasPassedThenCountsAgain) {
    Probe* t = probe("t");
    scheduler->scheduleSelector(&Probe::tick, t, 0.5f, false);
    std::vector<int> firedAt;
    for (int i = 1; i <= 13; ++i) {
        size_t before = t->deltas.size();
        scheduler->tick(0.125f);
        if (t->deltas.size() > before) firedAt.push_back(i);
    }
    EXPECT_EQ(firedAt, (std::vector<int>{5, 9, 13}));
    EXPECT_EQ(t->deltas, (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

TEST_F(CCSchedulerTest, TimeBeyondTheIntervalIsNotCarriedOver) {
    Probe* t = probe("t");
    scheduler->scheduleSelector(&Probe::tick, t, 0.25f, false);
    ticks(4, 0.2f);  // elapsed 0, 0.2, 0.4 fires; 0.2
    // The callback receives the whole 0.4. The 0.15 beyond the interval is dropped, so the fourth
    // tick leaves elapsed at 0.2 instead of 0.35, which would have fired again.
    EXPECT_EQ(t->deltas, (std::vector<float>{0.4f}));
}

TEST_F(CCSchedulerTest, SchedulingASelectorAgainOnlyChangesItsInterval) {
    Probe* t = probe("t");
    scheduler->scheduleSelector(&Probe::tick, t, 1.0f, false);
    ticks(3, 0.25f);  // elapsed 0.5
    scheduler->scheduleSelector(&Probe::tick, t, 0.75f, false);
    ticks(1, 0.25f);
    EXPECT_EQ(t->deltas, (std::vector<float>{0.75f}));
    scheduler->tick(0.25f);
    EXPECT_EQ(t->deltas.size(), 1u);
}

TEST_F(CCSchedulerTest, TargetsTimersRunInTheOrderTheTargetsWereFirstScheduled) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleSelector(&Probe::tick, b, 0, false);
    scheduler->scheduleSelector(&Probe::tick, a, 0, false);
    scheduler->scheduleSelector(&Probe::tock, b, 0, false);
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->tick(0.1f);
    // Updates run before timers. Timers are grouped per target in the order the targets first
    // appeared, b before a, and within a target in the order they were scheduled.
    EXPECT_EQ(log, (EventLog{"a.update", "b.tick", "b.tock", "a.tick"}));
}

TEST_F(CCSchedulerTest, TimerThatUnschedulesItselfLetsTheNextOneRunAndTheEntryGoesAfterItsTurn) {
    Probe* a = probe("a");
    a->onTick = [this](Probe* self, float) { scheduler->unscheduleSelector(&Probe::tick, self); };
    a->onTock = [this](Probe* self, float) { scheduler->unscheduleSelector(&Probe::tock, self); };
    scheduler->scheduleSelector(&Probe::tick, a, 0, false);
    scheduler->scheduleSelector(&Probe::tock, a, 0, false);
    // Two timers on one target give one extra hold, not two. That hold goes only after the tick in
    // which the target's last timer removed itself.
    EXPECT_EQ(a->retainCount(), 2u);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.tick", "a.tock"}));
    EXPECT_EQ(a->retainCount(), 1u);
    scheduler->tick(0.1f);
    EXPECT_EQ(log.size(), 2u);
}

// Unscheduling everything from inside a's tick also removes a's pending tock and its update (which
// already ran this tick). The running callback may still touch its target, and b keeps ticking.
TEST_F(CCSchedulerTest, UnschedulingEverythingOfTheTickingTargetKeepsTheRunningTimerAlive) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    a->onTick = [this](Probe* self, float) {
        scheduler->unscheduleAllSelectorsForTarget(self);
        self->deltas.push_back(-1);  // the target and the timer are still usable here
    };
    scheduler->scheduleSelector(&Probe::tick, a, 0, false);
    scheduler->scheduleSelector(&Probe::tock, a, 0, false);
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(&Probe::tick, b, 0, false);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.update", "a.tick", "b.tick"}));
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.update", "a.tick", "b.tick", "b.tick"}));
}

// A timer added to the target whose timer is running is reached later in the same tick.
TEST_F(CCSchedulerTest, TimerAddedToTheTickingTargetRunsInTheSameTick) {
    Probe* a = probe("a");
    a->onTick = [this](Probe* self, float) { scheduler->scheduleSelector(&Probe::tock, self, 0, false); };
    scheduler->scheduleSelector(&Probe::tick, a, 0, false);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.tick", "a.tock"}));
}

// The target unschedules its own update, yet stays held through the rest of the tick, as b's check
// during its own update shows. It is released only once the tick ends, and it is not called again.
TEST_F(CCSchedulerTest, UpdateThatUnschedulesItselfStopsAndIsReleasedAtTheEndOfTheTick) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    unsigned heldDuringCall = 0;
    a->onUpdate = [&](Probe* self, float) {
        scheduler->unscheduleUpdateForTarget(self);
        heldDuringCall = self->retainCount();
    };
    b->onUpdate = [&](Probe*, float) { EXPECT_EQ(a->retainCount(), 2u) << "released before the tick ended"; };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->tick(0.1f);
    EXPECT_EQ(heldDuringCall, 2u);
    EXPECT_EQ(a->retainCount(), 1u);
    b->onUpdate = nullptr;
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.update", "b.update", "b.update"}));
}

// Only the scheduler holds loner after its own release. loner stays outside probes so TearDown
// does not release it again. It unschedules itself, and its .dead entry must come after
// after.update, that is, once the whole tick has finished.
TEST_F(CCSchedulerTest, TargetOnlyHeldByTheSchedulerDiesAfterTheTickNotDuringIt) {
    Probe* loner = new Probe("loner", &log);
    Probe* after = probe("after");
    scheduler->scheduleUpdateForTarget(loner, -1, false);
    loner->release();
    loner->onUpdate = [this](Probe* self, float) { scheduler->unscheduleUpdateForTarget(self); };
    scheduler->scheduleUpdateForTarget(after, 0, false);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"loner.update", "after.update", "loner.dead"}));
}

TEST_F(CCSchedulerTest, UnschedulingAnotherUpdateDuringTheTickSkipsIt) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    // b sits after a at the same priority, so removing it during a's update means b is never
    // called this tick.
    a->onUpdate = [&](Probe*, float) { scheduler->unscheduleUpdateForTarget(b); };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, EventLog{"a.update"});
}

// Removing and re-adding b inside one tick keeps its original slot, priority 0 and unpaused, on
// both ticks. It does not move after c at priority 5 or become paused, and it still holds b only
// once.
TEST_F(CCSchedulerTest, UnscheduleThenScheduleWithinATickKeepsTheFirstRegistration) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    a->onUpdate = [&](Probe*, float) {
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->scheduleUpdateForTarget(b, 5, true);
    };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    scheduler->scheduleUpdateForTarget(c, 1, false);
    scheduler->tick(0.1f);
    a->onUpdate = nullptr;
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.update", "b.update", "c.update", "a.update", "b.update", "c.update"}));
    EXPECT_EQ(b->retainCount(), 2u);
}

// late0 is placed right after a in the list being walked, yet does not run this tick. latePos
// lands in the positive-priority list, which is walked later, and does run.
TEST_F(CCSchedulerTest, UpdateRegisteredDuringATickRunsOnlyWhenItLandsAheadOfTheWalk) {
    Probe* a = probe("a");
    Probe* late0 = probe("late0");
    Probe* latePos = probe("latePos");
    a->onUpdate = [&](Probe*, float) {
        scheduler->scheduleUpdateForTarget(late0, 0, false);   // right after the entry being called
        scheduler->scheduleUpdateForTarget(latePos, 3, false);  // in a list walked later
    };
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.update", "latePos.update"}));
}

TEST_F(CCSchedulerTest, PausingATargetStopsItsTimersAndItsUpdate) {
    Probe* a = probe("a");
    Probe* updateOnly = probe("u");
    scheduler->scheduleSelector(&Probe::tick, a, 0, false);
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(updateOnly, 0, false);
    scheduler->pauseTarget(a);
    scheduler->pauseTarget(updateOnly);
    EXPECT_TRUE(scheduler->isTargetPaused(a));
    // Pausing an update-only target still stops its update, but isTargetPaused reports false for
    // it.
    EXPECT_FALSE(scheduler->isTargetPaused(updateOnly));  // only timers count
    scheduler->tick(0.1f);
    EXPECT_TRUE(log.empty());
    scheduler->resumeTarget(a);
    EXPECT_FALSE(scheduler->isTargetPaused(a));
    scheduler->tick(0.1f);
    // On resume a's update runs first, then its timer, as in any tick.
    EXPECT_EQ(log, (EventLog{"a.update", "a.tick"}));
}

TEST_F(CCSchedulerTest, TimerScheduledPausedWaitsForResume) {
    Probe* a = probe("a");
    scheduler->scheduleSelector(&Probe::tick, a, 0, true);
    scheduler->tick(0.1f);
    EXPECT_TRUE(log.empty());
    scheduler->resumeTarget(a);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, EventLog{"a.tick"});
}

// Calls made off the main thread are queued, and the next tick applies them in order. The count of
// 3 is the probe's own reference plus the two queued requests naming b. The action is not running
// yet, and nothing has been called.
TEST_F(CCSchedulerTest, RequestsFromAnotherThreadWaitForTheNextTickAndKeepTheirOrder) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    CCNode* node = CCNode::node();
    std::thread loader([&] {
        scheduler->scheduleSelector(&Probe::tick, a, 0, false);
        scheduler->scheduleUpdateForTarget(b, 0, false);
        scheduler->pauseTarget(b);
        node->runAction(CCCallFunc::actionWithTarget(a, &Probe::poke));
    });
    loader.join();
    EXPECT_EQ(b->retainCount(), 3u) << "held by both queued requests until the main thread applies them";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_TRUE(log.empty());
    scheduler->tick(0.1f);
    // The call action starts (and calls) when the main thread applies it; b was paused after it was registered.
    EXPECT_EQ(log, (EventLog{"a.poke", "a.tick"}));
    // Purged here because the fixture resets only the scheduler between tests.
    CCActionManager::purgeSharedManager();
}

// While the loader's hold is in place, neither a tick nor an explicit applyQueuedRequests applies
// the queued update. Only releaseQueuedRequests lets the next tick apply it.
TEST_F(CCSchedulerTest, AHeldQueueWaitsUntilItsBuilderLetsGo) {
    Probe* a = probe("a");
    std::thread loader([&] {
        scheduler->holdQueuedRequests();
        scheduler->scheduleUpdateForTarget(a, 0, false);
    });
    loader.join();
    scheduler->tick(0.1f);
    scheduler->applyQueuedRequests();
    EXPECT_TRUE(log.empty());
    scheduler->releaseQueuedRequests();
    scheduler->tick(0.1f);
    EXPECT_EQ(log, (EventLog{"a.update"}));
}

TEST_F(CCSchedulerTest, UnregisteredRemovalsAreIgnored) {
    Probe* a = probe("a");
    // Both arguments null returns quietly, while a null target or selector alone stops the process
    // in the death test below.
    scheduler->unscheduleSelector(static_cast<ccTimeSelector>(nullptr), nullptr);
    scheduler->unscheduleSelector(&Probe::tick, a);
    scheduler->unscheduleUpdateForTarget(a);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllSelectorsForTarget(a);
    scheduler->unscheduleAllSelectorsForTarget(nullptr);
    scheduler->scheduleSelector(&Probe::tick, a, 0, false);
    scheduler->unscheduleSelector(&Probe::tock, a);
    scheduler->tick(0.1f);
    EXPECT_EQ(log, EventLog{"a.tick"});
}

// The count of 3 is the probe plus one hold for its timers and one for its update.
// unscheduleAllSelectors gives both back, and the purge also releases b. The new scheduler has no
// entries and a time scale of 1, so the pointer must be fetched again after the purge.
TEST_F(CCSchedulerTest, UnscheduleAllAndPurgeReleaseEveryTarget) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleSelector(&Probe::tick, a, 0, false);
    scheduler->scheduleUpdateForTarget(a, -2, false);
    scheduler->scheduleUpdateForTarget(b, 4, false);
    EXPECT_EQ(a->retainCount(), 3u);
    scheduler->unscheduleAllSelectors();
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);

    scheduler->scheduleUpdateForTarget(b, 4, false);
    CCScheduler::purgeSharedScheduler();
    EXPECT_EQ(b->retainCount(), 1u);
    scheduler = CCScheduler::sharedScheduler();
    scheduler->tick(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scheduler->timeScale(), 1.0f);
}

// A standalone timer follows the same clock rule. The first 0.25 starts it, the second brings
// elapsed to 0.25, and the third fires with 0.5.
TEST_F(CCSchedulerTest, TimersCanBeMadeAndSteppedOnTheirOwn) {
    Probe* a = probe("a");
    CCTimer* timer = CCTimer::timerWithTarget(a, ccSelector(&Probe::tock), 0.5f);
    EXPECT_EQ(timer->interval(), 0.5f);
    EXPECT_EQ(timer->target(), a);
    for (int i = 0; i < 3; ++i) timer->update(0.25f);
    EXPECT_EQ(a->deltas, std::vector<float>{0.5f});
    EXPECT_NE(timer->description().find("| target:Probe"), std::string::npos) << timer->description();
}

// Each misuse runs in a child process, and each message is a regex, hence the escaped dots.
// sharedScheduler() is called before the lambda runs, so the shared instance already exists when a
// second new CCScheduler is attempted. The paused mismatch case schedules a second selector with a
// paused flag different from the target's first one.
TEST(CCSchedulerDeathTest, MisuseStopsWithItsMessage) {
    struct Case { const char* name; std::function<void(CCScheduler*, Probe*)> misuse; const char* message; };
    const std::vector<Case> cases = {
        {"second instance", [](CCScheduler*, Probe*) { new CCScheduler(); },
         "Attempted to allocate a second instance of a singleton\\."},
        {"timer init", [](CCScheduler*, Probe*) { (new CCTimer())->init(); }, "CCTimer: Init not supported\\."},
        {"null selector", [](CCScheduler* s, Probe* p) { s->scheduleSelector(ccTimeSelector(nullptr), p, 0, false); },
         "Argument selector must be non-nil"},
        {"null target", [](CCScheduler* s, Probe*) { s->scheduleSelector(&Probe::tick, nullptr, 0, false); },
         "Argument target must be non-nil"},
        {"paused mismatch",
         [](CCScheduler* s, Probe* p) {
             s->scheduleSelector(&Probe::tick, p, 0, false);
             s->scheduleSelector(&Probe::tock, p, 0, true);
         },
         "CCScheduler\\. Trying to schedule a selector with a pause value different than the target"},
        {"unschedule null target", [](CCScheduler* s, Probe*) { s->unscheduleSelector(&Probe::tick, nullptr); },
         "Target MUST not be nil"},
        {"unschedule null selector",
         [](CCScheduler* s, Probe* p) { s->unscheduleSelector(ccTimeSelector(nullptr), p); },
         "Selector MUST not be NULL"},
        {"pause null", [](CCScheduler* s, Probe*) { s->pauseTarget(nullptr); }, "target must be non nil"},
        {"resume null", [](CCScheduler* s, Probe*) { s->resumeTarget(nullptr); }, "target must be non nil"},
        {"is-paused null", [](CCScheduler* s, Probe*) { s->isTargetPaused(nullptr); }, "target must be non nil"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(c.misuse(CCScheduler::sharedScheduler(), new Probe()), c.message) << c.name;
    }
}

}  // namespace
