/*
 * Drops fading copies of a target sprite on a timer. runWithTarget takes one snapshot at once,
 * schedules trailSnapshot every interval and queues stopTrail after the duration. Each snapshot
 * adds a self-removing sprite to the position target's parent, so the copies outlive the trail
 * node. target_ and posTarget_ are retained through retainInto, and the delegate is told at most
 * once, by stopTrail or by the destructor, whichever comes first.
 */
#include "GhostTrailEffect.h"

#include <GLES/gl.h>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "CCAnimatedSprite.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
template <class T>
void retainInto(T*& slot, T* object) {
    if (object) object->retain();
    if (slot) slot->release();
    slot = object;
}
}  // namespace

GhostTrailEffect* GhostTrailEffect::createTrailEffect() {
    GhostTrailEffect* trail = new GhostTrailEffect();
    return ccAutoreleased(trail, trail->initTrailEffect());
}

bool GhostTrailEffect::initTrailEffect() {
    if (!CCNode::init()) return false;
    setVisible(false);
    // Premultiplied-alpha blending until doBlendAdditive or setBlendFunc changes it.
    blendFunc_ = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    startAlpha_ = 255;
    return true;
}

GhostTrailEffect::~GhostTrailEffect() {
    tellDelegate();
    retainInto<CCSprite>(target_, nullptr);
    retainInto<CCNode>(posTarget_, nullptr);
}

void GhostTrailEffect::setTarget(CCSprite* target) { retainInto(target_, target); }

void GhostTrailEffect::setPosTarget(CCNode* node) { retainInto(posTarget_, node); }

void GhostTrailEffect::runWithTarget(CCSprite* target, float interval, float fadeTime, float duration) {
    setTarget(target);
    interval_ = interval;
    fadeTime_ = fadeTime;
    trailSnapshot();
    // With interval 0.1 and duration 8, this gives the first copy plus about 80 more before
    // stopTrail runs.
    schedule(&GhostTrailEffect::trailSnapshot, interval_);
    runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(duration),
                                    CCCallFunc::actionWithTarget(this, &GhostTrailEffect::stopTrail)));
}

void GhostTrailEffect::trailSnapshot(float) {
    if (!target_ || dynamic_cast<CCAnimatedSprite*>(target_)) return;
    CCNode* placeBy = posTarget_ ? posTarget_ : target_;
    CCNode* parent = placeBy->parent();
    if (!parent || !target_->texture()) return;
    CCSprite* copy = CCSprite::spriteWithTexture(target_->texture());
    if (CCSpriteFrame* frame = target_->displayedFrame()) copy->setDisplayFrame(frame);
    copy->setBlendFunc(blendFunc_);
    copy->setPosition(placeBy->position());
    copy->setFlipX(target_->flipX());
    copy->setFlipY(target_->flipY());
    // One below the position target, so the copy draws behind it.
    parent->addChild(copy, placeBy->zOrder() - 1);
    copy->runAction(CCSequence::actionOne(
        CCActionTween::actionWithDuration(fadeTime_, "opacity", startAlpha_, 0),
        CCCallBlockN::actionWithBlock([](CCNode* node) { node->removeFromParentAndCleanup(true); })));
}

void GhostTrailEffect::doBlendAdditive() { blendFunc_ = ccBlendFunc{GL_SRC_ALPHA, GL_ONE}; }

void GhostTrailEffect::stopTrail() {
    // Leaving the parent may free the trail; it lives on until this frame's pool drains.
    retain();
    autorelease();
    tellDelegate();
    unscheduleAllSelectors();
    stopAllActions();
    removeFromParentAndCleanup(true);
}

void GhostTrailEffect::tellDelegate() {
    GhostTrailDelegate* delegate = delegate_;
    // Cleared before the call, so the delegate hears of this trail at most once, even if the call
    // leads back here.
    delegate_ = nullptr;
    if (delegate) delegate->ghostTrailFinished(this);
}

}  // namespace glimward
