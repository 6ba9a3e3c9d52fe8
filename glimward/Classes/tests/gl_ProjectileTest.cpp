// Projectiles from the bundle's description and effects sheet: the end burst on every ending but
// the time-out, a burst of its own for every projectile, and the trail following the flight.
#include <gtest/gtest.h>

#include "sprites/CCAnimationCache.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "Projectile.h"
#include "ProjectileAnimationManager.h"

namespace glimward::test {
namespace {

class SelfEndingProjectile : public Projectile {
public:
    // Returning true makes a special ending burst while the shot stays visible at full opacity, as
    // the ending test checks.
    bool specialDeactivate() override { return true; }
};

class ProjectileGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(160, 240, 1));
        // The effects sheet is loaded before any projectile is built from its frames.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Effects_spritesheet_01.plist");
        scene_ = CCNode::node();
        scene_->retain();
        scene_->onEnter();
    }
    void TearDown() override {
        scene_->onExit();
        scene_->removeAllChildrenWithCleanup(true);
        scene_->release();
        // The shared animation manager and both caches are purged so that each test loads the
        // bundle afresh.
        ProjectileAnimationManager::purgeSharedState();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    template <class T = Projectile>
    T* fired(const char* name, const std::string* trail = nullptr) {
        T* projectile = new T();
        EXPECT_TRUE(projectile->initWithSpriteFrameName(name, CGPointMake(4, 0), 5, trail));
        projectile->autorelease();
        projectile->setPosition(CGPointMake(60, 70));
        projectile->setBaseScale();
        scene_->addChild(projectile);
        projectile->activateObject(0);
        return projectile;
    }
    void run(float seconds) {
        // Ticks at 1/60 s, rounding to whole frames: 0.5 s gives 30 ticks.
        for (int frame = 0; frame < int(seconds * 60 + 0.5f); ++frame) tick(1.0f / 60);
    }

    CCNode* scene_ = nullptr;
};

TEST_F(ProjectileGLTest, TheHerosShotsAreDescribedInTheBundle) {
    // Both hero shots are 16 points wide and have a hit sound, a hit effect, and all four
    // animations.
    for (const char* name : {"kProjFire_Fireball", "kProjFrost_Frostbolt"}) {
        Projectile* p = fired(name);
        EXPECT_EQ(p->spriteWidth(), 16) << name;
        EXPECT_FALSE(p->hitSound().empty()) << name;
        EXPECT_TRUE(p->useHitEffect()) << name;
        EXPECT_NE(p->startAnim(), nullptr) << name;
        EXPECT_NE(p->middleAnim(), nullptr) << name;
        EXPECT_NE(p->absorbAnim(), nullptr) << name;
        EXPECT_NE(p->hitAnim(), nullptr) << name;
    }
}

// Of the five endings, only the fade leaves the burst idle. Every other ending starts it at the
// shot's x with grouped positioning.
TEST_F(ProjectileGLTest, EveryEndingButTheTimeOutBurstsWhereTheShotIs) {
    struct Case {
        int ending;
        bool burst;
    };
    for (const Case& c : {Case{kProjHit, true}, {kProjBounceOff, true}, {kProjAbsorbed, true}, {kProjSpecial, true},
                          {kProjFade, false}}) {
        Projectile* p = fired("kProjFire_Fireball");
        run(0.1f);
        // After 0.1 s of flight the burst is still idle, so any activation afterwards comes from
        // the ending.
        ASSERT_FALSE(p->hitEffect()->active());
        p->deactivateObject(c.ending);
        EXPECT_EQ(p->hitEffect()->active(), c.burst) << "ending " << c.ending;
        if (c.burst) {
            EXPECT_EQ(p->hitEffect()->position().x, p->position().x) << "ending " << c.ending;
            EXPECT_EQ(p->hitEffect()->positionType(), kCCPositionTypeGrouped);
        }
    }
    // This subclass's special ending starts only the burst and leaves the shot shown at opacity
    // 255.
    auto* own = fired<SelfEndingProjectile>("kProjFrost_Frostbolt");
    own->deactivateObject(kProjSpecial);
    EXPECT_TRUE(own->hitEffect()->active()) << "only the burst";
    EXPECT_TRUE(own->visible());
    EXPECT_EQ(own->opacity(), 255);
}

// Two projectiles with the same name get separate bursts, so one ending leaves the other's burst
// idle.
TEST_F(ProjectileGLTest, EachProjectileOfANameHasItsOwnBurst) {
    Projectile* first = fired("kProjFire_Fireball");
    Projectile* second = fired("kProjFire_Fireball");
    ASSERT_NE(first->hitEffect(), nullptr);
    EXPECT_NE(first->hitEffect(), second->hitEffect());
    first->deactivateObject(kProjHit);
    EXPECT_TRUE(first->hitEffect()->active());
    EXPECT_FALSE(second->hitEffect()->active());
}

TEST_F(ProjectileGLTest, TheTrailFollowsTheFlightAndStopsWithTheShot) {
    const std::string trail = "fireballHit.plist";
    Projectile* p = new Projectile();
    ASSERT_TRUE(p->initWithSpriteFrameName("kProjFire_Fireball", CGPointMake(4, 0), 5, &trail));
    p->autorelease();
    CCParticleSystemQuadExtra* emitter = p->emitter();
    ASSERT_NE(emitter, nullptr);
    // Before activation, the trail emitter exists but is hidden, stopped, and positioned relative
    // to the shot.
    EXPECT_FALSE(emitter->visible());
    EXPECT_FALSE(emitter->active());
    EXPECT_EQ(emitter->positionType(), kCCPositionTypeRelative);
    p->setPosition(CGPointMake(60, 70));
    p->setScale(2);
    // `setBaseScale` carries the shot's scale of 2 over to the trail emitter.
    p->setBaseScale();
    EXPECT_EQ(emitter->scale(), 2);
    scene_->addChild(p);
    p->activateObject(0);
    EXPECT_TRUE(emitter->visible());
    EXPECT_TRUE(emitter->active());
    run(0.5f);
    // After 0.5 s the emitter matches the shot's x, and the shot has moved more than 100 points to
    // the right of 60.
    EXPECT_EQ(emitter->position().x, p->position().x);
    EXPECT_GT(p->position().x, 60 + 4 * 25) << "flying right";
    p->deactivateObject(kProjHit);
    // Ending the shot stops its trail.
    EXPECT_FALSE(emitter->active());
}

}  // namespace
}  // namespace glimward::test
