/*
 * Runs collision passes over the play layer and checks who met whom, in what order and with what
 * result: registries by entity kind, the frame factor handed to reactions, one-way platforms,
 * stomps, projectile targeting and removal, laser beams, ranged immunity, friction from solid
 * blocks, damaging blocks and periodic ticks. Recording objects write each call into a shared call
 * log, so most tests compare one exact log. A crowd test builds the same random scene three times
 * with different thresholds for walking a section through its index and demands identical logs,
 * while hoppers, creepers and shovers move and re-file objects during each pass.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

using RecordingActor = Recording<Actor>;
using RecordingEnemy = Recording<NPC>;
using RecordingShot = Recording<Projectile>;

class PlayLayerCollisionTest : public PlayWorldTest {
protected:
    // Every test here gets a 1000 x 400 level.
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(1000, 400);
    }
    template <class T>
    T* registered(T* object) {
        // Registers the object and hands it back, so a test can create, register and keep it in
        // one expression.
        layer_->registerForCollision(object);
        return object;
    }
};

// A mover that writes down each block it meets and is shoved a little by it; the odd blocks carry it.
class Shover : public Actor {
public:
    int collisionReact(float frameFactor, Block* block) override {
        log->push_back(std::to_string(tag()) + ">" + std::to_string(block->tag()));
        // Pushes the mover 3 units away from the block's centre and 1 up, so its position changes
        // during the pass.
        const float dx = position().x < block->position().x ? -3.0f : 3.0f;
        setPosition(CGPointMake(position().x + dx, position().y + 1));
        return block->tag() % 2 ? kSideTop : kSideNone;
    }
    CallLog* log = nullptr;
};

// A block that hops when a mover lands on it, in the middle of the pass, and puts its partner (a
// block filed after it) under the mover; every third hop it files itself in the section it reached
// (its section lists change).
class Hopper : public Block {
public:
    void stickyBlock(BaseGameEntity* rider) override {
        // Each hop moves the block 9 right and 4 down; the partner is moved to the rider's
        // position, so it may be met later in the same pass.
        setPosition(CGPointMake(position().x + 9, position().y - 4));
        if (partner) partner->setPosition(rider->position());
        // On every third hop the block adds itself to the section for its new position, changing
        // the section lists while they are being walked.
        if (++hops % 3 == 0) playWorld()->addToSection(this, false);
    }
    int hops = 0;
    Block* partner = nullptr;
};

// A block whose box is not its position's: it creeps along each time it is asked.
class Creeper : public Block {
public:
    CGRect rect() override {
        CGRect box = Block::rect();
        // Each call shifts the box by 0, 5, ... 30 units, cycling every 7 calls, so repeated
        // queries in a pass return different boxes.
        box.origin.x += float(asked++ % 7) * 5;
        return box;
    }
    // Tells the layer that the box cannot be derived from the position.
    bool hasPlainRect() const override { return false; }
    int asked = 0;
};

template <class T>
T* crowdMember(PlayLayer* layer, int tag, CGRect box) {
    T* object = new T();
    object->init();
    // Autoreleased: once added to a section, the object lives as long as the layer keeps it.
    object->autorelease();
    object->setTag(tag);
    object->setPlayLayer(layer);
    object->setSpriteWidth(box.size.width);
    object->setSpriteHeight(box.size.height);
    // The start position is the box's centre, so the sprite's box covers the given rectangle.
    object->setStartPosition(CGPointMake(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    layer->addToSection(object, false);
    return object;
}

// Twenty passes over a crowd of blocks of every sort (points, lines, negative and sleeping boxes,
// hoppers, creepers) and forty movers among them, with sections walked through their index from
// `indexedLength` objects on: what met what, in order.
CallLog crowdedPasses(uint32_t indexedLength) {
    // Sections holding at least this many objects are walked through their index; the default is
    // put back before returning.
    PlayLayer::setIndexedSectionLength(indexedLength);
    PlayLayer* layer = new PlayLayer();
    layer->init();
    layer->initVarsWithScreenSize(CGSizeMake(480, 320));
    layer->createPlayer();
    layer->createUIWithControlLayer(RecordingControlLayer::make());
    layer->createParallax();
    platform::PlistValue level = platform::PlistValue::dict();
    level.set("levelSize", platform::PlistValue::string("{1000, 600}"));
    EXPECT_TRUE(layer->readPlist(level));
    CallLog log;
    // A fixed seed so each call builds the same crowd and the logs can be compared.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(150, 450), size(0, 60);
    std::vector<Block*> blocks;
    for (int i = 0; i < 160; ++i) {
        CGRect box = CGRectMake(place(random), place(random), size(random), size(random));
        // Every 11th block is a point and every 13th has a negative width; block 0 is both, a
        // point with width -0.
        if (i % 11 == 0) box.size = CGSizeZero;
        if (i % 13 == 0) box.size.width = -box.size.width;
        // By index mod 5: 0 makes a hopper, 1 a creeper, the rest plain blocks.
        Block* block = i % 5 == 0   ? crowdMember<Hopper>(layer, i, box)
                       : i % 5 == 1 ? crowdMember<Creeper>(layer, i, box)
                                    : crowdMember<Block>(layer, i, box);
        block->setM_pID(i % 2);
        block->setSleeping(i % 17 == 0);
        block->setPlayerExclusive(i % 19 == 0);
        blocks.push_back(block);
    }
    // Only hoppers (indices 0, 5, 10, ...) get a partner, the block seven after them; the bound
    // keeps i + 7 inside the 160 blocks.
    for (size_t i = 0; i + 7 < blocks.size(); i += 5) static_cast<Hopper*>(blocks[i])->partner = blocks[i + 7];
    for (int i = 0; i < 40; ++i) {
        Shover* mover = crowdMember<Shover>(layer, 1000 + i, CGRectMake(place(random), place(random), 20, 30));
        mover->log = &log;
        layer->registerForCollision(mover);
    }
    for (int pass = 0; pass < 20; ++pass) layer->checkCollisions(1);
    layer->cleanup();
    layer->release();
    PlayLayer::setIndexedSectionLength(PlayLayer::kIndexedSectionLength);
    return log;
}

TEST_F(PlayLayerCollisionTest, ACrowdedSectionIsMetThroughItsIndexAsObjectByObject) {
    // With UINT32_MAX no section reaches the threshold, so every section is walked object by
    // object; 0 indexes every section and 40 mixes the two.
    const CallLog plain = crowdedPasses(UINT32_MAX);
    EXPECT_GT(plain.size(), 1000u) << "a crowd that meets plenty";
    EXPECT_EQ(crowdedPasses(0), plain);
    EXPECT_EQ(crowdedPasses(40), plain);
}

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
        // A second registration of the same object adds nothing.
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
    // The factor passed on is the frame time in sixtieths: 1/30 s gives 2 and 0.2 s gives 5.
    layer_->update(0.2f);
    EXPECT_EQ(mover->frameFactors, (std::vector<float>{2, 5}));
}

TEST_F(PlayLayerCollisionTest, OneWayPlatformsCatchFromAboveWithinTenUnitsAFrame) {
    struct Case {
        float below, f;
        bool caught;
    };
    // A mover is caught when its bottom lies at most 10 * f under the top: 5 under at f 1 and 15
    // under at f 2 are caught, while 15 at f 1 and 25 at f 2 are not.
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
        // The platform is taken out of its section so the next case starts with an empty level.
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
    // The stomp damages only the jumpable enemy; the second enemy then does nothing, while the
    // actor still hurts the player.
    EXPECT_EQ(log_, (CallLog{"stomped.damage:1:5", "player.damage:1:5"}));
    // The single stomp counts one bounce and propels the player.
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
        // The shot uses kind 1 and damage 2, so a hit logs "damage:2:1".
        shot->setActivated(true);  // in flight: only a flying shot can end
        shot->setProjTarget(c.target);
        shot->setProjType(1);
        shot->setDamage(2);
        layer_->checkCollisions(1);
        EXPECT_EQ(log_, c.hits) << "target " << c.target;
        // A shot that hit stays registered until the next pass.
        EXPECT_TRUE(layer_->collisionRegProj()->containsObject(shot)) << "still in play in the frame it hit";
        log_.clear();
        shot->setPosition(CGPointMake(700, 300));
        layer_->checkCollisions(1);
        if (c.hits.empty()) {
            EXPECT_TRUE(log_.empty());
            // A shot that hit nothing stays registered, so the test removes it.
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
    // The beam is not queued for removal after hurting the player.
    EXPECT_EQ(layer_->toBeRemoved()->count(), 0u);
    // The player took no damage, so the beam reports kProjAbsorbed.
    EXPECT_EQ(beam->deactivate(), kProjAbsorbed) << "damage not taken";
}

TEST_F(PlayLayerCollisionTest, ARangedImmuneEnemyBouncesTheShotOff) {
    RecordingEnemy* enemy = registered(RecordingEnemy::make("enemy", &log_, CGRectMake(100, 100, 20, 20)));
    enemy->takesDamage = false;
    enemy->setImmuneToRanged(true);
    RecordingShot* shot = registered(RecordingShot::make("shot", &log_, CGRectMake(105, 105, 4, 4)));
    shot->setProjTarget(kProjTargetEnemies);
    layer_->checkCollisions(1);
    // The immune enemy takes no ranged damage, so the shot reports kProjBounceOff.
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
    // All three blocks overlap the mover, but the sleeping and the player-exclusive ones are
    // skipped; only the ice reacts.
    layer_->checkCollisions(1);
    EXPECT_EQ(log_, (CallLog{"m.react", "ice.sticky"}));
    // Landing on the top side hands the block's friction of 0.2 to the mover.
    EXPECT_FLOAT_EQ(mover->friction(), 0.2f);
}

TEST_F(PlayLayerCollisionTest, DamagingBlocksHurtOnlyTheSolidPlayer) {
    auto* player = Recording<Player>::make("player", &log_, CGRectMake(100, 100, 20, 40));
    layer_->setPlayer(player);
    registered(player);
    registered(RecordingActor::make("actor", &log_, CGRectMake(300, 100, 20, 20)));
    // The spikes span both the player and the actor, yet only the player is damaged.
    RecordingBlock* spikes = block("spikes", CGRectMake(90, 90, 300, 20), kBlockDamaging);
    spikes->setDamage(3);
    spikes->setDmgType(4);
    layer_->checkCollisions(1);
    player->setEtheralMode(true);
    // In ethereal mode the second pass does no damage, so the log holds a single hit.
    layer_->checkCollisions(1);
    EXPECT_EQ(log_, (CallLog{"player.damage:3:4"}));
}

TEST_F(PlayLayerCollisionTest, PeriodicBlocksTickOncePerPass) {
    RecordingBlock* spring = RecordingBlock::make("spring", &log_);
    layer_->registerForPeriodicUpdate(spring);
    // A second registration is ignored, so the block ticks once per pass.
    layer_->registerForPeriodicUpdate(spring);
    layer_->checkCollisions(1);
    EXPECT_EQ(log_, (CallLog{"spring.periodic"}));
}

}  // namespace
}  // namespace glimward::test
