/*
 * Fades the small light sprites of beam blocks in and out and places a sprite at a node's centre.
 * Each helper does nothing for a null sprite or frame.
 */
#include "LaserLights.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "sprites/CCSprite.h"

namespace glimward {

namespace {
constexpr float kLightFadeSeconds = 0.2f;
}

void fadeInLaserLight(CCSprite* light) {
    if (!light) return;
    // Earlier actions are stopped first, so a fade-in cuts short a running fade-out and that
    // fade-out's final hide never lands after the new show.
    light->stopAllActions();
    light->setVisible(true);
    light->setOpacity(0);
    light->runAction(CCFadeIn::actionWithDuration(kLightFadeSeconds));
}

void fadeOutLaserLight(CCSprite* light) {
    if (!light) return;
    light->stopAllActions();
    light->runAction(CCSequence::actionOne(CCFadeOut::actionWithDuration(kLightFadeSeconds), CCHide::action()));
}

CCSprite* addCentredChild(CCNode* parent, CCSpriteFrame* frame, int z, bool visible) {
    if (!parent || !frame) return nullptr;
    CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(CGPointMake(parent->contentSize().width / 2, parent->contentSize().height / 2));
    sprite->setVisible(visible);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace glimward
