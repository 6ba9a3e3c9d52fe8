// Destructible blocks and containers: immunity, damage stages, breaking (group call, sound, drops
// through the real item dropper), resets, the hit sparks, and the containers opening once.
#include <gtest/gtest.h>

#include "BlockContainer.h"
#include "BlockDestructable.h"
#include "BlockItem.h"
#include "CCFileUtils.h"
#include "CCParticleSystemQuadExtra.h"
#include "CCSprite.h"
#include "ItemDropper.h"
#include "LevelObjectTest.h"
#include "MegaContainer.h"
#include "SuperContainer.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class DestructibleTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        // Stage frames of different widths, so the one shown can be told apart.
        addFrames({"pot_0.png", "crate.png", "item_none.png"}, 40, 40);
        addFrames({"pot_1.png"}, 41, 40);
        addFrames({"pot_2.png"}, 42, 40);
        addFrames({"megaContainer_box.png", "megaContainer_glow.png", "megaContainer_step_top.png"}, 100, 60);
        addFrames({"megaContainer_step_bottom.png"}, 140, 30);
        addFrames({"superContainer.png", "superContainer_glow.png"}, 60, 60);
        // Until the loader installs its own, pickups are plain item blocks.
        ItemDropper::setItemFactory([](const PlistValue& definition) -> NSObject* {
            return BlockItem::createBlockItem(definition);
        });
        // A running parent, so that the objects' actions run as in a level.
        container_ = CCNode::node();
        container_->onEnter();
    }
    void TearDown() override {
        ItemDropper::setItemFactory(nullptr);
        container_->onExit();
        container_->removeAllChildrenWithCleanup(true);
        LevelObjectTest::TearDown();
    }
    template <class T>
    T* file(T* made, CGPoint at) {
        made->setParentContainer(container_);
        made->setStartPosition(at);
        made->setWidthAndHeight();
        layer_->addToSection(made, false);
        made->activateObject(kCallSection);
        return made;
    }

    static PlistValue dropOne() {
        PlistValue drop = PlistValue::dict();
        drop.set("dropType", PlistValue::string("single"));
        drop.set("itemType", PlistValue::string("custom"));
        drop.set("chance", PlistValue::real(1));
        drop.set("isDropped", PlistValue::boolean(true));
        return drop;
    }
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
    BlockDestructable* place(const PlistValue& e, CGPoint at = CGPointMake(500, 300)) {
        BlockDestructable* block = BlockDestructable::createDestructable(e);
        EXPECT_NE(block, nullptr);
        if (!block) return nullptr;
        if (block->flashSprite()) container_->addChild(block->flashSprite(), 1);
        return file(block, at);
    }
    RecordingBlock* member(const std::string& name, const std::string& group) {
        RecordingBlock* b = RecordingBlock::make(name, &log_);
        layer_->storeBlockInGroup(b, group);
        return b;
    }
    // Items the dropper placed in the section grid, awake.
    int awakeItemsAt(CGPoint at) {
        int found = 0;
        for (CCArray* section : layer_->sections())
            for (uint32_t i = 0; i < section->count(); ++i)
                if (auto* item = dynamic_cast<BlockItem*>(section->objectAtIndex(i)))
                    if (!item->sleeping() && item->position().x == at.x && item->position().y == at.y) ++found;
        return found;
    }

    CCNode* container_ = nullptr;
};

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
        EXPECT_TRUE(block->takeDamage(1, 5, block->position()));
        EXPECT_TRUE(block->sleeping()) << "health " << c.health << " breaks on its last point";
    }
}

TEST_F(DestructibleTest, BreakingCallsTheGroupOnceAndDropsThroughTheDropper) {
    member("door", "opened");
    PlistValue e = entry("crate.png", 2);
    e.set("dropItem", dropOne());
    BlockDestructable* block = place(e);
    ASSERT_NE(block->itemDropper(), nullptr);
    EXPECT_TRUE(layer_->collisionRegSpecial()->containsObject(block));
    block->takeDamage(1, 5, block->position());
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(awakeItemsAt(block->position()), 0);
    block->takeDamage(5, 5, block->position());
    EXPECT_EQ(log_, (CallLog{"door.activate:0"}));
    EXPECT_TRUE(block->sleeping());
    EXPECT_TRUE(block->ONState()) << "a broken block counts as on";
    EXPECT_FALSE(layer_->collisionRegSpecial()->containsObject(block));
    EXPECT_EQ(awakeItemsAt(block->position()), 1);
    run(0.3f);
    EXPECT_EQ(block->opacity(), 0) << "faded out";

    block->resetObject();
    EXPECT_FALSE(block->sleeping());
    EXPECT_FALSE(block->ONState());
    EXPECT_EQ(block->health(), 2);
    EXPECT_EQ(block->opacity(), 255);
    EXPECT_EQ(awakeItemsAt(block->position()), 0) << "the dropper takes its pickups back";
}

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
    empty->resetObject();
    EXPECT_EQ(empty->shownStage(), 1);
}

TEST_F(DestructibleTest, AFrostPotShattersAndTheFlashFollowsTheBlock) {
    addFrames({"frost_pot_small_0.png", "frost_pot_small_1.png", "frost_pot_small_2.png"});
    BlockDestructable* pot = place(entry("frost_pot_small_0.png", 2));
    EXPECT_EQ(pot->destroySound(), "pot_shatter.caf");
    ASSERT_NE(pot->flashSprite(), nullptr);
    EXPECT_FALSE(pot->flashSprite()->visible());
    EXPECT_EQ(pot->flashSprite()->color().r, 76);
    pot->setPosition(CGPointMake(640, 320));
    pot->setRotation(30);
    EXPECT_FLOAT_EQ(pot->flashSprite()->position().x, 640);
    EXPECT_FLOAT_EQ(pot->flashSprite()->rotation(), 30);
    pot->takeDamage(1, 5, pot->position());
    EXPECT_TRUE(pot->flashSprite()->visible());
    EXPECT_TRUE(pot->flashSprite()->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("frost_pot_small_1.png")));
    run(0.4f);
    EXPECT_FALSE(pot->flashSprite()->visible()) << "the flash shows for 0.3 s";
}

TEST_F(DestructibleTest, SwingsAndProjectilesReachTheBlockThroughThePlayLayer) {
    BlockDestructable* block = place(entry("crate.png", 3, "Fire"));
    EXPECT_TRUE(layer_->swingAttack(layer_->player(), block->rect(), kEntityEnemy, 0, 0, 1, 3, 1, 0, 0, 0, 0));
    EXPECT_EQ(block->health(), 2);
    layer_->swingAttack(layer_->player(), block->rect(), kEntityEnemy, 0, 0, 1, 2, 1, 0, 0, 0, 0);
    EXPECT_EQ(block->health(), 2) << "a fire-stance swing is refused";
}

TEST_F(DestructibleTest, AContainerOpensOnceAndStaysOpenThroughResets) {
    MegaContainer* chest = MegaContainer::createContainerWithItemDropper(dropOne());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->type(), kBlockContainer);
    file(chest, CGPointMake(700, 200));
    EXPECT_FLOAT_EQ(chest->rect().size.width, 125) << "the kind's own size survives the factory's sizing";
    EXPECT_FLOAT_EQ(chest->viewBoundingBox().size.width, 140);
    EXPECT_EQ(layer_->lookForContainer(chest->rect()), chest);
    chest->activateContainer();
    EXPECT_TRUE(chest->hasBeenActivated());
    EXPECT_EQ(layer_->lookForContainer(chest->rect()), nullptr);
    EXPECT_TRUE(chest->glow()->visible());
    const CGPoint drop = CGPointMake(700, 210);
    run(2.4f);
    EXPECT_EQ(awakeItemsAt(drop), 0);
    run(0.2f);
    EXPECT_EQ(awakeItemsAt(drop), 1) << "items drop 2.5 s after opening, 10 above";
    chest->activateContainer();
    chest->resetObject();
    chest->activateObject(kCallSection);
    run(3.0f);
    EXPECT_EQ(layer_->lookForContainer(chest->rect()), nullptr) << "an opened container never closes";
    EXPECT_TRUE(chest->sleeping());
}

TEST_F(DestructibleTest, ASuperContainerShakesBurstsAndDrops) {
    SuperContainer* crate = SuperContainer::createContainerWithItemDropper(dropOne());
    ASSERT_NE(crate, nullptr);
    file(crate, CGPointMake(300, 200));
    EXPECT_FLOAT_EQ(crate->rect().size.width, 60);
    run(1.0f);
    EXPECT_LT(crate->position().y, 200) << "it bobs while in view";
    crate->activateContainer();
    run(2.4f);
    EXPECT_EQ(crate->opacity(), 255);
    run(1.4f);
    EXPECT_EQ(crate->opacity(), 0) << "it bursts 2.5 + 0.8 + 0.4 s after opening";
    EXPECT_EQ(crate->glowSprite()->opacity(), 0);
    EXPECT_EQ(awakeItemsAt(crate->position()), 1);
}

}  // namespace
}  // namespace glimward::test

namespace glimward::test {
namespace {

TEST_F(DestructibleTest, TheFactoryBuildsTheKindsAndPutsTheFlashAboveTheBlock) {
    if (!layer_->actionLayer()) layer_->createLevelLayers();
    PlistValue e = entry("crate.png", 2);
    e.set("type", PlistValue::string("destructable"));
    e.set("position", PlistValue::string("{400, 300}"));
    auto* block = dynamic_cast<BlockDestructable*>(layer_->createBlock("destructable", e));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->type(), kBlockDestructible);
    EXPECT_TRUE(block->resetByLevel());
    ASSERT_NE(layer_->actionLayer(), nullptr);
    EXPECT_EQ(block->flashSprite()->parent(), layer_->actionLayer());
    EXPECT_FLOAT_EQ(block->flashSprite()->position().x, 400);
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

}  // namespace
}  // namespace glimward::test
