// The bouncy block's squash and stretch on a fixed clock: its three steps and their lengths, and a
// second bounce restarting the first.
#include <gtest/gtest.h>

#include "BlockBouncy.h"
#include "LevelObjectTest.h"

namespace glimward::test {
namespace {

class BlockBouncyTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        addFrames({"bouncy_pad.png"}, 64, 24);
        block_ = BlockBouncy::blockWithTexture("bouncy_pad.png");
        ASSERT_NE(block_, nullptr);
        container_ = CCNode::node();
        container_->onEnter();
        container_->addChild(block_);
    }
    void TearDown() override {
        container_->onExit();
        LevelObjectTest::TearDown();
    }
    // The frame that starts an action moves nothing: the bounce is timed from the next one.
    void bounce() {
        block_->playBounceAnimation();
        tick(0.005f);
    }
    void run(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / 0.005f + 0.5f); ++frame) tick(0.005f);
    }
    void expectScale(float x, float y, const char* when) {
        EXPECT_NEAR(block_->sprite()->scaleX(), x, 1e-3f) << when;
        EXPECT_NEAR(block_->sprite()->scaleY(), y, 1e-3f) << when;
    }
    BlockBouncy* block_ = nullptr;
    CCNode* container_ = nullptr;
};

TEST_F(BlockBouncyTest, SquashesStretchesAndSettlesOnItsBottomEdge) {
    EXPECT_EQ(block_->sprite()->position().y, -12) << "the sprite's bottom edge sits on the block's bottom";
    bounce();
    run(0.075f);
    expectScale(1.2f, 0.6f, "after 0.075 s");
    run(0.15f);
    expectScale(0.6f, 1.2f, "after 0.15 s more");
    run(0.15f);
    expectScale(1.0f, 1.0f, "settled");
}

TEST_F(BlockBouncyTest, ASecondBounceRestartsFromFullSize) {
    bounce();
    run(0.15f);
    bounce();
    EXPECT_EQ(block_->sprite()->numberOfRunningActions(), 1u);
    run(0.075f);
    expectScale(1.2f, 0.6f, "the new bounce's first step");
}

}  // namespace
}  // namespace glimward::test
