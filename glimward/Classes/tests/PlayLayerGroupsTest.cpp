/*
 * Tests how the play layer keeps blocks in named groups and sends group calls to them, using
 * recording blocks that write each call they receive into log_. Each test files blocks with
 * member(), then drives the layer through activateGroupID, resetGroup, the item-sensitive calls or
 * the shared GameManager. It then compares log_ with the expected calls, in order.
 */
#include <gtest/gtest.h>

#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

class PlayLayerGroupsTest : public PlayWorldTest {
protected:
    // Builds a recording block that logs into log_ and files it under group; the returned pointer
    // lets a test set the block's state or hooks.
    RecordingBlock* member(const std::string& name, const std::string& group) {
        RecordingBlock* b = RecordingBlock::make(name, &log_);
        layer_->storeBlockInGroup(b, group);
        return b;
    }
};

TEST_F(PlayLayerGroupsTest, ModesReachEveryMemberInOrderWithTheCallType) {
    RecordingBlock* a = member("a", "7");
    RecordingBlock* b = member("b", "7");
    // A member of another group; its absence from every expected log shows that only group "7" is
    // reached.
    member("other", "8");
    b->setActivated(true);
    struct Case {
        int mode;
        CallLog calls;
    };
    const Case cases[] = {
        {kGroupActivate, {"a.activate:2", "b.activate:2"}},
        {kGroupDeactivate, {"a.deactivate:2", "b.deactivate:2"}},
        // Mode 2 activates what was never activated and resumes the rest; a block's pause and
        // resume only stop and restart its own actions.
        {kGroupActivateOrResume, {"a.activate:2", "b.resume:2"}},
        {kGroupPause, {"a.pause:2", "b.pause:2"}},
        {4, {}},
    };
    for (const Case& c : cases) {
        // Both blocks are reset each round, so mode 2 always sees a never activated and b
        // activated, giving activate for a and resume for b.
        a->setActivated(false);
        b->setActivated(true);
        log_.clear();
        // The last argument is the call type, which each block writes after the colon, so every
        // expected entry ends in ":2".
        layer_->activateGroupID("7", c.mode, false, false, 2);
        EXPECT_EQ(log_, c.calls) << "mode " << c.mode;
    }
}

TEST_F(PlayLayerGroupsTest, WakeWinsOverSleepAndOtherModesOnlySetTheFlags) {
    RecordingBlock* a = member("a", "g");
    struct Case {
        int mode;
        bool wake, sleep, before, after;
    };
    // Row one shows that with both wake and sleep set, a sleeping block ends awake. Rows two and
    // three show that mode 4 still applies the sleep flag and, with neither flag, keeps the old
    // state.
    for (const Case& c : {Case{0, true, true, true, false},
                          {4, false, true, false, true},
                          {4, false, false, true, true},
                          {1, true, false, true, false}}) {
        a->setSleeping(c.before);
        log_.clear();
        layer_->activateGroupID("g", c.mode, c.wake, c.sleep, 0);
        EXPECT_EQ(a->sleeping(), c.after) << "mode " << c.mode << " wake " << c.wake << " sleep " << c.sleep;
        if (c.mode == 4) EXPECT_TRUE(log_.empty()) << "mode 4 sends no operation";
    }
}

TEST_F(PlayLayerGroupsTest, NoGroupIdIsEverStoredOrCalled) {
    // Group IDs "0" and "" and a null entity are all refused when storing, so getGroup finds
    // nothing under them.
    RecordingBlock* a = member("a", "0");
    member("b", "");
    layer_->storeBlockInGroup(static_cast<BaseGameEntity*>(nullptr), "5");
    EXPECT_EQ(layer_->getGroup("0"), nullptr);
    EXPECT_EQ(layer_->getGroup(""), nullptr);
    EXPECT_EQ(layer_->getGroup("5"), nullptr);
    // Calls on the refused ID "0" and on an unknown name reach no block and return quietly.
    layer_->activateGroupID("0", 0, true, false, 0);
    layer_->resetGroup("0");
    layer_->activateGroupID("missing", 0, true, false, 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(a->retainCount(), 1u) << "held by nothing but the pool";
}

TEST_F(PlayLayerGroupsTest, AMemberAppendedDuringACallIsVisitedInIt) {
    RecordingBlock* first = member("first", "g");
    // The hook clears itself first, so it adds exactly one late member.
    first->onActivate = [this](RecordingBlock* self) {
        self->onActivate = nullptr;
        member("late", "g");
    };
    member("second", "g");
    layer_->activateGroupID("g", kGroupActivate, false, false, 0);
    // late is activated after second, so the group walk reads the list as it grows rather than a
    // copy taken at the start.
    EXPECT_EQ(log_, (CallLog{"first.activate:0", "second.activate:0", "late.activate:0"}));
    log_.clear();
    layer_->resetGroup("g");
    EXPECT_EQ(log_, (CallLog{"first.reset", "second.reset", "late.reset"}));
}

TEST_F(PlayLayerGroupsTest, TheGameManagerSwitchesGroupsOnThroughThePlayLayer) {
    member("a", "3");
    // The GameManager reaches groups through the layer set here. Clearing it afterwards keeps the
    // shared state from pointing at this fixture's layer.
    GameManager::sharedState()->setPlayLayer(layer_);
    GameManager::sharedState()->activateGroupID("3");
    GameManager::sharedState()->setPlayLayer(nullptr);
    // Given only a group name, the GameManager activates with call type 0.
    EXPECT_EQ(log_, (CallLog{"a.activate:0"}));
}

TEST_F(PlayLayerGroupsTest, ItemSensitiveMembersAreKeptAndLeftAlone) {
    RecordingBlock* a = member("a", "g");
    // Adding the same block twice keeps both entries, as the count of 2 shows.
    layer_->addToItemSensitiveGroup("kItemKey", a);
    layer_->addToItemSensitiveGroup("kItemKey", a);
    // Neither the check nor handleItemSensitivity calls the block, so log_ stays empty.
    layer_->checkForItemSensitiveActivation("kItemKey");
    layer_->handleItemSensitivity();
    ASSERT_EQ(layer_->itemSensitiveGroup().count("kItemKey"), 1u);
    EXPECT_EQ(layer_->itemSensitiveGroup().at("kItemKey")->count(), 2u);
    EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace glimward::test
