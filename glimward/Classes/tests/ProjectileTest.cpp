// Projectiles over a fixture description and frames without textures: construction from the name,
// the flight step, the pulse, the endings and the bounce-off, the start-then-middle animations, and
// the play layer's factory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Arrow.h"
#include "sprites/CCAnimationCache.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "PlayWorldTest.h"
#include "ProjectileAnimationManager.h"
#include "platform/LogCapture.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

// Fixture directory that SetUp makes the bundle path, so projectile descriptions are read from it
// and a name such as "../trail.plist" points outside it.
const std::string kFixtures = std::string(TEST_SOURCE_DIR) + "/fixtures/projectiles";

// A subclass that handles striking a block itself.
class SelfEndingProjectile : public Projectile {
public:
    // Returning true tells the base class that this subclass handles striking a block itself. The
    // test below expects such a shot to stay visible after the hit, so no ending animation or
    // hiding follows.
    bool specialDeactivate() override { return true; }
};

// Frame cells 10 points wide: for "kProjFire_Full" start i at x = 10 i, middle at 100 + 10 i, absorb
// at 200 + 10 i, hit at 300 + 10 i; the shown frame reads back from the texture rectangle.
class ProjectileTest : public PlayWorldTest {
protected:
    // The bundle path is set before any projectile is made. Each frame has no texture, and its x
    // coordinate identifies it. The loop gives kProjFire_Full start 10, 20, middle 110, 120,
    // absorb 210, 220 and hit 310, 320. The other names get only the frames added one by one
    // below.
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(2000, 1000);
        CCFileUtils::setBundlePath(kFixtures);
        const char* parts[] = {"start", "middle", "absorb", "hit"};
        for (int p = 0; p < 4; ++p)
            for (int i = 1; i <= 2; ++i) addFrame("kProjFire_Full_" + std::string(parts[p]) + "_", i, 100 * p + 10 * i);
        addFrame("kProjFrost_Bare_start_", 1, 400);
        addFrame("kProjDark_Middle_start_", 1, 500);
        addFrame("kProjDark_Middle_middle_", 1, 510);
        addFrame("kProjDark_Middle_middle_", 2, 520);
        addFrame("kProjMagic_Unlisted_start_", 1, 600);
        // The container is entered once here, so the projectiles added to it later are running and
        // their actions advance under run().
        container_ = CCNode::node();
        container_->onEnter();
    }
    // Children are exited and removed before the shared caches are purged and the bundle path is
    // cleared. This leaves the next test with no cached frames, animations or projectile state.
    void TearDown() override {
        container_->onExit();
        container_->removeAllChildrenWithCleanup(true);
        ProjectileAnimationManager::purgeSharedState();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCFileUtils::setBundlePath("");
        PlayWorldTest::TearDown();
    }
    // For example, prefix "kProjFire_Full_start_" with i = 1 and x = 10 registers
    // "kProjFire_Full_start_001.png" as a 10 by 10 rectangle at (10, 0). The eight-byte buffer
    // holds any three-digit number.
    static void addFrame(const std::string& prefix, int i, float x) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(x, 0, 10, 10)), prefix + number + ".png");
    }
    // Made, placed at (100, 100) and running in the scene.
    template <class T = Projectile>
    T* made(const std::string& name, CGPoint speed = CGPointMake(3, 1), float seconds = 5) {
        // On a failed init, release balances new and nothing is returned. On success, autorelease
        // leaves the container as the lasting owner.
        T* projectile = new T();
        if (!projectile->initWithSpriteFrameName(name, speed, seconds, nullptr)) {
            projectile->release();
            return nullptr;
        }
        projectile->autorelease();
        projectile->setPlayLayer(layer_);
        projectile->setPosition(CGPointMake(100, 100));
        // The current scale is recorded as the base that the pulse and the endings return to. A
        // test that rescales a projectile must call this again.
        projectile->setBaseScale();
        container_->addChild(projectile);
        return projectile;
    }
    // Rounds the texture rectangle's x to the nearest integer, which names the frame shown (10,
    // 110, 310, 400 and so on).
    static int shownCell(Projectile* p) { return static_cast<int>(p->textureRect().origin.x + 0.5f); }

    CCNode* container_ = nullptr;
};

// Fire_Full is expected to be 12 by 8 with animations, Frost_Bare 6 by 6 without, and
// Magic_Unlisted 0 by 0. The radius stays 10 in every case, and a new projectile is hidden and
// inactive.
TEST_F(ProjectileTest, TheNameGivesTypeSizeAndAnimations) {
    struct Case {
        const char* name;
        int projType;
        float width, height;
        bool animated;
    };
    for (const Case& c : {Case{"kProjFire_Full", kProjTypeFire, 12, 8, true}, {"kProjFrost_Bare", kProjTypeFrost, 6, 6, false},
                          {"kProjMagic_Unlisted", kProjTypeMagic, 0, 0, false}}) {
        Projectile* p = made(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->myType(), kEntityProjectile);
        EXPECT_EQ(p->projType(), c.projType) << c.name;
        EXPECT_EQ(p->spriteWidth(), c.width) << c.name;
        EXPECT_EQ(p->spriteHeight(), c.height) << c.name;
        EXPECT_EQ(p->baseSpriteWidth(), c.width) << c.name;
        EXPECT_EQ(p->startAnim() != nullptr, c.animated) << c.name;
        EXPECT_EQ(p->hitAnim() != nullptr, c.animated) << c.name;
        EXPECT_FALSE(p->visible());
        EXPECT_FALSE(p->activated());
        EXPECT_EQ(p->radius(), 10) << "the height of its texture rectangle";
        EXPECT_EQ(p->projName(), c.name);
    }
    // A null name falls back to the fire type.
    EXPECT_EQ(Projectile::getProjTypeFromName(nullptr), kProjTypeFire);
}

// With no "_start_001" frame for the name, the static factory returns null and logs exactly one
// line, and the play layer's factory returns null as well.
TEST_F(ProjectileTest, ANameWithoutItsFirstFrameMakesNothingAndOneLogLine) {
    platform::LogCapture log;
    EXPECT_EQ(Projectile::createProjectile("kProjFire_Missing", CGPointMake(1, 0), 1, nullptr), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(layer_->createProjectile(CGPointZero, 1, CGPointMake(1, 0), 1, "kProjFire_Missing", nullptr), nullptr);
}

// Making Frost_Bare logs two lines and leaves it with no hit sound or burst. Making it again with
// an outside trail path logs those two lines once more plus one for the trail, so 2 + 2 + 1 = 5.
TEST_F(ProjectileTest, FileNamesOutsideTheBundleAreRefused) {
    platform::LogCapture log;
    Projectile* p = made("kProjFrost_Bare");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hitSound(), "");
    EXPECT_FALSE(p->useHitEffect());
    EXPECT_EQ(log.lines.size(), 2u) << "one line for the sound, one for the burst";
    const std::string outside = "../trail.plist";
    EXPECT_NE(Projectile::createProjectile("kProjFrost_Bare", CGPointMake(1, 0), 1, &outside), nullptr);
    EXPECT_EQ(log.lines.size(), 5u) << "and one for the trail";
}

// With speed (3, 1) and a step of 1 a frame, three frames move the shot (9, 3). That gives (109,
// 103) flying right, and with x mirrored (91, 103) flying left. Activating it again while it flies
// does not move it back, and after being set to (0, 0) it advances 3 * direction in one frame.
TEST_F(ProjectileTest, AFiredProjectileFliesStraightAtItsSpeedAndCannotBeFiredAgain) {
    struct Case {
        float direction;
        CGPoint after3;
    };
    for (const Case& c : {Case{1, CGPointMake(109, 103)}, {-1, CGPointMake(91, 103)}}) {
        Projectile* p = made("kProjFrost_Bare");
        p->setBulletDirection(c.direction);
        p->activateObject(0);
        EXPECT_TRUE(p->visible());
        EXPECT_TRUE(layer_->collisionRegProj()->containsObject(p));
        EXPECT_EQ(p->flipX(), c.direction == 1) << "mirrored when flying right";
        run(3.0f / 60);
        EXPECT_NEAR(p->position().x, c.after3.x, 1e-3) << "dt 1 a frame: no gravity";
        EXPECT_NEAR(p->position().y, c.after3.y, 1e-3);
        p->setPosition(CGPointMake(0, 0));
        p->activateObject(0);
        EXPECT_EQ(p->position().x, 0) << "a shot in flight is not fired again";
        run(1.0f / 60);
        EXPECT_NEAR(p->position().x, 3 * c.direction, 1e-3) << "and keeps flying";
    }
}

// With a base scale of 2, the pulse alternates between (2.4, 1.6) and (1.6, 2.4), which is 20
// percent either way on opposite axes. t carries the elapsed time, so each sample is read one
// frame after its time.
TEST_F(ProjectileTest, WithoutAStartAnimationItPulsesOnItsFirstFrame) {
    Projectile* p = made("kProjFrost_Bare");
    p->setScale(2);
    p->setBaseScale();
    p->activateObject(0);
    EXPECT_EQ(shownCell(p), 400);
    struct Sample {
        float at, x, y;
    };
    float t = 0;
    for (const Sample& s : {Sample{0.3f, 2.4f, 1.6f}, {0.6f, 1.6f, 2.4f}, {0.9f, 2.4f, 1.6f}}) {
        run(s.at - t + 1.0f / 60);
        t = s.at + 1.0f / 60;
        EXPECT_NEAR(p->scaleX(), s.x, 0.02f) << "at " << s.at;
        EXPECT_NEAR(p->scaleY(), s.y, 0.02f) << "at " << s.at;
    }
}

// Reading from 0.05 s every 0.1 s shows start 10, 20, then middle 110, 120 and 110 again, so the
// middle loops and the start does not.
TEST_F(ProjectileTest, TheStartAnimationRunsIntoTheLoopedMiddle) {
    Projectile* p = made("kProjFire_Full");
    p->activateObject(0);
    const int expected[] = {10, 20, 110, 120, 110};
    run(0.05f, 0.01f);
    for (int cell : expected) {
        EXPECT_EQ(shownCell(p), cell);
        run(0.1f, 0.01f);
    }
    // With a middle but no start it pulses, and loops only when told.
    Projectile* middleOnly = made("kProjDark_Middle");
    middleOnly->activateObject(0);
    run(0.25f);
    EXPECT_EQ(shownCell(middleOnly), 500);
    EXPECT_NE(middleOnly->scaleX(), 1.0f) << "pulsing";
    middleOnly->runLoopedAnimation();
    run(0.05f);
    EXPECT_EQ(shownCell(middleOnly), 510);
}

// Fire_Full shows hit 310, absorb 210, its flight frame 110 on a fade, and hit 310 on the special
// ending. Each of these lasts up to 0.25 s, and a bounce-off lasts up to 0.75 s. Frost_Bare has no
// animations and hides as soon as it is hit or absorbed.
TEST_F(ProjectileTest, EachEndingLooksAsItsKindSays) {
    struct Case {
        const char* name;
        int ending;
        int cellDuring;    // shown 0.05 s after the end; -1 when hidden at once
        float secondsToGo;  // until it is hidden and ready again
    };
    const Case cases[] = {
        {"kProjFire_Full", kProjHit, 310, 0.2f},      {"kProjFire_Full", kProjAbsorbed, 210, 0.2f},
        {"kProjFire_Full", kProjFade, 110, 0.2f},     {"kProjFire_Full", kProjSpecial, 310, 0.2f},
        {"kProjFrost_Bare", kProjHit, -1, 0},         {"kProjFrost_Bare", kProjAbsorbed, -1, 0},
        {"kProjFire_Full", kProjBounceOff, 10, 0.7f},
    };
    for (const Case& c : cases) {
        Projectile* p = made(c.name);
        p->activateObject(0);
        run(0.25f);
        p->deactivateObject(c.ending);
        EXPECT_FALSE(p->activated());
        EXPECT_FALSE(layer_->collisionRegProj()->containsObject(p));
        if (c.cellDuring < 0) {
            EXPECT_FALSE(p->visible()) << c.name << " ending " << c.ending << " vanishes at once";
        } else {
            run(0.05f);
            EXPECT_TRUE(p->visible()) << c.name << " ending " << c.ending;
            EXPECT_EQ(shownCell(p), c.cellDuring) << c.name << " ending " << c.ending;
            run(c.secondsToGo);
            EXPECT_FALSE(p->visible()) << c.name << " ending " << c.ending;
        }
        // After any ending, the first start frame (10 for Fire_Full, 400 for Frost_Bare) and full
        // opacity are restored, so the shot can be fired again looking new.
        EXPECT_EQ(shownCell(p), std::string(c.name) == "kProjFire_Full" ? 10 : 400) << "the first frame is back";
        EXPECT_EQ(p->opacity(), 255);
        p->deactivateObject(kProjHit);
        EXPECT_FALSE(p->visible()) << "a second end changes nothing";
        p->activateObject(0);
        EXPECT_TRUE(p->activated()) << "ready to be fired again";
    }
}

// The shot is at y 100, so a surface at 120 lies above it and one at 90 below. The timed shot has
// a maximum flight time of 0.5 s. After that it is inactive but still fading, and it is hidden
// within 0.25 s more.
TEST_F(ProjectileTest, ASubclassHandlingBlocksKeepsItsShowAndTheTimeOutFades) {
    auto* p = made<SelfEndingProjectile>("kProjFire_Full");
    p->activateObject(0);
    EXPECT_TRUE(p->collideWithGround(1, 120, false, nullptr)) << "a surface above the shot";
    EXPECT_FALSE(p->activated());
    run(0.5f);
    EXPECT_TRUE(p->visible()) << "the subclass decides how it ends";

    Projectile* timed = made("kProjFrost_Bare", CGPointMake(1, 0), 0.5f);
    timed->activateObject(0);
    EXPECT_FALSE(timed->collideWithGround(1, 90, false, nullptr)) << "a surface below the shot";
    run(0.5f + 1.0f / 60);
    EXPECT_FALSE(timed->activated()) << "timed out";
    EXPECT_TRUE(timed->visible()) << "fading";
    run(0.25f);
    EXPECT_FALSE(timed->visible());
}

// Over seeds 1 to 5 and both directions, a bounce-off is expected to turn the shot 180 to 360
// degrees by about 0.37 s. By about 0.77 s it should be 50 to 125 points back against its flight
// and 50 to 100 points lower, then hidden with rotation 15.
TEST_F(ProjectileTest, ABounceOffFliesBackDownAndTurnsBySeededAmounts) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        for (float direction : {1.0f, -1.0f}) {
            platform::seedRandom(seed);
            Projectile* p = made("kProjFrost_Bare");
            p->setBaseRotation(15);
            p->setRotation(15);
            p->setBulletDirection(direction);
            p->activateObject(0);
            const CGPoint from = p->position();
            p->deactivateObject(kProjBounceOff);
            run(0.35f + 1.0f / 60);
            const float turned = p->rotation() - 15;
            EXPECT_GE(turned, 180 - 1) << "half of c x 360, c in [1, 2)";
            EXPECT_LT(turned, 360 + 1);
            run(0.4f);
            // Multiplying by -direction makes "back" positive when the shot moves against its
            // flight, whichever way it was fired.
            const float back = (p->position().x - from.x) * -direction, down = from.y - p->position().y;
            EXPECT_GE(back, 50 - 1e-3) << "seed " << seed;
            EXPECT_LT(back, 125);
            EXPECT_GE(down, 50 - 1e-3) << "seed " << seed;
            EXPECT_LT(down, 100);
            EXPECT_FALSE(p->visible());
            EXPECT_EQ(p->rotation(), 15) << "its base rotation is back";
        }
    }
}

// The hit animation is cached once per name, but each projectile gets its own actions. Ending the
// first shows hit frame 310 while the second still shows start frame 10.
TEST_F(ProjectileTest, ASecondProjectileOfANameReusesTheFramesButHasItsOwnActions) {
    Projectile* first = made("kProjFire_Full");
    CCAnimation* cached = CCAnimationCache::sharedAnimationCache()->animationByName("kProjFire_Full_hit");
    ASSERT_NE(cached, nullptr);
    Projectile* second = made("kProjFire_Full");
    EXPECT_EQ(CCAnimationCache::sharedAnimationCache()->animationByName("kProjFire_Full_hit"), cached);
    EXPECT_NE(first->hitAnim(), second->hitAnim());
    EXPECT_NE(first->startAnim(), second->startAnim());
    first->activateObject(0);
    second->activateObject(0);
    first->deactivateObject(kProjHit);
    run(0.05f);
    EXPECT_EQ(shownCell(first), 310);
    EXPECT_EQ(shownCell(second), 10) << "the other keeps flying";
}

// The play layer's factory takes position, scale, speed, maximum duration, name, trail and an
// optional mode. Its result keeps the scale as the start scale on both axes and stays hidden until
// fired.
TEST_F(ProjectileTest, ThePlayLayerMakesHiddenProjectilesKeepingTheirScale) {
    Projectile* p = layer_->createProjectile(CGPointMake(40, 50), 1.5f, CGPointMake(10, 0), 2, "kProjFire_Full", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position().x, 40);
    EXPECT_EQ(p->position().y, 50);
    EXPECT_EQ(p->startScaleX(), 1.5f);
    EXPECT_EQ(p->startScaleY(), 1.5f);
    EXPECT_EQ(p->bulletSpeedX(), 10);
    EXPECT_EQ(p->bulletMaxDuration(), 2);
    EXPECT_FALSE(p->visible());
    auto* arrow = dynamic_cast<Arrow*>(
        layer_->createProjectile(CGPointMake(40, 50), 1, CGPointMake(1, 0), 1, "kProjFire_Full", nullptr, kProjModeArrow));
    ASSERT_NE(arrow, nullptr) << "mode 1 makes an arrow";
    EXPECT_EQ(arrow->projMode(), kProjModeArrow);
    EXPECT_FALSE(arrow->visible());
}

}  // namespace
}  // namespace glimward::test
