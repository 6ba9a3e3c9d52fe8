#include <gtest/gtest.h>

#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

using RecordingActor = Recording<Actor>;
using RecordingEnemy = Recording<NPC>;
using RecordingShot = Recording<Projectile>;

class PlayLayerCollisionTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(1000, 400);
    }
    template <class T>
    T* registered(T* object) {
        layer_->registerForCollision(object);
        return object;
    }
};

TEST_F(PlayLayerCollisionTest, RegistriesFollowTheKindAndHoldAnObjectOnce) {
    struct Case {
        int myType;
        CCArray* (PlayLayer::*registry)() const;
    };
    const Case cases[] = {
        {kEntityContainer, &PlayLayer::collisionRegInteract},
        {kEntitySwitch, &PlayLayer::collisionRegSpecial},
        {kEntityDestructible, &PlayLayer::collisionRegSpecial},
        {kEntityProjectile, &PlayLayer::collisionRegProj},
        {kEntityLaserBeam, &PlayLayer::collisionRegProj},
        {kEntityPlayer, &PlayLayer::collisionReg},
        {kEntityEnemy, &PlayLayer::collisionReg},
        {kEntityBlock, &PlayLayer::collisionReg},
    };
    for (const Case& c : cases) {
        RecordingBlock* object = RecordingBlock::make("o", nullptr);
        object->setMyType(c.myType);
        layer_->registerForCollision(object);
        layer_->registerForCollision(object);
        CCArray* registry = (layer_->*c.registry)();
        EXPECT_EQ(registry->count(), 1u) << "myType " << c.myType;
        layer_->unregisterFromCollision(object);
        EXPECT_EQ(registry->count(), 0u) << "myType " << c.myType;
    }
}

TEST_F(PlayLayerCollisionTest, TheFrameFactorReachesTheReactions) {
    RecordingActor* mover = registered(RecordingActor::make("m", &log_, CGRectMake(100, 100, 20, 20)));
    block("floor", CGRectMake(90, 90, 40, 20));
    layer_->update(1.0f / 30);
    layer_->update(0.2f);
    EXPECT_EQ(mover->frameFactors, (std::vector<float>{2, 5}));
}

TEST_F(PlayLayerCollisionTest, OneWayPlatformsCatchFromAboveWithinTenUnitsAFrame) {
    struct Case {
        float below, f;
        bool caught;
    };
    for (const Case& c : {Case{5, 1, true}, {15, 1, false}, {15, 2, true}, {25, 2, false}}) {
        log_.clear();
        RecordingBlock* platform = block("p", CGRectMake(300, 180, 60, 20));  // top at 200
        platform->setPassable(true);
        // A 20-unit mover whose bottom lies `below` under the platform's top.
        RecordingActor* mover = registered(RecordingActor::make("m", &log_, CGRectMake(320, 200 - c.below, 20, 20)));
        layer_->checkCollisions(c.f);
        const bool caught = !log_.empty() && log_.front() == "m.ground:200";
        EXPECT_EQ(caught, c.caught) << c.below << " below at f " << c.f;
        if (caught) EXPECT_EQ(log_, (CallLog{"m.ground:200"})) << "a one-way platform pushes nothing";
        layer_->unregisterFromCollision(mover);
        layer_->sections()[layer_->sectionForPos(platform->position())]->removeObject(platform);
    }
}

TEST_F(PlayLayerCollisionTest, AfterAStompASecondEnemyIsHarmlessButAnActorStillHurts) {
    // Feet a third of the height (12) below the centre: 124, above the enemies' tops at 120.
    auto* player = Recording<Player>::make("player", &log_, CGRectMake(190, 118, 20, 36));
    layer_->setPlayer(player);
    RecordingEnemy* stomped = registered(RecordingEnemy::make("stomped", &log_, CGRectMake(190, 100, 20, 20)));
    stomped->setJumpable(true);
    registered(RecordingEnemy::make("second", &log_, CGRectMake(195, 100, 20, 20)));
    registered(RecordingActor::make("actor", &log_, CGRectMake(200, 100, 20, 20)));
    layer_->checkCollisions(1);
    EXPECT_EQ(log_, (CallLog{"stomped.damage:1:5", "player.damage:1:5"}));
    EXPECT_EQ(player->bounceCounter(), 1);
    EXPECT_TRUE(layer_->playerPropelled());
}

TEST_F(PlayLayerCollisionTest, ProjectilesHitOnlyTheirTargetSideAndGoAtTheNextPass) {
    const CGRect atPlayer = CGRectMake(105, 105, 4, 4), atEnemy = CGRectMake(305, 105, 4, 4);
    auto* player = Recording<Player>::make("player", &log_, CGRectMake(100, 100, 20, 40));
    layer_->setPlayer(player);
    registered(player);
    registered(RecordingEnemy::make("enemy", &log_, CGRectMake(300, 100, 20, 20)));
    struct Case {
        int target;
        CGRect at;
        CallLog hits;
    };
    const Case cases[] = {
        {kProjTargetPlayer, atPlayer, {"player.damage:2:1"}}, {kProjTargetPlayer, atEnemy, {}},
        {kProjTargetEnemies, atEnemy, {"enemy.damage:2:1"}},  {kProjTargetEnemies, atPlayer, {}},
        {kProjTargetBoth, atEnemy, {"enemy.damage:2:1"}},     {kProjTargetBoth, atPlayer, {"player.damage:2:1"}},
    };
    for (const Case& c : cases) {
        log_.clear();
        RecordingShot* shot = registered(RecordingShot::make("shot", &log_, c.at));
        shot->setPlayLayer(layer_);
        shot->setActivated(true);  // in flight: only a flying shot can end
        shot->setProjTarget(c.target);
        shot->setProjType(1);
        shot->setDamage(2);
        layer_->checkCollisions(1);
        EXPECT_EQ(log_, c.hits) << "target " << c.target;
        EXPECT_TRUE(layer_->collisionRegProj()->containsObject(shot)) << "still in play in the frame it hit";
        log_.clear();
        shot->setPosition(CGPointMake(700, 300));
        layer_->checkCollisions(1);
        if (c.hits.empty()) {
            EXPECT_TRUE(log_.empty());
            layer_->unregisterFromCollision(shot);
        } else {
            EXPECT_EQ(log_, (CallLog{"shot.deactivate:0"})) << "the next pass deactivates it with its stored kind";
            EXPECT_FALSE(layer_->collisionRegProj()->containsObject(shot));
        }
    }
}

TEST_F(PlayLayerCollisionTest, ALaserBeamHurtsThePlayerWithoutLeaving) {
    auto* player = Recording<Player>::make("player", &log_, CGRectMake(100, 100, 20, 40));
    player->takesDamage = false;
    layer_->setPlayer(player);
    RecordingShot* beam = registered(RecordingShot::make("beam", &log_, CGRectMake(105, 105, 4, 4)));
    beam->setMyType(kEntityLaserBeam);
    beam->setProjTarget(kProjTargetPlayer);
    layer_->registerForCollision(beam);
    layer_->checkCollisions(1);
    EXPECT_EQ(layer_->toBeRemoved()->count(), 0u);
    EXPECT_EQ(beam->deactivate(), kProjAbsorbed) << "damage not taken";
}

TEST_F(PlayLayerCollisionTest, ARangedImmuneEnemyBouncesTheShotOff) {
    RecordingEnemy* enemy = registered(RecordingEnemy::make("enemy", &log_, CGRectMake(100, 100, 20, 20)));
    enemy->takesDamage = false;
    enemy->setImmuneToRanged(true);
    RecordingShot* shot = registered(RecordingShot::make("shot", &log_, CGRectMake(105, 105, 4, 4)));
    shot->setProjTarget(kProjTargetEnemies);
    layer_->checkCollisions(1);
    EXPECT_EQ(shot->deactivate(), kProjBounceOff);
}

TEST_F(PlayLayerCollisionTest, SolidBlocksPushAndLendFrictionWhenLandedOn) {
    RecordingActor* mover = registered(RecordingActor::make("m", &log_, CGRectMake(100, 100, 20, 20)));
    mover->reactSide = kSideTop;
    RecordingBlock* ice = block("ice", CGRectMake(90, 90, 40, 20));
    ice->setBlockFriction(0.2f);
    ice->setM_pID(4);
    RecordingBlock* asleep = block("asleep", CGRectMake(90, 90, 40, 20));
    asleep->setSleeping(true);
    RecordingBlock* exclusive = block("exclusive", CGRectMake(90, 90, 40, 20));
    exclusive->setPlayerExclusive(true);
    layer_->checkCollisions(1);
    EXPECT_EQ(log_, (CallLog{"m.react", "ice.sticky"}));
    EXPECT_FLOAT_EQ(mover->friction(), 0.2f);
}

TEST_F(PlayLayerCollisionTest, DamagingBlocksHurtOnlyTheSolidPlayer) {
    auto* player = Recording<Player>::make("player", &log_, CGRectMake(100, 100, 20, 40));
    layer_->setPlayer(player);
    registered(player);
    registered(RecordingActor::make("actor", &log_, CGRectMake(300, 100, 20, 20)));
    RecordingBlock* spikes = block("spikes", CGRectMake(90, 90, 300, 20), kBlockDamaging);
    spikes->setDamage(3);
    spikes->setDmgType(4);
    layer_->checkCollisions(1);
    player->setEtheralMode(true);
    layer_->checkCollisions(1);
    EXPECT_EQ(log_, (CallLog{"player.damage:3:4"}));
}

TEST_F(PlayLayerCollisionTest, PeriodicBlocksTickOncePerPass) {
    RecordingBlock* spring = RecordingBlock::make("spring", &log_);
    layer_->registerForPeriodicUpdate(spring);
    layer_->registerForPeriodicUpdate(spring);
    layer_->checkCollisions(1);
    EXPECT_EQ(log_, (CallLog{"spring.periodic"}));
}

}  // namespace
}  // namespace glimward::test
