/*
 * Wraps each added sprite frame in a CCAnimationFrame entry, which retains the frame, and appends
 * the entry to the animation's array. Each entry releases its frame when it is destroyed.
 */
#include "CCAnimation.h"

#include "CCMacros.h"
#include "CCSpriteFrame.h"

namespace engine {

CCAnimationFrame::CCAnimationFrame(CCSpriteFrame* frame) : m_pSpriteFrame(frame) { CC_SAFE_RETAIN(frame); }
CCAnimationFrame::~CCAnimationFrame() { CC_SAFE_RELEASE(m_pSpriteFrame); }

CCAnimation::CCAnimation() : m_pFrames(new CCArray()) {}
CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

CCAnimation* CCAnimation::create() {
    auto* animation = new CCAnimation();
    animation->autorelease();
    return animation;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* frame) {
    auto* entry = new CCAnimationFrame(frame);
    m_pFrames->addObject(entry);
    // Drops the reference taken by new, so the array's hold is what keeps the entry alive.
    entry->release();
}

}  // namespace engine
