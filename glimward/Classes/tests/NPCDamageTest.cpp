/*
 * Checks how a melee enemy takes a hit. It covers immunities that block a damage type and report
 * one outline colour, and the chase and push that follow a hit. It also covers a stomp that only
 * ducks, group and trigger calls on death or deactivation, drops, reset, the ethereal spell and
 * death debris. Most tests spawn kinds from NPCWorldTest's entries, activate them with
 * kCallDirect, and then read state, health and the shared log_ of calls and drops. The health
 * changes show that takeDamage's fourth argument is the amount: 1 takes one point, and 5 kills a
 * Plain with 2 health.
 */
#include <algorithm>
#include <cmath>

#include "BlockItem.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// The two outline colours the immunity cases expect; a blocked hit must report exactly one of
// them.
constexpr uint32_t kOrange = 0x0064FF;
constexpr uint32_t kBlue = 0xFF3200;

// The real melee enemy, writing down the outlines of the hits it shrugs off.
class OutlineRecorder : public NPCMelee {
public:
    // Factory handed to NPCManager: when initWithType fails it releases the half-built object and
    // returns nullptr, otherwise it autoreleases it before returning it.
    static NPC* make(const std::string& kind) {
        auto* npc = new OutlineRecorder();
        if (!npc->initWithType(kind)) {
            npc->release();
            return nullptr;
        }
        npc->autorelease();
        return npc;
    }
    // Every colour passed to showBlockedHit, in order; a hit that gets through must leave it
    // empty.
    std::vector<uint32_t> outlines;

protected:
    // Overrides the blocked-hit hook to keep the colour it is given, so the test can read which
    // outline each blocked hit asked for.
    void showBlockedHit(uint32_t color) override { outlines.push_back(color); }
};

class NPCDamageTest : public NPCWorldTest {};

TEST_F(NPCDamageTest, ImmunitiesBlockHitsAndFlashTheirColour) {
    // Each row gives the kind, the damage type, whether takeDamage reports the hit as taken, and
    // the single outline expected when it is not; for example a FireImp blocks types 0 and 2 with
    // kOrange and takes type 1.
    struct Case { const char* kind; int type; bool taken; uint32_t outline; };
    const Case cases[] = {
        {"FireImp", 0, false, kOrange},  {"FireImp", 2, false, kOrange},  {"FireImp", 1, true, 0},
        {"FrostImp", 1, false, kBlue},   {"FrostImp", 3, false, kBlue},   {"FrostImp", 2, true, 0},
        {"Shielded", 0, false, kOrange}, {"Shielded", 1, false, kBlue},   {"Shielded", 2, true, 0},
        {"Plain", 4, true, 0},
    };
    // Makes kinds of the Melee type come out as OutlineRecorder, which the spawn<OutlineRecorder>
    // calls below need.
    NPCManager::instance()->setCreator("Melee", &OutlineRecorder::make);
    for (const Case& c : cases) {
        auto* npc = spawn<OutlineRecorder>(c.kind);
        // Activated first, because an inactive enemy refuses hits, as the next test shows.
        npc->activateObject(kCallDirect);
        const int before = npc->health();
        // Amount 1 at a fixed point; only the damage type changes from row to row.
        EXPECT_EQ(npc->takeDamage(CGPointMake(50, 100), 3, 2, 1, c.type, 0), c.taken) << c.kind << " " << c.type;
        // A taken hit costs exactly the amount of 1; a blocked one leaves health untouched.
        EXPECT_EQ(npc->health(), c.taken ? before - 1 : before) << c.kind << " " << c.type;
        if (c.taken)
            EXPECT_TRUE(npc->outlines.empty()) << c.kind << " " << c.type;
        else
            EXPECT_EQ(npc->outlines, std::vector<uint32_t>{c.outline}) << c.kind << " " << c.type;
    }
    // A Plain given the melee immunity by hand: a type-2 hit is then blocked and flashes kBlue.
    auto* melee = spawn<OutlineRecorder>("Plain");
    melee->setImmuneToMelee(true);
    melee->activateObject(kCallDirect);
    EXPECT_FALSE(melee->takeDamage(CGPointZero, 0, 0, 1, 2, 0));
    EXPECT_EQ(melee->outlines, std::vector<uint32_t>{kBlue});
}

TEST_F(NPCDamageTest, AHitChasesPushesAwayAndIgnoresInactiveEnemies) {
    // Grunt starts with 3 health; before activation the hit is refused and nothing changes.
    NPCMelee* grunt = spawn("Grunt");
    EXPECT_FALSE(grunt->takeDamage(CGPointMake(50, 100), 3, 2, 1, 5, 0));
    EXPECT_EQ(grunt->health(), 3);
    grunt->activateObject(kCallDirect);
    // Once active the same hit lands: health goes from 3 to 2, the grunt switches to chase and
    // plays getHit.
    EXPECT_TRUE(grunt->takeDamage(CGPointMake(50, 100), 3, 2, 1, 5, 0));
    EXPECT_EQ(grunt->health(), 2);
    EXPECT_EQ(current(grunt), NPCChaseState::instance());
    // The hit point decides the side: from x 50 the direction is 1 and the push goes right, and
    // from x 150 both flip to the left.
    EXPECT_EQ(grunt->lastDamageDir(), 1);
    EXPECT_GT(grunt->xVelocity(), 0);
    EXPECT_EQ(grunt->animManager()->activeAnimation(), "getHit");
    EXPECT_TRUE(grunt->takeDamage(CGPointMake(150, 100), 3, 2, 1, 5, 0));
    EXPECT_EQ(grunt->lastDamageDir(), -1);
    EXPECT_LT(grunt->xVelocity(), 0);
}

TEST_F(NPCDamageTest, AStompDucksOnlyAnEnemyWithADuckAnimation) {
    NPCMelee* plain = spawn("Plain");
    plain->activateObject(kCallDirect);
    // A stomp (kDamagePlain, amount 1) on a kind without a duck animation is refused outright:
    // health stays 2 and the patrol goes on.
    EXPECT_FALSE(plain->takeDamage(CGPointZero, 0, 0, 1, kDamagePlain, 0));
    EXPECT_EQ(current(plain), NPCPatrolState::instance());
    EXPECT_EQ(plain->health(), 2);

    NPCMelee* ducker = spawn("Ducker");
    ducker->activateObject(kCallDirect);
    // The Ducker refuses the stomp too, but ducks: idle state, the duck animation and a superior
    // lock for the length of the duck.
    EXPECT_FALSE(ducker->takeDamage(CGPointZero, 0, 0, 1, kDamagePlain, 0));
    EXPECT_EQ(ducker->health(), 3);
    EXPECT_EQ(current(ducker), NPCIdleState::instance());
    EXPECT_EQ(ducker->animManager()->activeAnimation(), "duck");
    EXPECT_TRUE(ducker->superiorLock());
    // The duck ends: unfrozen, back to patrol on the next step.
    run(0.3f);
    EXPECT_TRUE(ducker->readyToAttack());
    EXPECT_EQ(current(ducker), NPCPatrolState::instance());
    EXPECT_FALSE(ducker->superiorLock());
}

TEST_F(NPCDamageTest, OnlyTheLastLivingEnemyOfItsGroupMakesTheDeathCall) {
    // Listens for calls to the "boss" trigger, which land in log_ as "boss.activate:0".
    groupWatcher("boss");
    // Both enemies share the group "pack" and the death trigger "boss".
    PlistValue e = entry("Plain");
    e.set("groupID", PlistValue::string("pack"));
    e.set("callTriggerID", PlistValue::string("boss"));
    NPCMelee* first = spawn(e);
    NPCMelee* second = spawn(e);
    for (NPC* npc : {first, second}) {
        layer_->storeBlockInGroup(npc, "pack");
        npc->activateObject(kCallDirect);
    }
    // A non-enemy block in the same group; the second death still makes the call, so this block is
    // not counted as a living member.
    layer_->storeBlockInGroup(RecordingBlock::make("sign", nullptr), "pack");
    // Amount 5 of kDamageMagic kills a Plain outright; the first death leaves a living packmate,
    // so no call is made.
    first->takeDamage(CGPointZero, 0, 0, 5, kDamageMagic, 0);
    EXPECT_TRUE(first->dead());
    EXPECT_TRUE(log_.empty());
    second->takeDamage(CGPointZero, 0, 0, 5, kDamageMagic, 0);
    EXPECT_EQ(log_, CallLog{"boss.activate:0"});
    // A dead enemy refuses further hits.
    EXPECT_FALSE(second->takeDamage(CGPointZero, 0, 0, 5, kDamageMagic, 0));
}

TEST_F(NPCDamageTest, DontDieStaysCallsAndDrops) {
    groupWatcher("after");
    // Placed at x 120 so the drop's position in the log shows where it fell.
    PlistValue e = entry("Plain", CGPointMake(120, 100));
    e.set("dontDie", PlistValue::boolean(true));
    e.set("callTriggerID", PlistValue::string("after"));
    NPCMelee* npc = spawn(e);
    giveDrop(npc);
    npc->activateObject(kCallDirect);
    // A lethal hit on a dontDie enemy leaves it alive but deactivated and ready to attack, and it
    // still makes its call and then its drop, in that order.
    npc->takeDamage(CGPointZero, 0, 0, 5, kDamageMagic, 0);
    EXPECT_FALSE(npc->dead());
    EXPECT_FALSE(npc->activated());
    EXPECT_TRUE(npc->readyToAttack());
    EXPECT_EQ(log_, (CallLog{"after.activate:0", "drop at 120"}));
}

TEST_F(NPCDamageTest, DeathWithoutAnimationBlinksOutQuietly) {
    groupWatcher("after");
    NPCMelee* npc = droppingEnemy();
    // Without a death animation the enemy is dead and sleeping straight after the lethal hit.
    npc->takeDamage(CGPointZero, 0, 0, 5, kDamageMagic, 0);
    EXPECT_TRUE(npc->dead());
    EXPECT_TRUE(npc->sleeping());
    // A second of updates lets the removal run; it must add nothing to log_ and leave the enemy
    // hidden.
    run(1.0f);
    // One death call and one drop, none from the quiet removal.
    EXPECT_EQ(log_, (CallLog{"after.activate:0", "drop at 100"}));
    EXPECT_FALSE(npc->visible());
}

TEST_F(NPCDamageTest, DeactivationByGroupCallDropsAndCallsBySectionsNot) {
    groupWatcher("after");
    struct Case { int callType; CallLog expected; };
    // A kCallDirect deactivation makes the death call and the drop; a kCallSection deactivation
    // makes neither.
    for (const Case& c : {Case{kCallDirect, {"after.activate:0", "drop at 100"}}, Case{kCallSection, {}}}) {
        // log_ is shared across the loop, so each case starts from empty.
        log_.clear();
        NPCMelee* npc = droppingEnemy();
        npc->deactivateObject(c.callType);
        EXPECT_FALSE(npc->activated());
        EXPECT_EQ(log_, c.expected) << c.callType;
    }
}

TEST_F(NPCDamageTest, TriggerSpawnedEnemiesIgnoreSections) {
    PlistValue e = entry("Plain");
    // With spawnedByTrigger set, a section activation is ignored and only a direct one turns the
    // enemy on; an ordinary Plain accepts both.
    e.set("spawnedByTrigger", PlistValue::boolean(true));
    NPCMelee* npc = spawn(e);
    npc->activateObject(kCallSection);
    EXPECT_FALSE(npc->activated());
    npc->activateObject(kCallDirect);
    EXPECT_TRUE(npc->activated());
    NPCMelee* plain = spawn("Plain");
    plain->activateObject(kCallSection);
    EXPECT_TRUE(plain->activated());
}

TEST_F(NPCDamageTest, PlaySpawnWithoutSpawnAnimationIsBackInItsDefaultStateAtOnce) {
    groupWatcher("spawned");
    PlistValue e = entry("Grunt");
    // Grunt has no spawn animation, so the spawn call is already in log_ when activateObject
    // returns.
    e.set("playSpawn", PlistValue::boolean(true));
    e.set("spawnCallTriggerID", PlistValue::string("spawned"));
    NPCMelee* npc = spawn(e);
    npc->activateObject(kCallDirect);
    EXPECT_EQ(log_, CallLog{"spawned.activate:0"});
    // The enemy is straight back to the ordinary enemy type, in patrol, visible and unaware of the
    // player.
    EXPECT_EQ(npc->myType(), kEntityEnemy);
    EXPECT_EQ(current(npc), NPCPatrolState::instance());
    EXPECT_TRUE(npc->visible());
    EXPECT_FALSE(npc->awareOfPlayer());
    // Once per life.
    npc->deactivateObject(kCallSection);
    npc->activateObject(kCallDirect);
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(NPCDamageTest, ResetBringsTheEnemyBackInactiveWithFullHealth) {
    NPCMelee* npc = spawn("Plain");
    npc->activateObject(kCallDirect);
    // Moved to x 300 and then killed, so the reset has position, health, death and state to
    // restore.
    npc->setPosition(CGPointMake(300, 100));
    npc->takeDamage(CGPointZero, 0, 0, 5, kDamageMagic, 0);
    // resetObject brings it back to x 100 with health 2, inactive and patrolling.
    npc->resetObject();
    EXPECT_FALSE(npc->dead());
    EXPECT_FALSE(npc->activated());
    EXPECT_EQ(npc->health(), 2);
    EXPECT_EQ(npc->position().x, 100);
    EXPECT_EQ(current(npc), NPCPatrolState::instance());
}

TEST_F(NPCDamageTest, AnEnemyStaysEtherealTwoSecondsWithoutBlinking) {
    NPCMelee* enemy = spawn("Plain");
    enemy->activateObject(kCallDirect);
    ASSERT_TRUE(enemy->visible());
    Actor* actor = enemy;
    actor->activateEtheral();
    EXPECT_TRUE(enemy->etheralMode());
    // Ethereal mode does not dim the enemy: opacity stays at 255.
    EXPECT_EQ(enemy->opacity(), 255) << "not dimmed";
    int hiddenFrames = 0;
    // 114 frames of 1/60 s make 1.9 s, and no frame may hide the enemy, so ethereal mode never
    // blinks it.
    for (int frame = 0; frame < 114; ++frame) {
        tick(1.0f / 60);
        hiddenFrames += !enemy->visible();
    }
    EXPECT_EQ(hiddenFrames, 0) << "no blink";
    EXPECT_TRUE(enemy->etheralMode()) << "still ethereal after 1.9 s";
    // 0.15 s more brings the total to 2.05 s, past the two seconds, and the mode ends.
    run(0.15f);
    EXPECT_FALSE(enemy->etheralMode());
}

// Armour parts and zombie parts pop out at once with their kind's spread, drawn by a parent that
// holds their frames; other kinds leave no debris.
TEST_F(NPCDamageTest, DeathDebrisPopsOutWithTheKindsVelocities) {
    // Placeholder 10 by 10 frames under the four Knight part names and the four ZombiePart names,
    // so the debris pieces can be made without real textures.
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 1; i <= 4; ++i) {
        frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 10, 10)),
                               "Knight_p_" + std::to_string(i) + "_001.png");
        frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 10, 10)),
                               frameName("ZombiePart_0" + std::to_string(i), 1));
    }
    // The level layers are built first, so new pieces have a parent; the parent check below
    // depends on this.
    layer_->createLevelLayers();
    struct Case {
        const char* kind;
        int pieces;
        float xMax, yMin, yMax;
    };
    // The bounds are inclusive: a Knight piece may have x velocity from -2 to 2 and y velocity
    // from 2 to 4.
    for (const Case& c : {Case{"Knight", 10, 2, 2, 4}, Case{"ZombieBunny", 10, 4, 4, 7}, Case{"Plain", 0, 0, 0, 0}}) {
        // Snapshot of the BlockItems already in the sections, so pieces left by an earlier case
        // are not counted again.
        std::vector<BlockItem*> before;
        for (CCArray* list : layer_->sections())
            for (uint32_t i = 0; i < list->count(); ++i)
                if (auto* piece = dynamic_cast<BlockItem*>(list->objectAtIndex(i))) before.push_back(piece);
        NPCMelee* npc = spawn(c.kind);
        ASSERT_NE(npc, nullptr) << c.kind;
        // Called directly rather than through a kill.
        npc->playDeathEffect();
        int pieces = 0;
        for (CCArray* list : layer_->sections())
            for (uint32_t i = 0; i < list->count(); ++i) {
                auto* piece = dynamic_cast<BlockItem*>(list->objectAtIndex(i));
                // Skips items that are not BlockItems and any piece in the snapshot.
                if (!piece || std::find(before.begin(), before.end(), piece) != before.end()) continue;
                ++pieces;
                EXPECT_NE(piece->parent(), nullptr) << c.kind << ": a piece nobody draws";
                EXPECT_LE(std::fabs(piece->xVelocity()), c.xMax) << c.kind;
                EXPECT_GE(piece->yVelocity(), c.yMin) << c.kind;
                EXPECT_LE(piece->yVelocity(), c.yMax) << c.kind;
            }
        EXPECT_EQ(pieces, c.pieces) << c.kind;
    }
}

}  // namespace
}  // namespace glimward::test
