/*
 * Tests reference counting and autorelease pools with Probe objects that write "name.dead" into
 * the fixture's EventLog when destroyed. Each test creates probes with a count of one, drives
 * retain, release, autorelease and pool drains, then compares the log with the expected order of
 * deaths. The death tests check that over-releasing and destroying pools out of order stop the
 * process with their assertion messages.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/NSAutoreleasePool.h"
#include "TestObjects.h"

using namespace glimward;
using glimward::test::EventLog;
using glimward::test::Probe;

namespace {

class NSObjectTest : public ::testing::Test {
protected:
    // Draining first empties the current pool of anything left by earlier tests, so drains and
    // pool counts here see only this test's objects.
    void SetUp() override { NSAutoreleasePool::currentPool()->drain(); }
    EventLog log;
};

TEST_F(NSObjectTest, LastReleaseDestroysTheObject) {
    Probe* p = new Probe("p", &log);
    EXPECT_EQ(p->retainCount(), 1u);
    EXPECT_EQ(p->retain(), p);
    EXPECT_EQ(p->retainCount(), 2u);
    p->release();
    EXPECT_TRUE(log.empty());
    // This release takes the count from 1 to 0, which deletes the probe and logs its death.
    p->release();
    EXPECT_EQ(log, EventLog{"p.dead"});
}

// Loader threads retain and release textures the main thread holds.
TEST_F(NSObjectTest, CountsStayExactWhenThreadsRetainAndReleaseAtOnce) {
    Probe* p = new Probe("p", &log);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([p] {
            // Four threads each run 20000 retain and release pairs. If any update to the count
            // were lost, it would not end at exactly 1.
            for (int i = 0; i < 20000; ++i) {
                p->retain();
                p->release();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(p->retainCount(), 1u);
    p->release();
    EXPECT_EQ(log, EventLog{"p.dead"});
}

TEST_F(NSObjectTest, PoolReleasesAutoreleasedObjectsWhenItDrainsInOrder) {
    Probe* a = new Probe("a", &log);
    Probe* b = new Probe("b", &log);
    a->autorelease();
    b->autorelease();
    // Two autoreleases and two retains bring b to a count of 3. The drain releases it twice,
    // leaving the 1 checked below.
    b->autorelease();
    b->retain();
    b->retain();
    EXPECT_TRUE(log.empty());
    NSAutoreleasePool::currentPool()->drain();
    EXPECT_EQ(log, EventLog{"a.dead"});
    EXPECT_EQ(b->retainCount(), 1u);
    b->release();
    EXPECT_EQ(log, (EventLog{"a.dead", "b.dead"}));
}

TEST_F(NSObjectTest, InnerPoolTakesAutoreleasesUntilItIsDestroyed) {
    Probe* outer = new Probe("outer", &log);
    outer->autorelease();
    {
        // A pool made on the stack becomes current. Leaving the block destroys it, which releases
        // "inner" at once, while "outer" waits in the enclosing pool.
        NSAutoreleasePool inner;
        EXPECT_EQ(NSAutoreleasePool::currentPool(), &inner);
        (new Probe("inner", &log))->autorelease();
        EXPECT_EQ(inner.count(), 1u);
    }
    EXPECT_EQ(log, EventLog{"inner.dead"});
    NSAutoreleasePool::currentPool()->drain();
    EXPECT_EQ(log, (EventLog{"inner.dead", "outer.dead"}));
}

TEST_F(NSObjectTest, DrainAlsoReleasesObjectsAutoreleasedWhileDraining) {
    NSAutoreleasePool pool;
    Probe* parent = new Probe("parent", &log);
    Probe* child = new Probe("child", &log);
    // The hook runs inside Poker's destructor during the drain, so child is autoreleased into the
    // pool that is draining. The drain must still release it before the pool's count reaches zero.
    parent->onPoke = [child](Probe*) { child->autorelease(); };
    struct Poker : NSObject {
        Probe* target;
        explicit Poker(Probe* p) : target(p) {}
        ~Poker() override { target->poke(); target->release(); }
    };
    (new Poker(parent))->autorelease();
    pool.drain();
    EXPECT_EQ(log, (EventLog{"parent.poke", "parent.dead", "child.dead"}));
    EXPECT_EQ(pool.count(), 0u);
}

TEST_F(NSObjectTest, EachThreadHasItsOwnPoolDrainedWhenTheThreadEnds) {
    Probe* p = new Probe("worker", &log);
    NSAutoreleasePool* mainPool = NSAutoreleasePool::currentPool();
    // The worker thread has its own current pool. That pool is drained when the thread ends, so
    // the probe is dead by the time join returns, and the main pool stays empty.
    std::thread worker([p, mainPool] {
        EXPECT_NE(NSAutoreleasePool::currentPool(), mainPool);
        p->autorelease();
    });
    worker.join();
    EXPECT_EQ(log, EventLog{"worker.dead"});
    EXPECT_EQ(mainPool->count(), 0u);
}

TEST_F(NSObjectTest, DescriptionNamesTheClass) {
    Probe* p = new Probe();
    EXPECT_EQ(p->className(), "Probe");
    // Calling rfind at position 0 checks only that the description starts with the prefix.
    EXPECT_EQ(p->description().rfind("<Probe = ", 0), 0u) << p->description();
    p->release();
}

// The pool's pending release stands for the only reference, so a direct release as well is one
// release too many.
TEST(NSObjectDeathTest, ReleasingWhatAPoolStillOwnsStops) {
    EXPECT_DEATH(
        {
            Probe* p = new Probe();
            p->autorelease();
            p->release();
        },
        "Assertion failed: NSObject: released more often than retained");
}

// The inner pool is current while the outer one is deleted, which must abort.
TEST(NSObjectDeathTest, PoolsMustBeDestroyedInnermostFirst) {
    EXPECT_DEATH(
        {
            auto* outer = new NSAutoreleasePool();
            NSAutoreleasePool inner;
            delete outer;
        },
        "NSAutoreleasePool: pools must be destroyed innermost first");
}

}  // namespace
