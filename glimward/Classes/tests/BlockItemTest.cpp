/*
 * Checks pickup items and effect items in a loaded play layer. BlockItemTest seeds the random
 * source so bounce launches repeat from run to run, and builds "custom" entries whose own
 * dictionary supplies the ID, icon and animation. item() places and files an item in a section
 * without activation, and each test then activates it. The cases cover animation-name parsing,
 * bounce, sink and hover motion, group calls on activation and pickup, coin pickup during the
 * collision pass, and effect debris that bounces, lands on ground it passed into, or leaves the
 * level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BlockItem.h"
#include "ControlLayer.h"
#include "ItemManager.h"
#include "LevelObjectTest.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class BlockItemTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        addFrames({"item_none.png", "gem.png", "debris.png"});
        GameManager::sharedState()->itemManager()->setup();
        platform::seedRandom(45);
    }
    // A "custom" entry: the entry is its own setup.
    static PlistValue entry(const std::string& animation, const std::string& id = "kItemGem") {
        PlistValue e = PlistValue::dict();
        e.set("itemType", PlistValue::string("custom"));
        e.set("itemID", PlistValue::string(id));
        e.set("iconName", PlistValue::string("gem.png"));
        e.set("animationType", PlistValue::string(animation));
        return e;
    }
    BlockItem* item(const PlistValue& e, CGPoint at = CGPointMake(100, 500)) {
        BlockItem* made = BlockItem::createBlockItem(e);
        made->setStartPosition(at);
        layer_->addToSection(made, false);
        return made;
    }
};

TEST_F(BlockItemTest, AnimationNamesAndTheMissingIcon) {
    struct Case { const char* name; int code; };
    // The parser matches exact spellings. Lower-case "kitemAnimStatic" means static (1), while
    // "kItemAnimStatic" yields 0, as an unknown name does.
    for (const Case& c : {Case{"kitemAnimStatic", 1}, {"kItemAnimHover", 2}, {"kItemAnimSink", 3},
                          {"kItemAnimBounce", 4}, {"kItemAnimStatic", 0}, {"", 0}})
        EXPECT_EQ(BlockItem::itemAnimFromString(c.name), c.code) << c.name;

    // With no icon, the item shows the item_none frame. It also starts invisible and pickable.
    PlistValue bare = PlistValue::dict();
    bare.set("itemType", PlistValue::string("custom"));
    BlockItem* plain = item(bare);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("item_none.png")));
    EXPECT_EQ(plain->type(), kBlockItem);
    EXPECT_FALSE(plain->visible());
    EXPECT_TRUE(plain->pickable());
}

TEST_F(BlockItemTest, ABouncingItemPopsOutLosesSpeedAndBouncesWhileLandingFastEnough) {
    // Over 20 seeded launches, the rise stays in [5, 8) and the horizontal speed in [1, 3) either
    // way. One frame of gravity then takes 0.24 off the rise.
    for (int round = 0; round < 20; ++round) {
        BlockItem* bouncer = item(entry("kItemAnimBounce"));
        bouncer->activateObject(kCallSection);
        const float rise = bouncer->yVelocity();
        EXPECT_GE(rise, 5.0f);
        EXPECT_LT(rise, 8.0f);
        EXPECT_GE(std::fabs(bouncer->xVelocity()), 1.0f);
        EXPECT_LT(std::fabs(bouncer->xVelocity()), 3.0f);
        bouncer->update(kOneFrame);
        EXPECT_NEAR(bouncer->yVelocity(), rise - 0.24f, 1e-4);
    }
    BlockItem* bouncer = item(entry("kItemAnimBounce"));
    struct Case { float landing, after; };
    // Landings keep 0.6 of the speed, so -5 becomes 3 and -2 becomes 1.2. At -1.9 the item stops,
    // and its horizontal speed is zeroed as well.
    for (const Case& c : {Case{-5, 3}, {-2, 1.2f}, {-1.9f, 0}}) {
        bouncer->setYVelocity(c.landing);
        bouncer->hitGround();
        EXPECT_NEAR(bouncer->yVelocity(), c.after, 1e-5) << c.landing;
    }
    EXPECT_EQ(bouncer->xVelocity(), 0) << "a landing too slow to bounce stops it";
}

TEST_F(BlockItemTest, ASinkingItemDescendsWithoutGravityAndStopsOnTheGround) {
    BlockItem* sinker = item(entry("kItemAnimSink"));
    sinker->activateObject(kCallSection);
    // A sinking item holds -0.2 a frame with no gravity, so after frame n it sits at 500 - 0.2n.
    // It stays registered for collision so that it can land.
    for (int frame = 1; frame <= 10; ++frame) {
        sinker->update(kOneFrame);
        EXPECT_NEAR(sinker->yVelocity(), -0.2f, 1e-6);
        EXPECT_NEAR(sinker->position().y, 500 - 0.2f * frame, 1e-3);
    }
    EXPECT_TRUE(layer_->collisionReg()->containsObject(sinker));
    sinker->hitGround();
    EXPECT_EQ(sinker->yVelocity(), 0);
}

TEST_F(BlockItemTest, AHoverLoopPausesAndResumesInsteadOfStartingAgain) {
    BlockItem* hover = item(entry("kItemAnimHover"));
    hover->activateObject(kCallSection);
    // A hover item runs one looping action. Deactivating and reactivating resumes that same loop,
    // a reset stops it, and the next activation starts a new one.
    EXPECT_EQ(hover->numberOfRunningActions(), 1u);
    hover->deactivateObject(kCallSection);
    hover->activateObject(kCallSection);
    EXPECT_EQ(hover->numberOfRunningActions(), 1u) << "the same loop, resumed";
    hover->resetObject();
    EXPECT_EQ(hover->numberOfRunningActions(), 0u);
    hover->activateObject(kCallSection);
    EXPECT_EQ(hover->numberOfRunningActions(), 1u) << "afresh after a reset";
}

TEST_F(BlockItemTest, TheDefaultGroupIsCalledOncePerReset) {
    PlistValue e = entry("kitemAnimStatic");
    e.set("defaultGroup", PlistValue::string("lamps"));
    RecordingBlock* lamp = block("lamp", CGRectMake(0, 0, 20, 20));
    layer_->storeBlockInGroup(lamp, "lamps");
    BlockItem* gem = item(e);
    gem->activateObject(kCallSection);
    gem->deactivateObject(kCallSection);
    // The second activation without a reset calls the lamps group again, yet the log still holds
    // one call. Only after resetObject does activation call it a second time.
    gem->activateObject(kCallSection);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "lamp.activate:0"), 1);
    gem->resetObject();
    gem->activateObject(kCallSection);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "lamp.activate:0"), 2);
}

TEST_F(BlockItemTest, TakingAUniqueItemMarksItAndItsActivationGroupAgainstResets) {
    PlistValue e = entry("kitemAnimStatic");
    e.set("uniqueID", PlistValue::string("gem_cave_1"));
    e.set("activationGroup", PlistValue::string("door"));
    RecordingBlock* door = block("door", CGRectMake(300, 0, 20, 20));
    layer_->storeBlockInGroup(door, "door");
    BlockItem* gem = item(e);
    EXPECT_FALSE(gem->isUniquePickedUp());
    gem->activateObject(kCallSection);
    // Picking up a unique item marks it taken, adds its ID to the player's items, sets skipReset
    // on the item and on its activation group, calls the door once and deactivates the item. A
    // later reset leaves it asleep.
    gem->pickup();
    EXPECT_TRUE(gem->isUniquePickedUp());
    EXPECT_TRUE(GameManager::sharedState()->itemManager()->playerHasItem("kItemGem"));
    EXPECT_TRUE(gem->skipReset());
    EXPECT_TRUE(door->skipReset());
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "door.activate:0"), 1);
    EXPECT_FALSE(gem->activated());
    gem->resetObject();
    EXPECT_TRUE(gem->sleeping()) << "left alone by the reset";
}

TEST_F(BlockItemTest, ThePlayerTakesACoinInTheCollisionPass) {
    PlistValue e = entry("kitemAnimStatic", "kItemCoin1");
    e.set("instant", PlistValue::boolean(true));
    BlockItem* coin = item(e, CGPointMake(200, 200));
    coin->activateObject(kCallSection);
    EXPECT_EQ(coin->itemInstance(), nullptr);
    Player* player = layer_->player();
    player->setSpriteWidth(20);
    player->setSpriteHeight(40);
    // An instant coin keeps no item instance. The player's 20 x 40 box at (205, 205) overlaps it,
    // so one collision pass calls the HUD's gold increment once and hides the coin.
    player->setPosition(CGPointMake(205, 205));
    layer_->registerForCollision(player);
    layer_->checkCollisions(1);
    const auto& calls = hud()->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "incremenGoldByOne"), 1);
    EXPECT_TRUE(coin->sleeping());
    EXPECT_FALSE(coin->visible());
}

TEST_F(BlockItemTest, AnEffectItemVanishesOnTheLandingThatLeavesItStill) {
    CCNode* sheet = CCNode::node();
    BlockEffectItem* debris = BlockEffectItem::createBlockEffectItem("debris.png", kItemAnimBounce);
    ASSERT_NE(debris, nullptr);
    // An effect item cannot be picked up and is limited to the player.
    EXPECT_FALSE(debris->pickable());
    EXPECT_TRUE(debris->playerExclusive());
    sheet->addChild(debris, 0);
    debris->setPlayLayer(layer_);
    debris->activateObject(kCallDirect);
    debris->setYVelocity(-4);
    // A landing at -4 still bounces, so the item stays under its sheet. A landing at -1 leaves it
    // still, and it is removed.
    debris->hitGround();
    EXPECT_EQ(debris->parent(), sheet) << "still bouncing";
    debris->setYVelocity(-1);
    debris->hitGround();
    EXPECT_EQ(debris->parent(), nullptr);
}

// A 10-high piece falls 7 a frame, farther than half its height: in the collision pass it lands
// on the ground it passed into instead of dropping through, and one that falls out of the level
// is gone.
TEST_F(BlockItemTest, SmallDebrisLandsInsteadOfFallingThroughAndLeavesWhenItFallsOut) {
    addFrames({"chip.png"}, 10, 10);
    Block* ground = Block::node();
    ground->setSpriteWidth(400);
    ground->setSpriteHeight(64);
    ground->setStartPosition(CGPointMake(200, 32));
    ground->setType(kBlockSolid);
    layer_->addToSection(ground, false);
    ground->activateObject(kCallSection);
    struct Case { float x, from; bool lands; };
    // From 70 its bottom is a point above the top; from 66 it was already sunk in (a side contact);
    // past the ground's end nothing holds it.
    for (const Case& c : {Case{100, 70, true}, Case{390, 70, true}, Case{100, 66, false}, Case{420, 70, false}}) {
        auto* chip = dynamic_cast<BlockEffectItem*>(layer_->playItemEffect("chip.png", CGPointMake(c.x, c.from), true));
        ASSERT_NE(chip, nullptr);
        // Retaining the chip keeps it readable after the pass may remove it from its parent.
        chip->retain();
        chip->setXVelocity(0);
        chip->setYVelocity(-7);
        chip->update(kOneFrame);
        // Falling 7 from 70 puts the centre at 63, under the ground's top at 64. A landing sets
        // the centre to 69, the top plus half of the 10 height. At x 390 the chip still spans
        // 385..395 over the 0..400 ground.
        ASSERT_LT(chip->position().y, 64) << "its centre passed the top";
        layer_->checkCollisions(1);
        if (c.lands) {
            EXPECT_FLOAT_EQ(chip->position().y, 69) << c.x << " from " << c.from;
            EXPECT_GT(chip->yVelocity(), 0) << "bounces off a fast landing";
        } else {
            EXPECT_LT(chip->position().y, 64) << c.x << " from " << c.from;
        }
        chip->release();
    }
    BlockEffectItem* falling = BlockEffectItem::createBlockEffectItem("chip.png", kItemAnimBounce);
    falling->retain();
    CCNode* sheet = CCNode::node();
    sheet->addChild(falling, 0);
    falling->setPlayLayer(layer_);
    // Starting at y -4, one frame at -7 carries the item below the level, which removes it from
    // its sheet, deactivates it and drops it from the collision registry.
    falling->setStartPosition(CGPointMake(500, -4));
    layer_->addToSection(falling, true);
    falling->setYVelocity(-7);
    falling->update(kOneFrame);
    EXPECT_EQ(falling->parent(), nullptr) << "below the level's bottom";
    EXPECT_FALSE(falling->activated());
    EXPECT_FALSE(layer_->collisionReg()->containsObject(falling));
    falling->release();
}

TEST_F(BlockItemTest, ThePlayLayerMakesBouncingEffectItems) {
    // With the last argument true, the play layer makes a bouncing effect item, files it with
    // activation and launches it upward at 5 or more.
    BaseGameEntity* effect = layer_->playItemEffect("debris.png", CGPointMake(100, 300), true);
    auto* item = dynamic_cast<BlockEffectItem*>(effect);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->animationType(), kItemAnimBounce);
    EXPECT_TRUE(item->activated()) << "filed with activation";
    EXPECT_GE(item->yVelocity(), 5.0f);
}

}  // namespace
}  // namespace glimward::test
