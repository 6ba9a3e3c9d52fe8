/*
 * Drives a CCScheduler through fixed update steps and checks what it called, in what order and
 * with what elapsed time. Each Probe target appends its name to the fixture's shared log when
 * called. Its optional hooks let a callback schedule or unschedule work in the middle of a tick.
 * Every test gets a fresh scheduler and a pushed autorelease pool, and probe() hands out
 * autoreleased targets. So a retain count of 1 means only the pool holds a target, and each timer
 * or update registration shows up as one more.
 */
#include "CCScheduler.h"
#include "TestObjects.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records every call it receives into a shared log, by name.
class Probe : public CCObject {
public:
    // The log pointer is borrowed from the fixture, which outlives every Probe it makes.
    Probe(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    // Called for update registrations, and logs the bare name so update order can be told apart
    // from timer calls.
    void update(float dt) override {
        m_log->push_back(m_name);
        call(onUpdate);
    }
    // Keeps each elapsed value so tests can check how much time a timer had gathered when it
    // fired.
    void tick(float elapsed) {
        ticks.push_back(elapsed);
        m_log->push_back(m_name + ".tick");
        call(onTick);
    }
    // A second selector on the same target, so two timers on one Probe leave different log
    // entries.
    void tock(float elapsed) {
        m_log->push_back(m_name + ".tock");
        call(onTock);
    }

    // Elapsed values in firing order, one per tick call.
    std::vector<float> ticks;
    // Run after the log entry is written; an empty function is skipped.
    std::function<void()> onUpdate, onTick, onTock;

private:
    // A copy, so a callback may clear itself while it runs.
    static void call(std::function<void()> f) {
        if (f) f();
    }

    std::vector<std::string>* m_log;
    std::string m_name;
};

// Creates the scheduler after the pool is pushed and releases it before the pool is purged, so the
// scheduler's holds on targets are let go while the pool still exists.
class SchedulerTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        scheduler = new CCScheduler();
    }
    void TearDown() override {
        scheduler->release();
        PoolTest::TearDown();
    }
    // Autoreleased, so until something retains it the pool holds the only reference.
    Probe* probe(const std::string& name) {
        Probe* p = new Probe(&log, name);
        p->autorelease();
        return p;
    }
    // Calls update n times with the same dt; tests count the first call as the one that starts
    // timer clocks.
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) scheduler->update(dt);
    }

    CCScheduler* scheduler = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

// The first step only starts the clock; the steps after add 0.2 and then 0.4, both under 0.5. The
// fourth step reaches 0.6 and fires with 0.6, and the count restarts, so the fifth step (0.2) does
// not fire.
TEST_F(SchedulerTest, FirstStepOnlyStartsTheClock) {
    Probe* p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0.5f, false);
    steps(3, 0.2f);
    EXPECT_TRUE(p->ticks.empty());
    steps(1, 0.2f);
    ASSERT_EQ(p->ticks.size(), 1u);
    EXPECT_NEAR(p->ticks[0], 0.6f, 1e-5);
    steps(1, 0.2f);
    EXPECT_EQ(p->ticks.size(), 1u);
}

TEST_F(SchedulerTest, RepeatCountsAndDelays) {
    struct Case {
        unsigned int repeat;
        float interval, delay, dt;
        int stepCount;
        std::vector<float> fired;
    };
    // Traces: repeat 2 at interval 0 fires 1+2 times at 0.1 each. Delay 1 with dt 0.3 gathers 0.3,
    // 0.6, 0.9, then fires at 1.2, and repeat 0 ends it. Delay 1 with dt 0.5 fires at 1.0, then
    // once more after 0.5.
    for (const Case& c : {Case{2, 0, 0, 0.1f, 6, {0.1f, 0.1f, 0.1f}}, Case{0, 5, 1, 0.3f, 8, {1.2f}},
                          Case{1, 0.5f, 1, 0.5f, 6, {1.0f, 0.5f}}}) {
        Probe* p = probe("p");
        p->retain();
        scheduler->scheduleSelector(schedule_selector(Probe::tick), p, c.interval, false, c.repeat, c.delay);
        // One reference each from the pool, the extra retain and the timer.
        EXPECT_EQ(p->retainCount(), 3u);
        steps(c.stepCount, c.dt);
        ASSERT_EQ(p->ticks.size(), c.fired.size()) << "repeat " << c.repeat;
        for (size_t i = 0; i < c.fired.size(); ++i) {
            EXPECT_NEAR(p->ticks[i], c.fired[i], 1e-5) << "repeat " << c.repeat << " firing " << i;
        }
        // Spent timers are gone and no longer hold their target.
        EXPECT_EQ(p->retainCount(), 2u) << "repeat " << c.repeat;
        // Drops the extra retain so the pool's reference is the last one.
        p->release();
    }
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Probe* p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 1.0f, false);
    steps(3, 0.4f);  // start, 0.4, 0.8
    // Re-scheduling keeps the 0.8 already gathered, so the next 0.4 step gives 1.2, past the new
    // 0.5 interval, and fires with 1.2.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0.5f, false);
    steps(1, 0.4f);
    ASSERT_EQ(p->ticks.size(), 1u);
    EXPECT_NEAR(p->ticks[0], 1.2f, 1e-5);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationBeforeTimers) {
    // INT_MIN runs first, then -1s in registration order, then 0, then 5s in registration order.
    // The interval-0 timer fires only on the second step, after all updates.
    const std::vector<std::pair<const char*, int>> registrations{{"a5", 5}, {"b-1", -1}, {"c0", 0}, {"d-1", -1},
                                                                 {"e5", 5}, {"actions", INT_MIN}};
    for (const auto& r : registrations) {
        scheduler->scheduleUpdateForTarget(probe(r.first), r.second, false);
    }
    Probe* timed = probe("t");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), timed, 0, false);
    steps(2, 0.1f);
    EXPECT_EQ(log, (Log{"actions", "b-1", "d-1", "c0", "a5", "e5", "actions", "b-1", "d-1", "c0", "a5", "e5",
                        "t.tick"}));
}

TEST_F(SchedulerTest, RegisteringAnUpdateTwiceKeepsTheFirstPriority) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, 1, false);
    scheduler->scheduleUpdateForTarget(b, 2, false);
    // Ignored: a keeps priority 1 and runs before b, and its retain count shows only one hold was
    // added.
    scheduler->scheduleUpdateForTarget(a, 3, false);
    steps(1, 0.1f);
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(a->retainCount(), 2u);
}

// Updates run from the first step, so the log gets "p" twice before the pause. The three paused
// steps add no log entries and no time, and the step after resuming takes the timer from 0.6 to
// 1.2, which fires.
TEST_F(SchedulerTest, PausedTargetsKeepTheirElapsedTime) {
    Probe* p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 1.0f, false);
    scheduler->scheduleUpdateForTarget(p, 0, false);
    steps(2, 0.6f);  // start, 0.6
    scheduler->pauseTarget(p);
    steps(3, 0.6f);
    EXPECT_EQ(log, (Log{"p", "p"}));
    scheduler->resumeTarget(p);
    steps(1, 0.6f);
    ASSERT_EQ(p->ticks.size(), 1u);
    EXPECT_NEAR(p->ticks[0], 1.2f, 1e-5);
    EXPECT_EQ(log.back(), "p.tick");
}

TEST_F(SchedulerTest, RegistrationPausedFromTheStart) {
    Probe* p = probe("p");
    // The last argument starts both registrations paused, so nothing runs.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0, true);
    scheduler->scheduleUpdateForTarget(p, 0, true);
    steps(3, 0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, MinPriorityZeroKeepsOnlyNegativeUpdates) {
    Probe* neg = probe("neg");
    Probe* zero = probe("zero");
    Probe* pos = probe("pos");
    Probe* timed = probe("timed");
    scheduler->scheduleUpdateForTarget(neg, -3, false);
    scheduler->scheduleUpdateForTarget(zero, 0, false);
    scheduler->scheduleUpdateForTarget(pos, 2, false);
    scheduler->scheduleUpdateForTarget(timed, -1, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), timed, 0, false);
    // Updates at priority 0 and above are removed and released, and the expected log shows the
    // timer is gone too. Only the -3 and -1 updates still run.
    scheduler->unscheduleAllSelectorsWithMinPriority(0);
    steps(3, 0.1f);
    EXPECT_EQ(log, (Log{"neg", "timed", "neg", "timed", "neg", "timed"}));
    EXPECT_EQ(zero->retainCount(), 1u);
    EXPECT_EQ(pos->retainCount(), 1u);
}

TEST_F(SchedulerTest, TimerUnschedulingItselfDoesNotSkipTheNext) {
    Probe* p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tock), p, 0, false);
    // Step 1 starts the clocks; in step 2 tick removes itself and tock still runs; step 3 runs
    // only tock.
    p->onTick = [&] { scheduler->unscheduleSelector(schedule_selector(Probe::tick), p); };
    steps(3, 0.1f);
    EXPECT_EQ(log, (Log{"p.tick", "p.tock", "p.tock"}));
}

TEST_F(SchedulerTest, TargetUnschedulingEverythingFromItsCallbackIsRemovedAfterItsTurn) {
    int destroyed = 0;
    // Never scheduled; releasing it must destroy it exactly once.
    Tracked* owner = new Tracked(&destroyed);
    Probe* p = new Probe(&log, "p");
    Probe* next = probe("next");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tock), p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), next, 0, false);
    // Removing every selector of p from its own tick skips its tock that step. The next target's
    // timer still runs, and p is not called again.
    p->onTick = [&] { scheduler->unscheduleAllSelectorsForTarget(p); };
    p->release();  // the scheduler is the only owner now
    steps(3, 0.1f);
    EXPECT_EQ(log, (Log{"p.tick", "next.tick", "next.tick"}));
    owner->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SchedulerTest, CallbackDestroyingTheNextTargetIsSafe) {
    Probe* first = probe("first");
    Probe* victim = new Probe(&log, "victim");
    Probe* last = probe("last");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), first, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), victim, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), last, 0, false);
    // The scheduler now holds victim's only reference; the first step starts every clock and logs
    // nothing.
    victim->release();
    steps(1, 0.1f);
    // Unschedules victim from inside the tick just before its turn and clears the hook so it runs
    // once; victim must never be called.
    first->onTick = [&] {
        scheduler->unscheduleAllSelectorsForTarget(victim);
        first->onTick = nullptr;
    };
    steps(2, 0.1f);
    EXPECT_EQ(log, (Log{"first.tick", "last.tick", "first.tick", "last.tick"}));
}

TEST_F(SchedulerTest, UpdateUnscheduledDuringTheTickIsSkippedThenReleased) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    for (Probe* p : {a, b, c}) scheduler->scheduleUpdateForTarget(p, 1, false);
    // b is skipped in the same tick, and once the step ends the scheduler's hold is gone, leaving
    // only the pool's.
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(b);
        a->onUpdate = nullptr;
    };
    steps(1, 0.1f);
    EXPECT_EQ(log, (Log{"a", "c"}));
    EXPECT_EQ(b->retainCount(), 1u);
    steps(1, 0.1f);
    EXPECT_EQ(log, (Log{"a", "c", "a", "c"}));
}

TEST_F(SchedulerTest, UnscheduleThenRescheduleInOneTickKeepsTheUpdate) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleUpdateForTarget(b, 0, false);
    // Removing and re-adding b within a's callback leaves b running at its place in both steps.
    a->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(b);
        scheduler->scheduleUpdateForTarget(b, 0, false);
    };
    steps(2, 0.1f);
    EXPECT_EQ(log, (Log{"a", "b", "a", "b"}));
}

TEST_F(SchedulerTest, WorkAddedDuringTheTickLandsInOrder) {
    Probe* a = probe("a");
    Probe* late = probe("late");
    Probe* fresh = probe("fresh");
    scheduler->scheduleUpdateForTarget(a, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a, 0, false);
    // Step 1 logs a then late, and the timer's clock starts. Step 2 adds a.tick, and the tick hook
    // adds two timers that do not fire in that step. Step 3 logs a, late, a.tick, then a.tock and
    // fresh.tick.
    a->onUpdate = [&] {
        // Lands after the running entry: called in this tick.
        scheduler->scheduleUpdateForTarget(late, 1, false);
        a->onUpdate = nullptr;
    };
    a->onTick = [&] {
        scheduler->scheduleSelector(schedule_selector(Probe::tock), a, 0, false);
        scheduler->scheduleSelector(schedule_selector(Probe::tick), fresh, 0, false);
        a->onTick = nullptr;
    };
    steps(3, 0.1f);
    EXPECT_EQ(log, (Log{"a", "late", "a", "late", "a.tick", "a", "late", "a.tick", "a.tock", "fresh.tick"}));
}

TEST_F(SchedulerTest, DestructionReleasesEveryTarget) {
    Probe* p = probe("p");
    p->retain();
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p, 0, false);
    scheduler->scheduleUpdateForTarget(p, -5, false);
    // Pool, extra retain, timer and update.
    EXPECT_EQ(p->retainCount(), 4u);
    scheduler->release();
    // TearDown needs a scheduler to release; the count of 2 shows the old one dropped both holds.
    scheduler = new CCScheduler();
    EXPECT_EQ(p->retainCount(), 2u);
    p->release();
}

TEST_F(SchedulerTest, NullTargetsAndSelectorsAreIgnored) {
    Probe* p = probe("p");
    // Null selectors or targets register nothing, and unscheduling what was never scheduled leaves
    // the count at the pool's 1.
    scheduler->scheduleSelector(nullptr, p, 0, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), nullptr, 0, false);
    scheduler->scheduleUpdateForTarget(nullptr, 0, false);
    scheduler->unscheduleSelector(schedule_selector(Probe::tick), p);
    scheduler->unscheduleUpdateForTarget(p);
    scheduler->unscheduleAllSelectorsForTarget(nullptr);
    steps(2, 0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->retainCount(), 1u);
}
