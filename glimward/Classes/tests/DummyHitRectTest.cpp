/*
 * Checks DummyHitRect, a hit box owned by an actor. A box locked to a node takes that node's place
 * in the owner's parent space each time its rect is asked for, while a box with no node stays
 * where it is placed. Damage and collisions reach the owner only once the box is set to extend
 * them, and activation only puts the box on the layer's collision list. PartOwner records the part
 * hits and forwarded collisions it is handed and answers with a value the test sets. The fixture
 * points the game manager at the test's layer before any box is made and clears it at teardown.
 */
#include <gtest/gtest.h>

#include "DummyHitRect.h"
#include "GameManager.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

// An owner that records the hits its parts hand over and switches its parts off at teardown.
class PartOwner : public Actor {
public:
    // The owner comes back autoreleased, so the fixture retains it for the length of the test.
    static PartOwner* make() {
        PartOwner* owner = new PartOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }
    // Records the part tag, damage and type, and returns answer so a test can check that the box
    // passes the owner's reply back.
    bool takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int type,
                            float extra) override {
        hits.push_back({part, damage, type});
        return answer;
    }
    // Returns 3, so a forwarded collision can be told apart from the box's own answer of 0.
    int forwardedCollisionReact(float frameFactor, Block* block) override {
        ++forwarded;
        return 3;
    }
    struct Hit { int part, damage, type; };
    std::vector<Hit> hits;
    bool answer = true;
    int forwarded = 0;
};

class DummyHitRectTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        // As a level start does: boxes take the current play layer.
        GameManager::sharedState()->setPlayLayer(layer_);
        owner_ = PartOwner::make();
        owner_->retain();
    }
    void TearDown() override {
        owner_->release();
        GameManager::sharedState()->setPlayLayer(nullptr);
        PlayWorldTest::TearDown();
    }
    PartOwner* owner_ = nullptr;
};

TEST_F(DummyHitRectTest, AFollowingBoxTakesTheNodesPlaceInTheOwnersParentSpace) {
    // The followed node sits under a turned, scaled holder; the owner under a moved layer.
    CCNode* holder = CCNode::node();
    holder->setPosition(CGPointMake(100, 50));
    holder->setRotation(90);
    holder->setScale(2);
    CCNode* part = CCNode::node();
    part->setPosition(CGPointMake(10, 0));
    holder->addChild(part);
    CCNode* layer = CCNode::node();
    layer->setPosition(CGPointMake(30, 10));
    layer->addChild(owner_);

    // A box with tag 2, 40 by 60, locked to the node. The test checks that it starts hidden with
    // immunity 7.
    DummyHitRect* box = DummyHitRect::dummyWithTag(2, owner_, part, 40, 60);
    EXPECT_EQ(box->myType(), kEntityHitRect);
    EXPECT_EQ(box->myCustomType(), 1);
    EXPECT_FALSE(box->visible());
    EXPECT_TRUE(box->isLockedToSprite());
    EXPECT_EQ(box->immunity(), 7);
    // (10, 0) doubled and turned a quarter clockwise about (100, 50) is (100, 30); the layer is at (30, 10).
    CGRect r = box->rect();
    // The rect is centred on the node's point, so the origin is (70 − 20, 20 − 30), which is (50,
    // −10).
    EXPECT_NEAR(r.origin.x, 70 - 20, 1e-3);
    EXPECT_NEAR(r.origin.y, 20 - 30, 1e-3);
    EXPECT_FLOAT_EQ(r.size.width, 40);
    EXPECT_FLOAT_EQ(r.size.height, 60);

    // (0, 5) doubled is (0, 10) and, turned a quarter clockwise, becomes (10, 0). About (100, 50)
    // that is (110, 50), and less the layer's (30, 10) it is (80, 40), the new centre.
    part->setPosition(CGPointMake(0, 5));
    r = box->rect();
    EXPECT_NEAR(r.origin.x + 20, 80, 1e-3) << "moves with the node each time it is asked";
    EXPECT_NEAR(r.origin.y + 30, 40, 1e-3);

    // With no node the box is not locked. Placed at (5, 5) with size 10 by 10, its origin is 0.
    DummyHitRect* loose = DummyHitRect::dummyWithTag(0, owner_, nullptr, 10, 10);
    EXPECT_FALSE(loose->isLockedToSprite());
    loose->setPosition(CGPointMake(5, 5));
    EXPECT_FLOAT_EQ(loose->rect().origin.x, 0) << "a free box stays where it was placed";
    // The owner is taken off the local layer before the test ends.
    layer->removeChild(owner_, true);
}

TEST_F(DummyHitRectTest, DamageAndCollisionsReachTheOwnerOnlyWhenExtended) {
    DummyHitRect* box = DummyHitRect::dummyWithTag(1, owner_, nullptr, 10, 10);
    // Arguments are the source, two pushes, damage, type and extra; damage 5 with type 2 is what
    // the owner records first. Until setExtendsDamage(true) the box answers false and the owner
    // gets nothing.
    EXPECT_FALSE(box->takeDamage(CGPointZero, 1, 1, 5, 2, 0));
    EXPECT_TRUE(owner_->hits.empty());
    box->setExtendsDamage(true);
    EXPECT_TRUE(box->takeDamage(CGPointZero, 1, 1, 5, 2, 0));
    owner_->answer = false;
    EXPECT_FALSE(box->takeDamage(CGPointZero, 1, 1, 6, 3, 0)) << "the owner's answer";
    ASSERT_EQ(owner_->hits.size(), 2u);
    EXPECT_EQ(owner_->hits[0].part, 1);
    EXPECT_EQ(owner_->hits[0].damage, 5);
    EXPECT_EQ(owner_->hits[1].type, 3);

    // Left at kind 8, its collisions still reach the owner when extended.
    Block* block = Block::node();
    // The box answers 0 on its own and the owner's 3 once extended. Ground collision answers false
    // even when extended.
    EXPECT_EQ(box->collisionReact(1, block), 0);
    box->setExtendsCollision(true);
    EXPECT_EQ(box->collisionReact(1, block), 3);
    EXPECT_EQ(owner_->forwarded, 1);
    EXPECT_FALSE(box->collideWithGround(1, 0, false, block));

    // A plain actor owner refuses part damage.
    Actor* plain = Actor::node();
    DummyHitRect* other = DummyHitRect::dummyWithTag(0, plain, nullptr, 10, 10);
    other->setExtendsDamage(true);
    EXPECT_FALSE(other->takeDamage(CGPointZero, 0, 0, 1, 0, 0));
}

TEST_F(DummyHitRectTest, ActivationOnlyRegistersAndWarpsAndGravityLeaveItAlone) {
    // The box takes the current play layer from the game manager, set in SetUp.
    DummyHitRect* box = DummyHitRect::dummyWithTag(0, owner_, nullptr, 10, 10);
    EXPECT_EQ(box->playLayer(), layer_);
    // Activation puts the box on the collision list but leaves it hidden and not activated, and
    // deactivation takes it off.
    box->activateObject(0);
    EXPECT_TRUE(layer_->collisionReg()->containsObject(box));
    EXPECT_FALSE(box->visible());
    EXPECT_FALSE(box->activated());
    box->deactivateObject(0);
    EXPECT_FALSE(layer_->collisionReg()->containsObject(box));

    // Time warp and gravity stay at 1, and no action is started on the box.
    box->applyTimeWarp(0.5f, 3);
    box->applyGravityModifer(2, 3);
    EXPECT_FLOAT_EQ(box->timeWarp(), 1);
    EXPECT_FLOAT_EQ(box->gravityModifier(), 1);
    EXPECT_EQ(box->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace glimward::test
