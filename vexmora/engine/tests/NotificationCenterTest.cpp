/*
 * Checks how the shared notification centre registers and removes observers. Each observer is
 * keyed by its target and event name: a second registration with the same key is ignored even when
 * the selector and object differ, and the centre does not retain its target. The fixture purges
 * the centre before the pool teardown so no observer outlives its test.
 */
#include "CCNotificationCenter.h"
#include "TestObjects.h"

using namespace engine;

namespace {

// The listeners live on the stack and are never notified; they serve only as targets and
// selectors.
class Listener : public CCObject {
public:
    void onForeground(CCObject*) {}
    void other(CCObject*) {}
};

class NotificationCenterTest : public PoolTest {
protected:
    void TearDown() override {
        CCNotificationCenter::purgeNotificationCenter();
        PoolTest::TearDown();
    }
    CCNotificationCenter* center() { return CCNotificationCenter::sharedNotificationCenter(); }
};

const char* const kForeground = "event_come_to_foreground";

}  // namespace

TEST_F(NotificationCenterTest, SecondRegistrationIsIgnored) {
    Listener t;
    center()->addObserver(&t, callfuncO_selector(Listener::onForeground), kForeground, nullptr);
    center()->addObserver(&t, callfuncO_selector(Listener::other), kForeground, &t);
    EXPECT_EQ(center()->observerCount(), 1u);
    // A count of 1 shows that registering did not retain the target.
    EXPECT_EQ(t.retainCount(), 1u);
    center()->removeObserver(&t, kForeground);
    EXPECT_EQ(center()->observerCount(), 0u);
    EXPECT_FALSE(center()->observerExisted(&t, kForeground));
}

TEST_F(NotificationCenterTest, TargetsAndNamesAreKeptApart) {
    Listener a, b;
    center()->addObserver(&a, callfuncO_selector(Listener::onForeground), kForeground, nullptr);
    center()->addObserver(&b, callfuncO_selector(Listener::onForeground), kForeground, nullptr);
    // This name differs from kForeground only in case, and it counts as a separate name.
    center()->addObserver(&a, callfuncO_selector(Listener::onForeground), "EVENT_COME_TO_FOREGROUND", nullptr);
    EXPECT_EQ(center()->observerCount(), 3u);
    center()->removeObserver(&a, kForeground);
    EXPECT_FALSE(center()->observerExisted(&a, kForeground));
    EXPECT_TRUE(center()->observerExisted(&b, kForeground));
    EXPECT_TRUE(center()->observerExisted(&a, "EVENT_COME_TO_FOREGROUND"));
}

TEST_F(NotificationCenterTest, PurgeStartsAFreshCentre) {
    Listener t;
    center()->addObserver(&t, callfuncO_selector(Listener::onForeground), kForeground, nullptr);
    CCNotificationCenter::purgeNotificationCenter();
    EXPECT_FALSE(center()->observerExisted(&t, kForeground));
    // Removing an observer that the fresh centre never had is harmless and leaves it empty.
    center()->removeObserver(&t, kForeground);
    EXPECT_EQ(center()->observerCount(), 0u);
}
