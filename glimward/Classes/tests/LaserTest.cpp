/*
 * Drives laser beams, laser traps, extenders and receivers through fixed frames on a test play
 * layer, checking how far each beam reaches, what stops or carries it, and what the lit blocks
 * call. The fixture registers sprite frames of known sizes, so that cut lengths can be worked out
 * from box edges. It also keeps a running container node that beams join so their actions are
 * ticked. Each frame grows every active beam before the layer's collision pass cuts it, and
 * recording blocks log the group calls that receivers make. Tests that loop over cases turn off
 * the beam and set the obstacle inactive after each case, so it cannot cut the next one.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "BlockLaserExtender.h"
#include "BlockLaserReciever.h"
#include "LaserBeam.h"
#include "LevelObjectTest.h"
#include "MovingBlockGate.h"
#include "platform/Plist.h"
#include "TeleportTrigger.h"
#include "TrapLaser.h"

namespace glimward::test {
namespace {

class LaserTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        // Beam frames are 32 by 16; the 20 by 20 frames for traps, extenders and receivers set the
        // box edges that the cut lengths below come from.
        addFrames({"fireLaser_01.png", "frostLaser_01.png"}, 32, 16);
        addFrames({"trap_off.png", "trap_on.png", "ext_base.png", "ext_circle.png", "ext_locked.png", "ext_fire.png",
                   "ext_frost.png", "recv_off.png", "recv_fire.png", "recv_frost.png", "recv_fire_on.png",
                   "recv_frost_on.png", "laser_receiver_emblem_fire.png", "laser_receiver_emblem_frost.png",
                   "laser_receiver_emblem_frostfire.png"},
                  20, 20);
        container_ = CCNode::node();
        // The container is entered so that actions run on beams added to it; TearDown exits it
        // before removing them.
        container_->onEnter();
    }
    void TearDown() override {
        container_->onExit();
        container_->removeAllChildrenWithCleanup(true);
        LevelObjectTest::TearDown();
    }

    LaserBeam* beam(const std::string& element, CGPoint at, int maxLength, int direction) {
        auto* made = static_cast<LaserBeam*>(layer_->createLaserBeamWithTexture(element, at, maxLength));
        container_->addChild(made);
        made->setDirection(direction);
        made->activateObject(kCallDirect);
        return made;
    }
    template <class T>
    T* place(T* made, CGPoint at) {
        // Puts a block at its start position, sizes it from its sprite frame and adds it to a
        // section, then activates it as a section call.
        made->setStartPosition(at);
        made->setWidthAndHeight();
        layer_->addToSection(made, false);
        made->activateObject(kCallSection);
        return made;
    }
    BlockLaserExtender* extender(CGPoint at, float rotation = 0) {
        BlockLaserExtender* made = place(BlockLaserExtender::laserExtenderWithFrame("ext_base.png", false, false), at);
        made->setRotation(rotation);
        return made;
    }
    BlockLaserReciever* reciever(CGPoint at, int mode, const std::string& frost, const std::string& fire) {
        return place(BlockLaserReciever::recieverWithFrame("recv_off.png", mode, frost, fire), at);
    }
    // One fixed frame: every active beam grows, then the collision pass cuts them and the
    // state-reactive blocks take this frame's presses.
    void frame(std::initializer_list<LaserBeam*> beams, int count = 1) {
        for (int i = 0; i < count; ++i) {
            for (LaserBeam* b : beams)
                if (b && b->activated()) b->update(kOneFrame);
            layer_->checkCollisions(1);
        }
    }
    RecordingBlock* member(const std::string& name, const std::string& group) {
        // The block writes its calls to log_ as name.call entries, and storing it under a group id
        // lets a receiver reach it by that id.
        RecordingBlock* b = RecordingBlock::make(name, &log_);
        layer_->storeBlockInGroup(b, group);
        return b;
    }

    CCNode* container_ = nullptr;
};

TEST_F(LaserTest, AFreeBeamGrowsTenPerFrameToItsMaximum) {
    LaserBeam* b = beam("Fire", CGPointMake(100, 500), 500, kLaserRight);
    frame({b}, 49);
    // Growth is 10 a frame: 49 frames give 490, the fiftieth reaches the 500 maximum and later
    // frames keep it there.
    EXPECT_FLOAT_EQ(b->length(), 490);
    frame({b});
    EXPECT_FLOAT_EQ(b->length(), 500);
    frame({b}, 5);
    EXPECT_FLOAT_EQ(b->length(), 500);
    EXPECT_FALSE(b->hitShowing());
    EXPECT_EQ(b->projType(), kProjTypeFire);
    EXPECT_EQ(b->myType(), kEntityLaserBeam);
}

TEST_F(LaserTest, ABlockHoldsTheBeamAtItsEdgeWithSparksTenShort) {
    block("wall", CGRectMake(220, 480, 20, 40));
    LaserBeam* b = beam("Frost", CGPointMake(100, 500), 500, kLaserRight);
    frame({b}, 30);
    // The wall's near edge is at x 220 and the beam starts at 100, so it stops at 220 − 100 = 120
    // and shows sparks.
    EXPECT_FLOAT_EQ(b->length(), 120);
    EXPECT_TRUE(b->hitShowing());
    EXPECT_EQ(b->projType(), kProjTypeFrost);
    const CGRect box = b->rect();
    EXPECT_FLOAT_EQ(box.origin.x, 100);
    EXPECT_FLOAT_EQ(box.size.width, 120);
}

TEST_F(LaserTest, EachDirectionIsCutAtTheNearEdge) {
    struct Case { int direction; CGRect wall; float length; };
    // From (500,500): Up meets the wall's bottom at 560 (60), Left its right edge at 420 (80),
    // Down its top at 430 (70), Right its left edge at 550 (50).
    const Case cases[] = {{kLaserUp, CGRectMake(490, 560, 20, 20), 60}, {kLaserLeft, CGRectMake(400, 490, 20, 20), 80},
                          {kLaserDown, CGRectMake(490, 400, 20, 30), 70}, {kLaserRight, CGRectMake(550, 490, 20, 20), 50}};
    for (const Case& c : cases) {
        RecordingBlock* wall = block("wall", c.wall);
        LaserBeam* b = beam("Fire", CGPointMake(500, 500), 500, c.direction);
        // Twenty frames allow 200 units of growth, more than any cut length here.
        frame({b}, 20);
        EXPECT_FLOAT_EQ(b->length(), c.length) << "direction " << c.direction;
        // Turning the beam off and the wall inactive clears them before the next direction, which
        // reuses the same start.
        b->deactivateObject(kCallDirect);
        wall->setInactive(true);
    }
}

TEST_F(LaserTest, BouncyBlocksCutBeamsAndInstantTeleportsCarryThem) {
    struct Case { int type; bool instant; float length; CGPoint start; };
    const CGPoint from = CGPointMake(100, 500), away = CGPointMake(900, 700);
    // A bouncy block cuts at 120 like a wall, an instant teleport moves the beam's start to its
    // target and lets it run to 500, and a teleport that is not instant neither cuts nor moves it.
    const Case cases[] = {{kBlockBouncy, false, 120, from}, {kBlockTeleport, true, 500, away},
                          {kBlockTeleport, false, 500, from}};
    for (const Case& c : cases) {
        Block* obstacle = nullptr;
        if (c.type == kBlockTeleport) {
            platform::PlistValue element = platform::PlistValue::dict();
            element.set("targetPosition", point(away.x, away.y));
            element.set("isInstant", platform::PlistValue::string(c.instant ? "1" : "0"));
            obstacle = TeleportTrigger::createTeleport(element);
            obstacle->setSpriteWidth(20);
            obstacle->setSpriteHeight(40);
            // The teleport is given a 20 by 40 box centred at (230,500), the same x 220 to 240
            // span as the bouncy block's.
            obstacle->setStartPosition(CGPointMake(230, 500));
            layer_->addToSection(obstacle, false);
        } else {
            obstacle = block("bouncy", CGRectMake(220, 480, 20, 40), c.type);
        }
        LaserBeam* b = beam("Fire", from, 500, kLaserRight);
        frame({b}, 60);
        EXPECT_FLOAT_EQ(b->length(), c.length) << "type " << c.type << " instant " << c.instant;
        EXPECT_FLOAT_EQ(b->position().x, c.start.x) << "type " << c.type << " instant " << c.instant;
        EXPECT_FLOAT_EQ(b->position().y, c.start.y) << "type " << c.type << " instant " << c.instant;
        b->deactivateObject(kCallDirect);
        obstacle->setInactive(true);
    }
}

// A beam's bottom is its position less half its box, as for any mover: a one-way platform holds it
// from above within ten units a frame (it rides a moving one), and lets it through from below.
TEST_F(LaserTest, OneWayPlatformsCatchBeamsFromAboveWithinTenUnitsAFrame) {
    struct Case { float below, f; bool caught; };
    // The beam's bottom is placed 'below' units under the platform top at 200, and the reach is
    // ten units per unit of f: 5 is caught at f 1 but 15 is not, and 15 is caught at f 2 but 25 is
    // not.
    for (const Case& c : {Case{5, 1, true}, {15, 1, false}, {15, 2, true}, {25, 2, false}}) {
        log_.clear();
        RecordingBlock* platform = block("p", CGRectMake(340, 180, 60, 20));  // top at 200
        platform->setPassable(true);
        platform->setM_pID(1);
        LaserBeam* b = beam("Fire", CGPointMake(300, 0), 500, kLaserRight);
        b->setPosition(CGPointMake(300, 200 - c.below + b->rect().size.height / 2));
        // Ten updates without a collision pass grow the beam to 100, spanning x 300 to 400 across
        // the platform's 340 to 400, before the single pass below.
        for (int i = 0; i < 10; ++i) b->update(kOneFrame);
        layer_->checkCollisions(c.f);
        // A catch shows as a single sticky call logged on the platform.
        EXPECT_EQ(log_ == CallLog{"p.sticky"}, c.caught) << c.below << " below at f " << c.f;
        b->deactivateObject(kCallDirect);
        platform->setInactive(true);
    }
    struct Vertical { int direction; CGPoint start; float length; };
    const CGRect shelf = CGRectMake(480, 380, 40, 20);  // top at 400
    // Going down from 500 the beam stops on the shelf's top at 400 (length 100), while going up
    // from 300 it passes through from below and reaches 500.
    for (const Vertical& v : {Vertical{kLaserDown, CGPointMake(500, 500), 100}, {kLaserUp, CGPointMake(500, 300), 500}}) {
        RecordingBlock* platform = block("p", shelf);
        platform->setPassable(true);
        LaserBeam* b = beam("Fire", v.start, 500, v.direction);
        frame({b}, 60);
        EXPECT_FLOAT_EQ(b->length(), v.length) << "direction " << v.direction;
        b->deactivateObject(kCallDirect);
        platform->setInactive(true);
    }
}

TEST_F(LaserTest, AnExtenderFedNearItsCentreLineEmitsFarFromItOnlyBlocks) {
    struct Case { float offCentre; bool emits; };
    // The extender sits 4 or 11 units off the beam's line at y 500, and only the first offset
    // feeds it.
    for (const Case& c : {Case{4, true}, Case{11, false}}) {
        BlockLaserExtender* ext = extender(CGPointMake(300, 500 + c.offCentre));
        LaserBeam* b = beam("Fire", CGPointMake(100, 500), 500, kLaserRight);
        frame({b, ext->myLaser()}, 30);
        EXPECT_EQ(ext->isON(), c.emits) << c.offCentre;
        EXPECT_EQ(ext->myLaser()->activated(), c.emits) << c.offCentre;
        // 190 is the extender's left edge at 290, its 20-wide frame centred on 300, less the
        // beam's start at 100.
        EXPECT_FLOAT_EQ(b->length(), 190) << "cut at the extender either way";
        EXPECT_EQ(b->hitShowing(), !c.emits) << "a fed extender takes the beam without sparks";
        b->deactivateObject(kCallDirect);
        // Two frames with the feeding beam off let the extender see that it is no longer fed.
        frame({b, ext->myLaser()}, 2);
        EXPECT_FALSE(ext->isON()) << "it emits only while fed";
        ext->setInactive(true);
    }
}

TEST_F(LaserTest, AnUnrotatedExtenderTurnsRightwardUpAndDownwardLeft) {
    struct Case { CGPoint origin; int direction; int out; };
    for (const Case& c : {Case{CGPointMake(100, 500), kLaserRight, kLaserUp}, Case{CGPointMake(300, 800), kLaserDown, kLaserLeft}}) {
        BlockLaserExtender* ext = extender(CGPointMake(300, 500));
        LaserBeam* b = beam("Frost", c.origin, 500, c.direction);
        frame({b, ext->myLaser()}, 40);
        EXPECT_TRUE(ext->isON());
        EXPECT_EQ(ext->myLaser()->laserDirection(), c.out) << "fed travelling " << c.direction;
        EXPECT_EQ(ext->myLaser()->projType(), kProjTypeFrost) << "the outgoing beam takes the element";
        EXPECT_GT(ext->myLaser()->length(), 0);
        b->deactivateObject(kCallDirect);
        frame({b, ext->myLaser()}, 2);
        ext->setInactive(true);
    }
}

TEST_F(LaserTest, ExtenderSidesFollowTheCircleAndTheFlips) {
    struct Case { float rotation; bool flipX, flipY; int in, out; };
    // Each quarter turn moves both side numbers one step around 1 to 4 (−90 turns 1,2 into 2,3 and
    // 90 into 4,1); flipping X changes in from 1 to 3, and adding a Y flip changes out from 2 to
    // 4.
    const Case cases[] = {{0, false, false, 1, 2},  {-90, false, false, 2, 3}, {90, false, false, 4, 1},
                          {180, false, false, 3, 4}, {0, true, false, 3, 2},   {0, true, true, 3, 4}};
    for (const Case& c : cases) {
        BlockLaserExtender* ext = BlockLaserExtender::laserExtenderWithFrame("ext_base.png", true, true);
        ext->setFlipX(c.flipX);
        ext->setFlipY(c.flipY);
        ext->setRotation(c.rotation);
        EXPECT_EQ(ext->inDirection(), c.in) << c.rotation << c.flipX << c.flipY;
        EXPECT_EQ(ext->outDirection(), c.out) << c.rotation << c.flipX << c.flipY;
        EXPECT_EQ(ext->rotation(), 0) << "only the circle turns";
        EXPECT_EQ(ext->opacity(), 0) << "a hidden base";
    }
}

TEST_F(LaserTest, RecieversAcceptTheirElementsAndCallTheirGroups) {
    // Groups 10 and 11 are the receiver's fire and frost groups, and group 12 holds a member no
    // case names.
    member("fireG", "10");
    member("frostG", "11");
    member("both", "12");
    struct Case { std::string damageType; std::string element; std::vector<std::string> calls; };
    // A Frost-type receiver ignores fire and calls nothing, while a Magic one takes either
    // element, activating that element's group and pausing the other.
    const Case cases[] = {
        {"Frost", "Fire", {}},
        {"Magic", "Fire", {"fireG.activate:0", "frostG.pause:0"}},
        {"Magic", "Frost", {"frostG.activate:0", "fireG.pause:0"}},
    };
    for (const Case& c : cases) {
        // The damage type string becomes the receiver's mode, followed by frost group 11 and fire
        // group 10.
        BlockLaserReciever* r = reciever(CGPointMake(300, 500), PlayLayer::getDamageTypeFromString(&c.damageType), "11", "10");
        LaserBeam* b = beam(c.element, CGPointMake(100, 500), 500, kLaserRight);
        log_.clear();
        frame({b}, 30);
        std::vector<std::string> calls(log_.begin(), log_.end());
        EXPECT_EQ(calls, c.calls) << c.damageType << " hit by " << c.element;
        // The receiver's 20-unit frame at 0.8 gives a 16-unit box whose left edge is 300 − 8 =
        // 292, so the beam stops at 292 − 100 = 192.
        EXPECT_FLOAT_EQ(b->length(), 192) << "blocked at the 0.8 inset box";
        b->deactivateObject(kCallDirect);
        log_.clear();
        frame({b});
        if (!c.calls.empty()) {
            // Only cases that lit a group are checked when the beam goes off.
            EXPECT_EQ(log_, (CallLog{"fireG.pause:0", "frostG.pause:0"})) << "no beam pauses both";
        }
        r->setInactive(true);
    }
}

TEST_F(LaserTest, ARecieverWithOneGroupForBothNeverPausesItWhileLit) {
    member("both", "12");
    // Mode 5 with both groups set to 12: each element lights that one group with a single call,
    // and activatedBy records 1 for Frost and 0 for Fire.
    BlockLaserReciever* r = reciever(CGPointMake(300, 500), 5, "12", "12");
    for (const char* element : {"Fire", "Frost"}) {
        LaserBeam* b = beam(element, CGPointMake(100, 500), 500, kLaserRight);
        log_.clear();
        frame({b}, 30);
        ASSERT_EQ(log_.size(), 1u) << element;
        EXPECT_NE(log_[0].find("both."), std::string::npos);
        EXPECT_EQ(log_[0].find("pause"), std::string::npos) << "the lit group is never paused";
        EXPECT_EQ(r->activatedBy(), std::string(element) == "Frost" ? 1 : 0);
        b->deactivateObject(kCallDirect);
        frame({b});
    }
}

TEST_F(LaserTest, TrapLaserDirectionsFromRotationAndFlip) {
    struct Case { float rotation; bool flipX; int direction; };
    // The X flip changes the result at 90 as well as at 0, turning up into left there.
    const Case cases[] = {{0, false, kLaserLeft}, {-90, false, kLaserDown}, {90, false, kLaserUp},
                          {180, false, kLaserRight}, {0, true, kLaserRight}, {90, true, kLaserLeft}};
    for (const Case& c : cases) {
        TrapLaser* trap = TrapLaser::createTrap("trap_off.png", 1, -1);
        trap->setFlipX(c.flipX);
        trap->setRotation(c.rotation);
        trap->createLaser("Fire", 500);
        ASSERT_NE(trap->myLaser(), nullptr);
        EXPECT_EQ(trap->myLaser()->laserDirection(), c.direction) << c.rotation << " " << c.flipX;
        EXPECT_EQ(trap->myLaser()->m_pID(), trap->m_iID()) << "its own trap never cuts it";
    }
}

TEST_F(LaserTest, APausedPermanentTrapLaserThinsOutAndResumesFromZero) {
    TrapLaser* trap = TrapLaser::createTrap("trap_off.png", 0, -1);
    trap->createLaser("", 500);
    place(trap, CGPointMake(600, 500));
    LaserBeam* b = trap->myLaser();
    container_->addChild(b);
    // Firing turns the laser on, and ten frames give 10 × 10 = 100.
    trap->fireProjectile();
    frame({b}, 10);
    EXPECT_FLOAT_EQ(b->length(), 100) << "the beam passes through its own trap";
    trap->pauseObject(kCallDirect);
    EXPECT_FALSE(trap->ONState());
    EXPECT_FALSE(b->activated());
    // At 0.15 s the beam is still thinning, with its height scale above zero and still shown; by
    // 0.35 s in all it is hidden with length 0.
    run(0.15f);
    EXPECT_GT(b->scaleY(), 0);
    EXPECT_TRUE(b->visible());
    run(0.2f);
    EXPECT_FALSE(b->visible()) << "thinned out in 0.3 s";
    EXPECT_FLOAT_EQ(b->length(), 0);
    trap->resumeObject(kCallDirect);
    EXPECT_TRUE(trap->ONState());
    EXPECT_TRUE(b->activated());
    // Resuming turns the beam on from length 0, so one frame grows it to 10 rather than restoring
    // the 100 it had.
    EXPECT_FLOAT_EQ(b->length(), 0);
    frame({b});
    EXPECT_FLOAT_EQ(b->length(), 10);
}

TEST_F(LaserTest, ATrapLaserWithAnOnTimeGoesOffAfterIt) {
    // The 0.5 passed here is the on time: the laser is lit right after firing and off again by 0.6
    // s.
    TrapLaser* trap = TrapLaser::createTrap("trap_off.png", 2, 0.5f);
    trap->createLaser("Frost", 0);
    place(trap, CGPointMake(600, 500));
    // The trap joins the running container so that run ticks its timed switch-off.
    container_->addChild(trap);
    trap->fireProjectile();
    EXPECT_TRUE(trap->myLaser()->activated());
    EXPECT_EQ(trap->myLaser()->projType(), kProjTypeFrost);
    run(0.6f);
    EXPECT_FALSE(trap->myLaser()->activated());
}


TEST_F(LaserTest, ALevelsTrapLaserFeedsItsExtenderWhichLightsTheRecieverAndOpensTheDoor) {
    addFrames({"laser_extender_base.png", "laser_extender_circle.png", "laser_receiver_off.png",
               "laser_receiver_fire.png", "laser_receiver_emblem_fire.png"},
              32, 32);
    addFrames({"gate_bars.png"}, 24, 96);
    layer_->createLevelLayers();
    layer_->actionLayer()->onEnter();
    platform::PlistValue level;
    // The fixture level holds a trap, an extender, a receiver and a gate, and its own positions
    // fix the lengths checked below.
    ASSERT_TRUE(platform::Plist::readFile(std::string(TEST_SOURCE_DIR) + "/fixtures/levels/LevelLaserPuzzle.plist", level));
    ASSERT_TRUE(layer_->readPlist(level));
    TrapLaser* trap = nullptr;
    BlockLaserExtender* ext = nullptr;
    BlockLaserReciever* target = nullptr;
    MovingBlockGate* door = nullptr;
    // The first object of each type found across all sections is the one used.
    for (CCArray* list : layer_->sections())
        for (NSObject* object : *list) {
            if (!trap) trap = dynamic_cast<TrapLaser*>(object);
            if (!ext) ext = dynamic_cast<BlockLaserExtender*>(object);
            if (!target) target = dynamic_cast<BlockLaserReciever*>(object);
            if (!door) door = dynamic_cast<MovingBlockGate*>(object);
        }
    ASSERT_TRUE(trap && ext && target && door);
    ASSERT_TRUE(trap->myLaser() && ext->myLaser());
    EXPECT_EQ(trap->type(), kBlockTrap);
    EXPECT_EQ(trap->myLaser()->maxLength(), 500) << "a level length of 0 means 500";
    EXPECT_EQ(target->recieverMode(), 0);
    // The beams draw from the additive sheet in the game; here a running node stands in for it.
    container_->addChild(trap->myLaser());
    container_->addChild(ext->myLaser());
    for (int section = 0; section < layer_->totalSections(); ++section) layer_->changeSection(section, true);
    // 150 frames of growth and collisions give room for the trap beam to reach the extender, the
    // extender to light, and its own beam to reach the receiver.
    for (int i = 0; i < 150; ++i) {
        tick(kOneFrame);
        layer_->checkCollisions(1);
    }
    EXPECT_FLOAT_EQ(trap->myLaser()->length(), 184) << "cut at the extender";
    EXPECT_TRUE(ext->isON());
    // 187.2 ends on the receiver's box, inset to 0.8 of its 32-unit frame and so 25.6 wide.
    EXPECT_NEAR(ext->myLaser()->length(), 187.2f, 0.01f) << "cut at the receiver's inset box";
    EXPECT_TRUE(target->isON());
    // The door's y near 240 shows that the receiver's fire group call reached the gate.
    EXPECT_NEAR(door->position().y, 240, 0.5f) << "the receiver's fire group opened";
    layer_->actionLayer()->onExit();
}

}  // namespace
}  // namespace glimward::test
