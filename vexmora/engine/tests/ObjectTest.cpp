/*
 * Checks the base object's id counter and reference count, and the autorelease pool manager's
 * push, pop and purge. It includes edge cases such as an object autoreleased twice, an object
 * destroyed while still in a pool, and an object autoreleased while a pool drains. Tracked raises
 * a caller's counter when destroyed, so each test can see exactly when a release reached zero.
 */
#include "CCArray.h"
#include "CCAutoreleasePool.h"
#include "CCGeometry.h"
#include "TestObjects.h"

using namespace engine;

using ObjectTest = PoolTest;

// Every construction, copy construction included, takes the next id: a, p, copied and b get
// consecutive ids. CCPoint carries an id, so it is counted too.
TEST_F(ObjectTest, EachConstructionTakesTheNextId) {
    CCObject a;
    CCPoint p(1, 2);
    CCPoint copied(p);
    CCObject b;
    EXPECT_EQ(p.m_uID, a.m_uID + 1);
    EXPECT_EQ(copied.m_uID, a.m_uID + 2);
    EXPECT_EQ(b.m_uID, a.m_uID + 3);
    // Assignment copies the value, never the identity or the count.
    copied = CCPoint(5, 6);
    EXPECT_EQ(copied.m_uID, a.m_uID + 2);
    EXPECT_EQ(copied.retainCount(), 1u);
    EXPECT_EQ(copied.x, 5);
}

// A new object starts with count 1. The retain makes it 2, so it is destroyed only at the second
// release.
TEST_F(ObjectTest, ReleaseToZeroDestroys) {
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    object->retain();
    EXPECT_EQ(object->retainCount(), 2u);
    object->release();
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

// Each autorelease adds one pool entry, so count 2 is matched by two releases at pop and the
// object is destroyed once.
TEST_F(ObjectTest, AutoreleasedTwiceIsReleasedTwiceAtPop) {
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    object->retain();
    object->autorelease();
    object->autorelease();
    EXPECT_TRUE(object->isManaged());
    EXPECT_EQ(CCPoolManager::sharedPoolManager()->getCurReleasePool()->count(), 2u);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, 1);
}

// create() autoreleases, and the retain makes the count 2. The pop then drops one, which leaves 1
// and unmanaged.
TEST_F(ObjectTest, CreatedAndRetainedSurvivesPopWithCountOne) {
    CCArray* array = CCArray::create();
    array->retain();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(array->retainCount(), 1u);
    EXPECT_FALSE(array->isManaged());
    array->release();
}

TEST_F(ObjectTest, ManagedObjectDestroyedEarlyLeavesThePool) {
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    object->autorelease();
    object->release();  // another owner drops the pool's reference
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(CCPoolManager::sharedPoolManager()->getCurReleasePool()->count(), 0u);
    CCPoolManager::sharedPoolManager()->pop();  // must not touch the destroyed object
    EXPECT_EQ(destroyed, 1);
}

// Popping the only pool keeps it as the current pool. Popping an upper pool drains it and goes
// back to the one below.
TEST_F(ObjectTest, PopKeepsTheBottomPoolAndRemovesUpperOnes) {
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    CCAutoreleasePool* bottom = manager->getCurReleasePool();
    manager->pop();
    EXPECT_EQ(manager->getCurReleasePool(), bottom);
    EXPECT_EQ(manager->poolCount(), 1u);

    manager->push();
    CCAutoreleasePool* middle = manager->getCurReleasePool();
    manager->push();
    int destroyed = 0;
    (new Tracked(&destroyed))->autorelease();
    manager->pop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(manager->poolCount(), 2u);
    EXPECT_EQ(manager->getCurReleasePool(), middle);
}

// After a purge there are no pools, and autorelease must push one rather than lose the object.
TEST_F(ObjectTest, AutoreleaseWithoutPoolPushesOne) {
    CCPoolManager::purgePoolManager();
    int destroyed = 0;
    (new Tracked(&destroyed))->autorelease();
    EXPECT_EQ(CCPoolManager::sharedPoolManager()->poolCount(), 1u);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, 1);
}

// Objects in both the lower and the pushed pool are destroyed by the purge.
TEST_F(ObjectTest, PurgeReleasesEveryPooledObject) {
    int destroyed = 0;
    (new Tracked(&destroyed))->autorelease();
    CCPoolManager::sharedPoolManager()->push();
    (new Tracked(&destroyed))->autorelease();
    CCPoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, 2);
}

// Destructors that autorelease while a pool drains: the new object waits for the next drain.
class AutoreleasesOnDestruction : public engine::CCObject {
public:
    explicit AutoreleasesOnDestruction(Tracked* late) : m_late(late) {}
    // Runs while a pool drains, so the late object enters a pool during the drain.
    ~AutoreleasesOnDestruction() override { m_late->autorelease(); }

private:
    Tracked* m_late;
};

// The first pop destroys the outer object, whose destructor autoreleases late; late must survive
// that pop and die at the next one.
TEST_F(ObjectTest, ObjectAutoreleasedDuringDrainLivesUntilNextPop) {
    int destroyed = 0;
    Tracked* late = new Tracked(&destroyed);
    (new AutoreleasesOnDestruction(late))->autorelease();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, 0);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(destroyed, 1);
}

// A plain object copies to null, equals only itself, cannot encode, and keeps its extra value.
TEST_F(ObjectTest, PlainObjectIsNotCopyable) {
    CCObject object;
    EXPECT_EQ(object.copy(), nullptr);
    EXPECT_TRUE(object.isEqual(&object));
    CCObject other;
    EXPECT_FALSE(object.isEqual(&other));
    EXPECT_FALSE(object.canEncode());
    object.setExtraValue(7);
    EXPECT_EQ(object.getExtraValue(), 7);
}
