/*
 * Tests checkpoint blocks on a test level layer, using a subclass that counts its saves. SetUp
 * registers sprite frames for the checkpoint pictures, the beam and five stones, each with a lit
 * and an "_off" frame. The fixture then places checkpoints with uID 7 in group "cp". Tests
 * activate, reset and load checkpoints, then read back the group's call log, the save count, the
 * player's spawn point and stance, and the box used for view culling.
 */
#include <gtest/gtest.h>

#include "BlockCheckpoint.h"
#include "sprites/CCSprite.h"
#include "GameManager.h"
#include "LevelObjectTest.h"
#include "Player.h"

namespace glimward::test {
namespace {

// Counts every saveObject call and still runs the base save, so a test can tell how many times
// activation saved.
class CountingCheckpoint : public BlockCheckpoint {
public:
    // A failed init is reported through EXPECT_TRUE, but the object is still returned. It is
    // autoreleased, so callers never release it.
    static CountingCheckpoint* make(const std::string& frame, const std::string& group) {
        auto* made = new CountingCheckpoint();
        EXPECT_TRUE(made->initCheckpointWithFrame(frame, group, 5));
        made->autorelease();
        return made;
    }
    void saveObject() override {
        ++saves;
        BlockCheckpoint::saveObject();
    }
    int saves = 0;
};

class CheckpointTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        // The frame sizes drive the numbers below: the small checkpoint is 40 x 48, the big one 80
        // x 48 and the beam 20 x 50.
        addFrames({"cp_small.png"}, 40, 48);
        addFrames({"cp_big.png"}, 80, 48);
        addFrames({"shine_circleStrong_half.png"}, 20, 50);
        for (const char* stone : {"checkpoint_stone_01", "checkpoint_stone_02", "checkpoint_stone_03", "checkpoint_stone_04",
                                  "checkpoint_stone_05"}) {
            addFrames({(std::string(stone) + ".png").c_str(), (std::string(stone) + "_off.png").c_str()}, 8, 8);
        }
        // Can be null; every test that dereferences it asserts it first.
        player_ = GameManager::sharedState()->playerPointer();
    }
    // The uID 7 is what passedCheckpoint(7) and isLastCheckpoint(7) refer to. The group "cp" is
    // the one member() fills, so an activation reaches those members.
    CountingCheckpoint* checkpoint(const std::string& frame = "cp_small.png", CGPoint at = CGPointMake(500, 300)) {
        CountingCheckpoint* made = CountingCheckpoint::make(frame, "cp");
        made->setP_uID(7);
        made->setStartPosition(at);
        made->setWidthAndHeight();
        layer_->addToSection(made, false);
        return made;
    }
    // The block writes its calls into log_. It is stored in the named group, so a checkpoint of
    // that group calls it.
    RecordingBlock* member(const std::string& name, const std::string& group) {
        RecordingBlock* b = RecordingBlock::make(name, &log_);
        layer_->storeBlockInGroup(b, group);
        return b;
    }
    Player* player_ = nullptr;
};

TEST_F(CheckpointTest, TwoTouchesCallTheGroupOnceAndSaveOnce) {
    ASSERT_NE(player_, nullptr);
    member("door", "cp");
    CountingCheckpoint* cp = checkpoint();
    EXPECT_EQ(cp->type(), kBlockCheckpoint);
    // The second activation must neither call the group again nor save again.
    cp->activateCheckpoint();
    cp->activateCheckpoint();
    EXPECT_EQ(log_, (CallLog{"door.activate:0"}));
    EXPECT_EQ(cp->saves, 1);
    EXPECT_TRUE(cp->hasBeenActivated());
    EXPECT_TRUE(cp->skipReset()) << "level resets leave it awake";
    ASSERT_NE(cp->godraySprite(), nullptr);
    EXPECT_TRUE(cp->godraySprite()->visible());
    ASSERT_NE(cp->stoneLight(3), nullptr);
    EXPECT_TRUE(cp->stoneLight(3)->visible());
    // Because skipReset() is true, a reset keeps it activated.
    cp->resetObject();
    EXPECT_TRUE(cp->hasBeenActivated());
}

TEST_F(CheckpointTest, TheRespawnStandsFiveAboveTheBaseAndTheStanceIsKept) {
    ASSERT_NE(player_, nullptr);
    CountingCheckpoint* cp = checkpoint("cp_small.png", CGPointMake(500, 300));
    player_->setLastStance(false);
    cp->activateCheckpoint();
    // 300 is the centre and 24 half the 48-high frame, so 276 is the base. Add 5, then half the
    // player's height, so that the player's centre stands above that point.
    const float expected = 300 - 24 + 5 + player_->rect().size.height / 2;
    EXPECT_FLOAT_EQ(player_->spawnPosition().x, 500);
    EXPECT_FLOAT_EQ(player_->spawnPosition().y, expected);
    // The stance was set to false just before, so this shows that activation rewrote lastStance
    // from the current stance.
    EXPECT_EQ(player_->lastStance(), player_->stance() != "Frost");
}

TEST_F(CheckpointTest, AnInvisibleCheckpointMovesTheRespawnButShowsAndSavesNothing) {
    ASSERT_NE(player_, nullptr);
    CountingCheckpoint* cp = checkpoint();
    // The spawn still moves, but no save happens and neither the beam nor the stones light up.
    cp->setInvisible(true);
    cp->activateCheckpoint();
    EXPECT_EQ(cp->saves, 0);
    EXPECT_FALSE(cp->godraySprite()->visible());
    EXPECT_FALSE(cp->stoneLight(1)->visible());
    EXPECT_FLOAT_EQ(player_->spawnPosition().x, 500);
}

TEST_F(CheckpointTest, CheckpointsOfDifferentWidthsKeepTheirOwnBeams) {
    CountingCheckpoint* small = checkpoint("cp_small.png");
    CountingCheckpoint* big = checkpoint("cp_big.png", CGPointMake(900, 300));
    // The full beam scale is twice the checkpoint's width over the 20-wide beam frame: 40 gives 4
    // and 80 gives 8. The height scale of 5 gives 5 × 50 = 250.
    EXPECT_FLOAT_EQ(small->beamFullScaleX(), 4);
    EXPECT_FLOAT_EQ(big->beamFullScaleX(), 8);
    EXPECT_FLOAT_EQ(small->godraySprite()->scaleY(), 5) << "250 high";
    // Loading must put the beam back at its full width.
    small->loadObject();
    EXPECT_FLOAT_EQ(small->godraySprite()->scaleX(), 4);
}

TEST_F(CheckpointTest, ItIsCulledByItsBeamsBoxNotItsOwnPicture) {
    // 40 x 48 at (500, 300): beam 80 wide (full scale 4 of 20), 250 high, its foot at 300 - 24 + 2.
    CountingCheckpoint* cp = checkpoint("cp_small.png", CGPointMake(500, 300));
    const CGRect box = cp->viewBoundingBox();
    // 500 − 80 / 2 = 460.
    EXPECT_FLOAT_EQ(box.origin.x, 460);
    EXPECT_FLOAT_EQ(box.origin.y, 278);
    EXPECT_FLOAT_EQ(box.size.width, 80);
    EXPECT_FLOAT_EQ(box.size.height, 250);
    struct Case { CGRect screen; bool drawn; const char* where; };
    for (const Case& c : {Case{CGRectMake(0, 0, 465, 320), true, "screen ends inside the beam's left half"},
                          {CGRectMake(535, 0, 480, 320), true, "screen starts inside the beam's right half"},
                          {CGRectMake(0, 500, 1000, 320), true, "screen above the picture, inside the beam"},
                          {CGRectMake(545, 0, 480, 320), false, "screen right of the beam"},
                          {CGRectMake(0, 540, 1000, 320), false, "screen above the beam"}})
        EXPECT_EQ(CGRectIntersectsRect(cp->viewBoundingBox(), c.screen), c.drawn) << c.where;
    cp->setPosition(CGPointMake(700, 300));
    // Moving by 200 shifts the box by the same amount: 460 + 200 = 660.
    EXPECT_FLOAT_EQ(cp->viewBoundingBox().origin.x, 660) << "the box follows the checkpoint";
}

TEST_F(CheckpointTest, ATurnedCheckpointIsStillCulledByItsBeamsBox) {
    CountingCheckpoint* cp = checkpoint("cp_small.png", CGPointMake(500, 300));
    // A 30-degree turn must leave the box unchanged: the same origin x of 460 and height of 250.
    cp->setRotation(30);
    const CGRect box = cp->viewBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 460);
    EXPECT_FLOAT_EQ(box.size.height, 250);
    EXPECT_TRUE(CGRectIntersectsRect(box, CGRectMake(0, 500, 1000, 320)))
        << "the body is off screen, its beam on it: drawn";
}

TEST_F(CheckpointTest, ADormantCheckpointResetsAndAPassedOneLoadsLit) {
    ASSERT_NE(player_, nullptr);
    CountingCheckpoint* cp = checkpoint();
    // Resetting a checkpoint that was never activated leaves it dormant with its stones dark.
    cp->resetObject();
    EXPECT_FALSE(cp->hasBeenActivated());
    EXPECT_FALSE(cp->stoneLight(2)->visible());
    // Marks uID 7 as passed, so the next loadObject brings it up already activated.
    GameManager::sharedState()->passedCheckpoint(7);
    cp->loadObject();
    EXPECT_TRUE(cp->hasBeenActivated());
    EXPECT_FALSE(cp->firstCollision()) << "the first touch after loading still calls the group";
    EXPECT_TRUE(cp->stoneLight(2)->visible());
    EXPECT_FALSE(cp->godraySprite()->visible()) << "paused until its section activates it";
    // Only checked when 7 counts as the game's last checkpoint. In that case the player starts at
    // its x and respawns at its respawn point.
    if (GameManager::sharedState()->isLastCheckpoint(7)) {
        EXPECT_FLOAT_EQ(player_->position().x, 500) << "the level starts on the last checkpoint";
        EXPECT_FLOAT_EQ(player_->spawnPosition().y, cp->respawnPoint().y);
    }
    // Activation by the section is what unpauses the beam.
    cp->activateObject(kCallSection);
    EXPECT_TRUE(cp->godraySprite()->visible());
}

}  // namespace
}  // namespace glimward::test
