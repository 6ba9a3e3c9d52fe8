// Destructible blocks and containers: immunity, damage stages, breaking (group call, sound, drops
// through the real item dropper), resets and the containers opening once; and a level of
// breakables, wheels, a statue, a lock and a section marker loaded by the real loader.
#include <gtest/gtest.h>

#include <algorithm>

#include "BlockCombinationLock.h"
#include "BlockContainer.h"
#include "BlockDestructable.h"
#include "BlockItem.h"
#include "BlockSectionReference.h"
#include "BlockStatue.h"
#include "sprites/CCSprite.h"
#include "ItemDropper.h"
#include "LevelObjectTest.h"
#include "MegaContainer.h"
#include "MovingBlockGate.h"
#include "RollingBlock.h"
#include "SuperContainer.h"
#include "platform/Plist.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// Fixture that builds destructible blocks and containers straight from plist entries and files
// them into the running layer. Their group calls land in log_ through member(), and their pickups
// are counted by awakeItemsAt().
class DestructibleTest : public RunningLevelObjectTest {
protected:
    // The base setup runs first, and only then are the frames added and the item factory set.
    void SetUp() override {
        RunningLevelObjectTest::SetUp();
        // Stage frames of different widths, so the one shown can be told apart.
        addFrames({"pot_0.png", "crate.png", "item_none.png"}, 40, 40);
        addFrames({"pot_1.png"}, 41, 40);
        addFrames({"pot_2.png"}, 42, 40);
        // The bottom step is 140 wide, wider than the 100-wide box. The chest's view box is later
        // checked to be 140 wide.
        addFrames({"megaContainer_box.png", "megaContainer_glow.png", "megaContainer_step_top.png"}, 100, 60);
        addFrames({"megaContainer_step_bottom.png"}, 140, 30);
        // 60 wide, which is the rect width later expected of a super container.
        addFrames({"superContainer.png", "superContainer_glow.png"}, 60, 60);
        // Until the loader installs its own, pickups are plain item blocks.
        ItemDropper::setItemFactory([](const PlistValue& definition) -> NSObject* {
            // Drops built here are BlockItem objects, which is what awakeItemsAt() looks for by
            // dynamic_cast.
            return BlockItem::createBlockItem(definition);
        });
    }
    void TearDown() override {
        // The factory is set on the ItemDropper class rather than on this fixture, so it is
        // cleared here so that it does not carry into later tests.
        ItemDropper::setItemFactory(nullptr);
        RunningLevelObjectTest::TearDown();
    }

    // One pickup of a custom item with chance 1, so whether it drops is not left to chance. The
    // tests then expect exactly one awake item where it lands.
    static PlistValue dropOne() {
        PlistValue drop = PlistValue::dict();
        drop.set("dropType", PlistValue::string("single"));
        drop.set("itemType", PlistValue::string("custom"));
        drop.set("chance", PlistValue::real(1));
        drop.set("isDropped", PlistValue::boolean(true));
        return drop;
    }
    // Every entry puts its block in the "opened" group, which member() can join to see the break
    // call. It also turns both particles off with "0". With the default arguments the block has no
    // damage type and no ranged immunity.
    static PlistValue entry(const std::string& texture, int health, const std::string& damageType = "",
                            bool immuneToRanged = false) {
        PlistValue e = PlistValue::dict();
        e.set("texture", PlistValue::string(texture));
        e.set("health", PlistValue::integer(health));
        e.set("damageType", PlistValue::string(damageType));
        e.set("immuneToRanged", PlistValue::boolean(immuneToRanged));
        e.set("switchGroupID", PlistValue::string("opened"));
        e.set("hitParticle", PlistValue::string("0"));
        e.set("destroyParticle", PlistValue::string("0"));
        return e;
    }
    // Places the block at (500, 300) unless told otherwise, and adds its flash sprite, when it has
    // one, to container_ at z 1. On a failed creation it returns null after a failing expectation,
    // so callers can stop with ASSERT_NE.
    BlockDestructable* place(const PlistValue& e, CGPoint at = CGPointMake(500, 300)) {
        BlockDestructable* block = BlockDestructable::createDestructable(e);
        EXPECT_NE(block, nullptr);
        if (!block) return nullptr;
        if (block->flashSprite()) container_->addChild(block->flashSprite(), 1);
        return file(block, at);
    }
    // The recording block's calls land in log_ as "name.call:argument", for example
    // "door.activate:0".
    RecordingBlock* member(const std::string& name, const std::string& group) {
        RecordingBlock* b = RecordingBlock::make(name, &log_);
        layer_->storeBlockInGroup(b, group);
        return b;
    }
    // Items the dropper placed in the section grid, awake.
    int awakeItemsAt(CGPoint at) {
        // Positions must match exactly. Sleeping items are left out, so pickups the dropper has
        // taken back no longer count.
        int found = 0;
        for (CCArray* section : layer_->sections())
            for (uint32_t i = 0; i < section->count(); ++i)
                if (auto* item = dynamic_cast<BlockItem*>(section->objectAtIndex(i)))
                    if (!item->sleeping() && item->position().x == at.x && item->position().y == at.y) ++found;
        return found;
    }
};

// Each case places a fresh block with health 5, so a hit of 1 that counts leaves 4 and a refused
// one leaves 5. Fire refuses codes 0 and 2, Frost refuses 1 and 3, and immuneToRanged refuses 0
// and 1. Codes 4 and 5 count against all of them, and Magic or no type refuses none of the codes
// tried.
TEST_F(DestructibleTest, ImmunityTablesDecideWhichHitsCount) {
    struct Case { const char* damageType; bool immuneToRanged; int code; bool counts; };
    const Case cases[] = {
        {"Fire", false, 0, false},  {"Fire", false, 2, false},  {"Fire", false, 1, true},  {"Fire", false, 3, true},
        {"Frost", false, 1, false}, {"Frost", false, 3, false}, {"Frost", false, 0, true}, {"Frost", false, 2, true},
        {"", true, 0, false},       {"", true, 1, false},       {"", true, 2, true},       {"", true, 3, true},
        {"", true, 4, true},        {"Magic", false, 4, true},  {"", false, 5, true},
    };
    for (const Case& c : cases) {
        BlockDestructable* block = place(entry("crate.png", 5, c.damageType, c.immuneToRanged));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->takeDamage(1, c.code, block->position()), c.counts)
            << c.damageType << " ranged=" << c.immuneToRanged << " code=" << c.code;
        EXPECT_EQ(block->health(), c.counts ? 4 : 5);
    }
}

// Each hit takes 1 point with code 5, which no entry here refuses. With 10 health, 9 to 7 points
// left show stage 1, 6 to 4 show stage 2, and 3 to 1 show stage 3. With 3 health, 2 left shows
// stage 1 and 1 left shows stage 2.
TEST_F(DestructibleTest, DamageStagesFollowTheShareOfHealthLeft) {
    struct Case { int health; std::vector<int> stagesAfterEachHit; };
    const Case cases[] = {
        {3, {1, 2}},
        {10, {1, 1, 1, 2, 2, 2, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        BlockDestructable* block = place(entry("pot_0.png", c.health));
        ASSERT_TRUE(block->hasFrames());
        EXPECT_EQ(block->shownStage(), 1);
        for (size_t hit = 0; hit < c.stagesAfterEachHit.size(); ++hit) {
            EXPECT_TRUE(block->takeDamage(1, 5, block->position()));
            EXPECT_EQ(block->shownStage(), c.stagesAfterEachHit[hit]) << "health " << block->health();
            EXPECT_FALSE(block->sleeping());
        }
        // The last point breaks the block, so it sleeps only after this hit and never after the
        // earlier ones.
        EXPECT_TRUE(block->takeDamage(1, 5, block->position()));
        EXPECT_TRUE(block->sleeping()) << "health " << c.health << " breaks on its last point";
    }
}

// The block has 2 health and drops one item.
TEST_F(DestructibleTest, BreakingCallsTheGroupOnceAndDropsThroughTheDropper) {
    member("door", "opened");
    PlistValue e = entry("crate.png", 2);
    e.set("dropItem", dropOne());
    BlockDestructable* block = place(e);
    ASSERT_NE(block->itemDropper(), nullptr);
    EXPECT_TRUE(layer_->collisionRegSpecial()->containsObject(block));
    // A hit of 1 leaves 1 point. The block neither breaks nor calls its group, and it drops
    // nothing yet.
    block->takeDamage(1, 5, block->position());
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(awakeItemsAt(block->position()), 0);
    // A hit of 5 overshoots the 1 point left. It still breaks the block just once: one activate
    // call to the group, and the block leaves the special collision list.
    block->takeDamage(5, 5, block->position());
    EXPECT_EQ(log_, (CallLog{"door.activate:0"}));
    EXPECT_TRUE(block->sleeping());
    EXPECT_TRUE(block->ONState()) << "a broken block counts as on";
    EXPECT_FALSE(layer_->collisionRegSpecial()->containsObject(block));
    EXPECT_EQ(awakeItemsAt(block->position()), 1);
    // After 0.3 s the broken block has faded to opacity 0.
    run(0.3f);
    EXPECT_EQ(block->opacity(), 0) << "faded out";

    // A reset brings back the start health of 2 and full opacity, turns the block off again, and
    // has the dropper take its pickup back.
    block->resetObject();
    EXPECT_FALSE(block->sleeping());
    EXPECT_FALSE(block->ONState());
    EXPECT_EQ(block->health(), 2);
    EXPECT_EQ(block->opacity(), 255);
    EXPECT_EQ(awakeItemsAt(block->position()), 0) << "the dropper takes its pickups back";
}

// Without a dropItem entry the block gets no dropper, so breaking it leaves no awake item.
TEST_F(DestructibleTest, ABlockWithoutDropperDropsNothingAndZeroHealthRuns) {
    BlockDestructable* plain = place(entry("pot_0.png", 1));
    EXPECT_EQ(plain->itemDropper(), nullptr);
    plain->takeDamage(1, 5, plain->position());
    EXPECT_TRUE(plain->sleeping());
    EXPECT_EQ(awakeItemsAt(plain->position()), 0);
    // No start health: no stages to divide by; the first hit breaks it.
    BlockDestructable* empty = place(entry("pot_0.png", 0), CGPointMake(900, 300));
    EXPECT_EQ(empty->shownStage(), 1);
    EXPECT_TRUE(empty->takeDamage(1, 5, empty->position()));
    EXPECT_TRUE(empty->sleeping());
    // Reset returns the zero-health block to stage 1 as well.
    empty->resetObject();
    EXPECT_EQ(empty->shownStage(), 1);
}

// The frost pot frames are added at addFrames' default size. The pot's shatter sound and the flash
// tint with red 76 come from the pot as built from this entry.
TEST_F(DestructibleTest, AFrostPotShattersAndTheFlashFollowsTheBlock) {
    addFrames({"frost_pot_small_0.png", "frost_pot_small_1.png", "frost_pot_small_2.png"});
    BlockDestructable* pot = place(entry("frost_pot_small_0.png", 2));
    EXPECT_EQ(pot->destroySound(), "pot_shatter.caf");
    ASSERT_NE(pot->flashSprite(), nullptr);
    EXPECT_FALSE(pot->flashSprite()->visible());
    EXPECT_EQ(pot->flashSprite()->color().r, 76);
    // The flash sits on its own parent, yet it takes the block's new position and rotation at
    // once.
    pot->setPosition(CGPointMake(640, 320));
    pot->setRotation(30);
    EXPECT_FLOAT_EQ(pot->flashSprite()->position().x, 640);
    EXPECT_FLOAT_EQ(pot->flashSprite()->rotation(), 30);
    // The first of 2 points shows the flash with the next stage's frame, frost_pot_small_1.
    pot->takeDamage(1, 5, pot->position());
    EXPECT_TRUE(pot->flashSprite()->visible());
    EXPECT_TRUE(pot->flashSprite()->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("frost_pot_small_1.png")));
    run(0.4f);
    EXPECT_FALSE(pot->flashSprite()->visible()) << "the flash shows for 0.3 s";
}

// The seventh swingAttack argument reaches the block as the hit code. Against a Fire block, 3
// counts and 2 is refused, as in the immunity table.
TEST_F(DestructibleTest, SwingsAndProjectilesReachTheBlockThroughThePlayLayer) {
    BlockDestructable* block = place(entry("crate.png", 3, "Fire"));
    EXPECT_TRUE(layer_->swingAttack(layer_->player(), block->rect(), kEntityEnemy, 0, 0, 1, 3, 1, 0, 0, 0, 0));
    EXPECT_EQ(block->health(), 2);
    layer_->swingAttack(layer_->player(), block->rect(), kEntityEnemy, 0, 0, 1, 2, 1, 0, 0, 0, 0);
    EXPECT_EQ(block->health(), 2) << "a fire-stance swing is refused";
}

// A chest built by its own factory and filed at (700, 200). Its rect stays 125 wide while its view
// box is as wide as its 140-wide bottom step.
TEST_F(DestructibleTest, AContainerOpensOnceAndStaysOpenThroughResets) {
    MegaContainer* chest = MegaContainer::createContainerWithItemDropper(dropOne());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->type(), kBlockContainer);
    file(chest, CGPointMake(700, 200));
    EXPECT_FLOAT_EQ(chest->rect().size.width, 125) << "the kind's own size survives the factory's sizing";
    EXPECT_FLOAT_EQ(chest->viewBoundingBox().size.width, 140);
    EXPECT_EQ(layer_->lookForContainer(chest->rect()), chest);
    // Opening shows the glow, and lookForContainer() stops finding the chest from then on.
    chest->activateContainer();
    EXPECT_TRUE(chest->hasBeenActivated());
    EXPECT_EQ(layer_->lookForContainer(chest->rect()), nullptr);
    EXPECT_TRUE(chest->glow()->visible());
    // The drop point is 10 above the chest.
    const CGPoint drop = CGPointMake(700, 210);
    // At 2.4 s nothing has dropped; by 2.6 s one item has.
    run(2.4f);
    EXPECT_EQ(awakeItemsAt(drop), 0);
    run(0.2f);
    EXPECT_EQ(awakeItemsAt(drop), 1) << "items drop 2.5 s after opening, 10 above";
    // A second opening, a reset and a section call all come after the chest has opened. None of
    // them makes it findable again, and after 3 s it sleeps.
    chest->activateContainer();
    chest->resetObject();
    chest->activateObject(kCallSection);
    run(3.0f);
    EXPECT_EQ(layer_->lookForContainer(chest->rect()), nullptr) << "an opened container never closes";
    EXPECT_TRUE(chest->sleeping());
}

// A super container 60 wide, filed at (300, 200).
TEST_F(DestructibleTest, ASuperContainerShakesBurstsAndDrops) {
    SuperContainer* crate = SuperContainer::createContainerWithItemDropper(dropOne());
    ASSERT_NE(crate, nullptr);
    file(crate, CGPointMake(300, 200));
    EXPECT_FLOAT_EQ(crate->rect().size.width, 60);
    // After a second in view it has bobbed below its start y of 200.
    run(1.0f);
    EXPECT_LT(crate->position().y, 200) << "it bobs while in view";
    crate->activateContainer();
    // At 2.4 s it is still fully shown. By 3.8 s it has burst, which is past the 3.7 s it needs,
    // and both it and its glow are at opacity 0.
    run(2.4f);
    EXPECT_EQ(crate->opacity(), 255);
    run(1.4f);
    EXPECT_EQ(crate->opacity(), 0) << "it bursts 2.5 + 0.8 + 0.4 s after opening";
    EXPECT_EQ(crate->glowSprite()->opacity(), 0);
    // The one item lands at the crate's own position.
    EXPECT_EQ(awakeItemsAt(crate->position()), 1);
}


// Builds through the layer's createBlock(), making the level layers first only when there is no
// action layer yet.
TEST_F(DestructibleTest, TheFactoryBuildsTheKindsAndPutsTheFlashAboveTheBlock) {
    if (!layer_->actionLayer()) layer_->createLevelLayers();
    PlistValue e = entry("crate.png", 2);
    e.set("type", PlistValue::string("destructable"));
    e.set("position", PlistValue::string("{400, 300}"));
    // The position string "{400, 300}" places the block, and its flash is put in the action layer
    // at the same x.
    auto* block = dynamic_cast<BlockDestructable*>(layer_->createBlock("destructable", e));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->type(), kBlockDestructible);
    EXPECT_TRUE(block->resetByLevel());
    ASSERT_NE(layer_->actionLayer(), nullptr);
    EXPECT_EQ(block->flashSprite()->parent(), layer_->actionLayer());
    EXPECT_FLOAT_EQ(block->flashSprite()->position().x, 400);
    // Both container kinds come out as kBlockContainer with a dropper. Unlike the destructible
    // block, neither is reset by the level.
    for (const char* kind : {"megaContainer", "superContainer"}) {
        PlistValue chest = PlistValue::dict();
        chest.set("type", PlistValue::string(kind));
        chest.set("dropItem", dropOne());
        auto* made = dynamic_cast<BlockContainer*>(layer_->createBlock(kind, chest));
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->type(), kBlockContainer);
        EXPECT_NE(made->itemDropper(), nullptr);
        EXPECT_FALSE(made->resetByLevel());
    }
}


// The level's objects of the kinds built here, as the real loader files them.
struct LoadedBreakables {
    BlockDestructable* crate = nullptr;
    MovingBlockGate* gate = nullptr;
    MegaContainer* chest = nullptr;
    SuperContainer* crateBox = nullptr;
    RollingBlock* boulder = nullptr;
    BlockStatue* statue = nullptr;
    BlockCombinationLock* lock = nullptr;
    BlockSectionReference* marker = nullptr;
};

// The frames cover every texture the fixture level uses, with the door frames all 40 by 40.
TEST_F(DestructibleTest, ALevelOfBreakablesLoadsThroughTheRealLoaderAndPlays) {
    addFrames({"crate_0.png", "crate_1.png", "crate_2.png", "boulder.png"}, 40, 40);
    addFrames({"gate_bars.png"}, 24, 96);
    addFrames({"morvaneStatue.png", "morvaneStatue_off.png"}, 40, 64);
    addFrames({"shine_circleStrong_half.png"}, 20, 50);
    addFrames({"door_circle.png", "door_sword.png", "door_circle_fire.png", "door_sword_frost.png",
               "door_circle_fire_flash.png", "door_sword_frost_flash.png"},
              40, 40);
    layer_->createLevelLayers();
    layer_->actionLayer()->onEnter();
    PlistValue level;
    ASSERT_TRUE(platform::Plist::readFile(std::string(TEST_SOURCE_DIR) + "/fixtures/levels/LevelBreakables.plist", level));
    ASSERT_TRUE(layer_->readPlist(level));
    LoadedBreakables found;
    // Only the first object of each kind is kept, so each pointer is set at most once.
    for (CCArray* list : layer_->sections())
        for (NSObject* object : *list) {
            if (!found.crate) found.crate = dynamic_cast<BlockDestructable*>(object);
            if (!found.gate) found.gate = dynamic_cast<MovingBlockGate*>(object);
            if (!found.chest) found.chest = dynamic_cast<MegaContainer*>(object);
            if (!found.crateBox) found.crateBox = dynamic_cast<SuperContainer*>(object);
            if (!found.boulder) found.boulder = dynamic_cast<RollingBlock*>(object);
            if (!found.statue) found.statue = dynamic_cast<BlockStatue*>(object);
            if (!found.lock) found.lock = dynamic_cast<BlockCombinationLock*>(object);
        }
    // The section marker is looked for among the inactive blocks, not the sections.
    for (CCArray* list : layer_->inactiveBlocks())
        for (NSObject* object : *list)
            if (!found.marker) found.marker = dynamic_cast<BlockSectionReference*>(object);
    ASSERT_TRUE(found.crate && found.gate && found.chest && found.crateBox && found.boulder && found.statue &&
                found.lock && found.marker);
    EXPECT_EQ(found.crate->type(), kBlockDestructible);
    EXPECT_EQ(found.crate->flashSprite()->parent(), layer_->actionLayer());
    EXPECT_EQ(found.chest->type(), kBlockContainer);
    EXPECT_EQ(found.boulder->type(), kBlockRolling);
    EXPECT_EQ(found.boulder->damage(), 2);
    EXPECT_EQ(found.statue->type(), kBlockStatue);
    EXPECT_EQ(found.statue->uniqueID(), "statue_fixture");
    const std::vector<std::string>& statues = GameManager::sharedState()->statuesOnCurrentLevel();
    EXPECT_NE(std::find(statues.begin(), statues.end(), "statue_fixture"), statues.end());
    EXPECT_EQ(found.lock->type(), kBlockCombinationLock);
    EXPECT_EQ(found.lock->keyCount(), 2u);
    EXPECT_TRUE(found.marker->addToDisabled()) << "filed with the section's objects that are never tested";

    // Every section is changed to in turn, so the chest can be found and hit by the checks below.
    for (int section = 0; section < layer_->totalSections(); ++section) layer_->changeSection(section, true);
    EXPECT_EQ(layer_->lookForContainer(found.chest->rect()), found.chest);
    Player* player = layer_->player();
    const CGPoint playerAt = player->position();
    // The player stands on the chest and presses then releases attack, and the chest opens. His
    // position is then put back before the swings.
    player->setPosition(found.chest->position());
    player->pushButton(kInputAttack);
    player->releaseButton(kInputAttack);
    EXPECT_TRUE(found.chest->hasBeenActivated()) << "the attack button next to it opens it";
    player->setPosition(playerAt);
    // Two swings with code 3 break the fixture crate, and its one pickup lands where it stood.
    for (int hit = 0; hit < 2; ++hit)
        EXPECT_TRUE(layer_->swingAttack(player, found.crate->rect(), kEntityEnemy, 0, 0, 1, 3, 1, 0, 0, 0, 0));
    EXPECT_TRUE(found.crate->sleeping()) << "two frost-stance swings break it";
    EXPECT_EQ(awakeItemsAt(found.crate->position()), 1);
    // Codes 2 and then 3 open the lock, which holds 2 keys.
    for (int code : {2, 3}) layer_->swingAttack(player, found.lock->rect(), kEntityEnemy, 0, 0, 1, code, 1, 0, 0, 0, 0);
    EXPECT_TRUE(found.lock->hasBeenOpened());
    const float boulderX = found.boulder->position().x;
    // 72 frames of ticks and collision checks. By frame 10 the boulder has moved more than 15 to
    // the left of where it started, and by the end the gate the crate's group opened has reached y
    // 240.
    for (int frame = 0; frame < 72; ++frame) {
        tick(kOneFrame);
        layer_->checkCollisions(1);
        if (frame == 10) EXPECT_LT(found.boulder->position().x, boulderX - 15) << "the boulder rolls left";
    }
    EXPECT_NEAR(found.gate->position().y, 240, 0.5f) << "the broken crate's group opened the gate";
    // Standing the player on the statue and checking collisions once is enough to activate it.
    player->setPosition(found.statue->position());
    // The start of play registers the player; this test stops short of it.
    layer_->registerForCollision(player);
    layer_->checkCollisions(1);
    EXPECT_TRUE(found.statue->hasBeenActivated()) << "the player's touch finds the statue";
}

}  // namespace
}  // namespace glimward::test
