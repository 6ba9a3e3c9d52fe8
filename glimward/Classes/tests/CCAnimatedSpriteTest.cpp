/*
 * Tests CCAnimatedSprite built from a plist animation description. It covers the sprite's parts,
 * the frames that place them, its content size and flipping, and failure on an unreadable file.
 * SetUp points the bundle path at the fixture folder and registers a 20 x 10 frame named
 * part20x10.png in the shared sprite frame cache. TearDown purges both caches.
 */
#include <gtest/gtest.h>

#include "CCAnimateFrameCache.h"
#include "CCAnimatedSprite.h"
#include "base/CCArray.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpritePart.h"
#include "EngineTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class AnimatedSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        CCFileUtils::setBundlePath(std::string(TEST_SOURCE_DIR) + "/fixtures/animation");
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 20, 10)), "part20x10.png");
    }
    void TearDown() override {
        CCAnimateFrameCache::purgeSharedSpriteFrameCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        EngineTest::TearDown();
    }
};

TEST_F(AnimatedSpriteTest, TheContentBoxLaysEachPartsBoxOnBothSidesAndKeepsTheOrigin) {
    CCAnimatedSprite* sprite = CCAnimatedSprite::spriteWithAnimationDescription("onePart.plist", nullptr);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->countParts(), 1u);
    auto* part = static_cast<CCSpritePart*>(sprite->spriteContainer()->objectAtIndex(0));
    EXPECT_EQ(part->tag(), 7);
    // A part stays hidden until a display frame places it.
    EXPECT_FALSE(part->visible());
    sprite->setDisplayFrame("pose");
    EXPECT_TRUE(part->visible());
    EXPECT_TRUE(sprite->isFrameDisplayed("pose"));
    const CGSize size = sprite->contentSize();
    EXPECT_FLOAT_EQ(size.width, 40) << "x from -10 to 30";
    EXPECT_FLOAT_EQ(size.height, 20) << "y from -5 to 15";

    // Turned by 90 degrees, the recalculated box of the 20 x 10 part becomes 10 x 20, and
    // EXPECT_NEAR allows for the float error of the rotation.
    part->setRotation(90);
    const CGSize turned = CCAnimatedSprite::getRecalculatedRect(part);
    EXPECT_NEAR(turned.width, 10, 1e-4);
    EXPECT_NEAR(turned.height, 20, 1e-4);
}

TEST_F(AnimatedSpriteTest, APlacementOfAMissingPartIsLoggedAndSkipped) {
    CCAnimatedSprite* sprite = CCAnimatedSprite::spriteWithAnimationDescription("onePart.plist", nullptr);
    ASSERT_NE(sprite, nullptr);
    // Showing pose first makes the part visible, so the final check shows that switching to the
    // bad frame hid it again.
    sprite->setDisplayFrame("pose");
    platform::LogCapture log;
    sprite->setDisplayFrame("poseBadIndex");
    // The bad frame names part 4 although the sprite has one part, and the log line is expected to
    // name it.
    EXPECT_TRUE(log.contains("part 4")) << log.all();
    EXPECT_FALSE(static_cast<CCSprite*>(sprite->spriteContainer()->objectAtIndex(0))->visible())
        << "the frame placed no part";
}

TEST_F(AnimatedSpriteTest, FlippingMirrorsTheCompositeAndTwiceRestoresIt) {
    CCAnimatedSprite* sprite = CCAnimatedSprite::spriteWithAnimationDescription("onePart.plist", nullptr);
    ASSERT_NE(sprite, nullptr);
    // Flipping is expected to negate scaleX, so a scale of 2 becomes -2. Setting the same flip
    // again leaves it, and unflipping restores 2.
    sprite->setScaleX(2);
    sprite->setFlipX(true);
    EXPECT_FLOAT_EQ(sprite->scaleX(), -2);
    sprite->setFlipX(true);
    EXPECT_FLOAT_EQ(sprite->scaleX(), -2) << "no change, no mirror";
    sprite->setFlipX(false);
    EXPECT_FLOAT_EQ(sprite->scaleX(), 2);
}

// An unreadable description is expected to return null and log the file name.
TEST_F(AnimatedSpriteTest, AnUnreadableDescriptionMakesNoSprite) {
    platform::LogCapture log;
    EXPECT_EQ(CCAnimatedSprite::spriteWithAnimationDescription("missing.plist", nullptr), nullptr);
    EXPECT_TRUE(log.contains("missing.plist")) << log.all();
}

}  // namespace
}  // namespace glimward::test
