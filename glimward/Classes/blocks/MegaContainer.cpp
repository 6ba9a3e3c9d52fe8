/*
 * Builds the large container from a bottom step, a top step and a box, with a glow inside the box,
 * and gives it a fixed collision size instead of one taken from a frame. runContainerAnimation
 * fades the glow in and runs one sequence whose callback calls spawnItem before the box sinks.
 * viewBoundingBox uses the bottom step's frame, with the fixed size as a fallback.
 */
#include "MegaContainer.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kGlowSeconds = 2.0f;
constexpr float kDropDelay = 2.5f;
constexpr float kSinkSeconds = 3.0f;
constexpr float kSinkBy = -50.0f;
constexpr float kEaseRate = 2.0f;
constexpr float kItemLift = 10.0f;

// A missing frame is logged and gives null, so that part is left out; the code that follows tests
// each part before using it.
CCSprite* partAt(CCNode* parent, const char* frameName, int z) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) {
        platform::logLine(std::string("MegaContainer: no frame ") + frameName);
        return nullptr;
    }
    CCSprite* part = CCSprite::spriteWithSpriteFrame(frame);
    parent->addChild(part, z);
    return part;
}

}  // namespace

MegaContainer* MegaContainer::createContainerWithItemDropper(const platform::PlistValue& dropItem) {
    auto* container = new MegaContainer();
    return ccAutoreleased(container, container->initContainerWithItemDropper(dropItem));
}

void MegaContainer::setupContainer() {
    setSpriteWidth(kWidth);
    setSpriteHeight(kHeight);
    setBaseWidthAndHeight();
    // The z order puts the bottom step (5) in front, then the top step (4), then the box (3), so
    // the sinking box goes behind both steps.
    stepBottom_ = partAt(this, "megaContainer_step_bottom.png", 5);
    stepTop_ = partAt(this, "megaContainer_step_top.png", 4);
    box_ = partAt(this, "megaContainer_box.png", 3);
    if (box_) {
        // The glow is a child of the box, so it sinks with the box.
        glow_ = partAt(box_, "megaContainer_glow.png", 0);
        if (glow_) {
            const CGSize size = box_->contentSize();
            glow_->setPosition(CGPointMake(size.width / 2, size.height / 2));
            glow_->setOpacity(0);
            glow_->setVisible(false);
        }
    }
    setItemSpawnOffset(CGPointMake(0, kItemLift));
}

void MegaContainer::runContainerAnimation() {
    if (glow_) {
        glow_->setVisible(true);
        glow_->runAction(CCFadeIn::actionWithDuration(kGlowSeconds));
    }
    // With no box sprite, the whole container runs the sequence, so the items still drop and the
    // container itself sinks.
    CCNode* sinking = box_ ? static_cast<CCNode*>(box_) : this;
    // spawnItem runs 2.5 s in, before the sink starts.
    sinking->runAction(CCSequence::actions(
        CCDelayTime::actionWithDuration(kDropDelay), CCCallBlock::actionWithBlock([this] { spawnItem(); }),
        CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(kSinkSeconds, CGPointMake(0, kSinkBy)), kEaseRate)));
}

CGRect MegaContainer::viewBoundingBox() {
    // Centred on the position; e.g. at (200, 100) with the fallback size the box is (137.5, 62.5,
    // 125, 75).
    const CGSize size = stepBottom_ ? stepBottom_->textureRect().size : CGSizeMake(kWidth, kHeight);
    return CGRectMake(position().x - size.width / 2, position().y - size.height / 2, size.width, size.height);
}

}  // namespace glimward
