// Section markers wake their group when their own section comes into view, and background sprite
// blocks show only while activated.
#include <gtest/gtest.h>

#include "BlockSectionReference.h"
#include "CCBGSprite.h"
#include "LevelObjectTest.h"

namespace glimward::test {
namespace {

// Puts section markers and group members on a level layer that has its level layers built.
class SectionReferenceTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        // Markers use the action layer as their parent container, so it must exist before any
        // marker is made.
        if (!layer_->actionLayer()) layer_->createLevelLayers();
    }
    // The marker is made disabled and placed in its section through addToSection with false. It is
    // also stored in its group, so that activating its section can reach the group's members.
    BlockSectionReference* marker(const std::string& group, CGPoint at) {
        BlockSectionReference* made = BlockSectionReference::createBlockSectionRefence();
        EXPECT_NE(made, nullptr);
        made->setGroupID(group);
        made->setAddToDisabled(true);
        made->setStartPosition(at);
        made->setParentContainer(layer_->actionLayer());
        layer_->addToSection(made, false);
        layer_->storeBlockInGroup(made, group);
        return made;
    }
    // A 20 by 20 recording block that logs its calls into log_, stored in the named group.
    RecordingBlock* member(const std::string& name, const std::string& group, CGPoint at) {
        RecordingBlock* b = block(name, CGRectMake(at.x, at.y, 20, 20));
        layer_->storeBlockInGroup(b, group);
        return b;
    }
};

// A group named "0" gives the marker no members to reach. Activation and deactivation change only
// the marker's own state, and the call log stays empty.
TEST_F(SectionReferenceTest, AMarkerOfGroupZeroActivatesNothing) {
    member("far", "0", CGPointMake(3000, 500));
    BlockSectionReference* m = marker("0", CGPointMake(100, 100));
    EXPECT_FLOAT_EQ(m->textureRect().size.width, 57);
    layer_->changeSection(layer_->sectionForPos(m->position()), true);
    EXPECT_TRUE(m->activated());
    EXPECT_TRUE(log_.empty());
    layer_->changeSection(layer_->sectionForPos(m->position()), false);
    EXPECT_FALSE(m->activated()) << "it only deactivates itself";
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(m->parent(), nullptr) << "it never joins a parent";
}

// Both members are told to activate, the sleeping one included, but the call leaves it asleep.
TEST_F(SectionReferenceTest, ComingIntoViewWakesTheGroupButNotItsSleepers) {
    RecordingBlock* awake = member("awake", "room", CGPointMake(3000, 500));
    RecordingBlock* asleep = member("asleep", "room", CGPointMake(3200, 500));
    asleep->setSleeping(true);
    BlockSectionReference* m = marker("room", CGPointMake(100, 100));
    layer_->changeSection(layer_->sectionForPos(m->position()), true);
    EXPECT_EQ(log_, (CallLog{"awake.activate:2", "asleep.activate:2"}));
    EXPECT_TRUE(asleep->sleeping()) << "the call does not wake";
    log_.clear();
    layer_->changeSection(layer_->sectionForPos(m->position()), false);
    // Leaving the section only marks the marker pending. Members are deactivated once every one of
    // them is pending too, and that is checked through a direct section deactivation.
    EXPECT_TRUE(m->pendingToPause());
    EXPECT_TRUE(log_.empty()) << "members not yet ready to pause keep the group running";
    awake->setPendingToPause(true);
    asleep->setPendingToPause(true);
    m->deactivateObject(kCallSection);
    EXPECT_EQ(log_, (CallLog{"awake.deactivate:2", "asleep.deactivate:2"}));
}

// A background sprite starts hidden here, and section activation alone shows it.
TEST_F(SectionReferenceTest, ABackgroundSpriteShowsOnlyWhileActivated) {
    addFrames({"bg_rock.png"});
    auto* sprite = new CCBGSprite();
    ASSERT_TRUE(sprite->initWithSpriteFrameName("bg_rock.png"));
    sprite->autorelease();
    sprite->setVisible(false);
    sprite->activateObject(kCallSection);
    EXPECT_TRUE(sprite->visible());
    sprite->deactivateObject(kCallSection);
    EXPECT_FALSE(sprite->visible());
}

}  // namespace
}  // namespace glimward::test
