/*
 * Draws a heart from four quarter sprites that all sit at the container's origin, and shows how
 * many heart pieces are held by switching each quarter between a lit and an unlit frame from the
 * shared frame cache. The right-hand quarters use the left-hand frames mirrored. Init fetches and
 * retains the four frames and the destructor releases them. updateHeartContainer lights quarters
 * in a fixed order, and the setOpacity override passes opacity on to the quarters, so fade actions
 * run on the container fade the whole heart.
 */
#include "HeartContainer.h"

#include "base/CCArray.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

HeartContainer* HeartContainer::createHeartContainerWithTexture(CCTexture2D* texture) {
    HeartContainer* container = new HeartContainer();
    return ccAutoreleased(container, container->initHeartContainerWithTexture(texture));
}

HeartContainer::~HeartContainer() {
    // Only non-null frames are released; a failed init nulls all four, so nothing is released that
    // was never retained.
    for (CCSpriteFrame* frame : {topOn_, topOff_, bottomOn_, bottomOff_})
        if (frame) frame->release();
}

bool HeartContainer::initHeartContainerWithTexture(CCTexture2D* texture) {
    // The empty rect gives the container no image of its own; only its quarters draw.
    if (!initWithTexture(texture, CGRectZero)) return false;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    topOn_ = cache->spriteFrameByName("MVHeart_TopLeft.png");
    topOff_ = cache->spriteFrameByName("MVHeart_TopLeft_Off.png");
    bottomOn_ = cache->spriteFrameByName("MVHeart_BottomLeft.png");
    bottomOff_ = cache->spriteFrameByName("MVHeart_BottomLeft_Off.png");
    if (!topOn_ || !topOff_ || !bottomOn_ || !bottomOff_) {
        platform::logLine("HeartContainer: the heart quarter frames are missing; no heart piece display");
        // Cleared because none of the frames has been retained yet, so the destructor must not
        // release them.
        topOn_ = topOff_ = bottomOn_ = bottomOff_ = nullptr;
        return false;
    }
    for (CCSpriteFrame* frame : {topOn_, topOff_, bottomOn_, bottomOff_}) frame->retain();
    // Every quarter starts unlit.
    tl_ = CCSprite::spriteWithSpriteFrame(topOff_);
    tr_ = CCSprite::spriteWithSpriteFrame(topOff_);
    bl_ = CCSprite::spriteWithSpriteFrame(bottomOff_);
    br_ = CCSprite::spriteWithSpriteFrame(bottomOff_);
    // The right quarters are the left ones mirrored about the container's origin.
    tr_->setScaleX(-1);
    br_->setScaleX(-1);
    for (CCSprite* q : {tl_, tr_, bl_, br_}) {
        q->setPosition(CGPointZero);
        addChild(q);
    }
    return true;
}

// k 1 to 3 map to top-left, bottom-left and bottom-right; 4, and any other value, gives top-right.
CCSprite* HeartContainer::quarter(int k) const {
    switch (k) {
        case 1: return tl_;
        case 2: return bl_;
        case 3: return br_;
        default: return tr_;
    }
}

void HeartContainer::updateHeartContainer(int count) {
    // Quarter k is lit when count >= k. For example, count 2 lights top-left and bottom-left; 0
    // lights none and 4 or more lights all four.
    for (int k = 1; k <= 4; ++k) {
        const bool top = k == 1 || k == 4;
        CCSpriteFrame* frame = count >= k ? (top ? topOn_ : bottomOn_) : (top ? topOff_ : bottomOff_);
        quarter(k)->setDisplayFrame(frame);
    }
}

bool HeartContainer::quarterLit(int k) const {
    const bool top = k == 1 || k == 4;
    return quarter(k)->isFrameDisplayed(top ? topOn_ : bottomOn_);
}

// Non-sprite children are skipped by the dynamic_cast.
void HeartContainer::setOpacity(uint8_t opacity) {
    CCSprite::setOpacity(opacity);
    CCArray* kids = children();
    for (uint32_t i = 0; kids && i < kids->count(); ++i)
        if (auto* sprite = dynamic_cast<CCSprite*>(kids->objectAtIndex(i))) sprite->setOpacity(opacity);
}

}  // namespace glimward
