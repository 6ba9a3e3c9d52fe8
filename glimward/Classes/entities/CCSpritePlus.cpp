/*
 * Extends a sprite so that a follower sprite, a stroke outline and a list of attached nodes track
 * its frame, flips, position and rotation. It also keeps a cached view box. Each setter runs the
 * base sprite's setter first, then passes the change on, then marks the box dirty so
 * viewBoundingBox recomputes it on the next read. The stroke is driven only between strokeActive
 * and strokeInactive.
 */
#include "CCSpritePlus.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "CCStroke.h"

namespace glimward {

CCSpritePlus::~CCSpritePlus() {
    // The stroke is told to forget this sprite. The node array was created by attachNode, and this
    // is its one release.
    if (spriteStroke_) spriteStroke_->forgetSprite();
    if (attachedNodes_) attachedNodes_->release();
}

void CCSpritePlus::setFollower(CCSprite* follower) {
    follower_ = follower;
    hasFollower_ = true;
}

void CCSpritePlus::updateFollowerFrame() {
    if (follower_ && lastFrame_) follower_->setDisplayFrame(lastFrame_);
}

void CCSpritePlus::strokeActive(CCStroke* stroke) {
    spriteStroke_ = stroke;
    hasStroke_ = true;
}

void CCSpritePlus::strokeInactive() {
    spriteStroke_ = nullptr;
    hasStroke_ = false;
}

void CCSpritePlus::updateStroke() {
    if (!hasStroke_) return;
    if (spriteStroke_) {
        // Redraws the outline in its current color for the new frame, and shows it.
        spriteStroke_->updateStroke(spriteStroke_->color());
        spriteStroke_->setVisible(true);
    }
}

void CCSpritePlus::deactivateStroke() {
    if (hasStroke_ && spriteStroke_) spriteStroke_->removeStroke();
}

void CCSpritePlus::fadeOutStroke() {
    if (!hasStroke_ || !spriteStroke_) return;
    spriteStroke_->stopAllActions();
    // stopAllActions first, so a running fade-in cannot overlap. Fades from the current opacity to
    // 0 over 0.4 s, then removes the stroke.
    spriteStroke_->runAction(CCSequence::actionOne(CCActionTween::actionWithDuration(0.4f, "opacity", spriteStroke_->sprite()->opacity(), 0),
                                                   CCCallFunc::actionWithTarget(spriteStroke_, &CCStroke::removeStroke)));
}

void CCSpritePlus::fadeInStroke() {
    if (!hasStroke_ || !spriteStroke_) return;
    spriteStroke_->stopAllActions();
    // Always restarts from 0 and stops at 200, not full opacity.
    spriteStroke_->runAction(CCActionTween::actionWithDuration(0.2f, "opacity", 0, 200));
}

void CCSpritePlus::setDisplayFrame(CCSpriteFrame* frame) {
    lastFrame_ = frame;
    CCSprite::setDisplayFrame(frame);
    // A hidden follower keeps its frame until updateFollowerFrame.
    if (hasFollower_ && follower_ && follower_->visible()) follower_->setDisplayFrame(frame);
    updateStroke();
    // A new frame can change the texture rect, so the cached box goes stale.
    rectDirty_ = true;
}

void CCSpritePlus::setFlipX(bool flipX) {
    CCSprite::setFlipX(flipX);
    // Flips reach the follower even when it is hidden, unlike frames.
    if (hasFollower_ && follower_) follower_->setFlipX(flipX);
    if (hasStroke_ && spriteStroke_) spriteStroke_->sprite()->setFlipX(flipX);
}

void CCSpritePlus::setFlipY(bool flipY) {
    CCSprite::setFlipY(flipY);
    if (hasFollower_ && follower_) follower_->setFlipY(flipY);
    if (hasStroke_ && spriteStroke_) spriteStroke_->sprite()->setFlipY(flipY);
}

CGRect CCSpritePlus::viewBoundingBox() {
    // Recomputed only after a setter marked it dirty. Unrotated, the box is the scaled texture
    // rect centered on the position; rotated, it is the sprite's bounding box.
    if (rectDirty_) {
        if (rotation() == 0) {
            calculateViewBoundingBox();
        } else {
            viewBoundingBox_ = boundingBox();
        }
        rectDirty_ = false;
    }
    return viewBoundingBox_;
}

void CCSpritePlus::calculateViewBoundingBox() {
    const CGRect texture = textureRect();
    // For example, a 40x20 texture at scale (2, 1) and position (100, 50) gives the box origin
    // (60, 40) and size 80x20.
    const float w = texture.size.width * scaleX();
    const float h = texture.size.height * scaleY();
    const CGPoint p = position();
    viewBoundingBox_ = CGRectMake(p.x - w / 2, p.y - h / 2, w, h);
}

void CCSpritePlus::attachNode(CCNode* node) {
    if (!node) return;
    hasAttachedNodes_ = true;
    if (!attachedNodes_) {
        attachedNodes_ = new CCArray();
        attachedNodes_->initWithCapacity(0);
    }
    attachedNodes_->addObject(node);
    // The node starts on the sprite's position; its offset applies from the next setPosition.
    node->setPosition(position());
}

void CCSpritePlus::detachNode(CCNode* node) {
    if (attachedNodes_) attachedNodes_->removeObject(node);
}

void CCSpritePlus::setPosition(CGPoint position) {
    CCSprite::setPosition(position);
    if (hasAttachedNodes_) {
        const CGRect texture = textureRect();
        for (uint32_t i = 0; i < attachedNodes_->count(); ++i) {
            CCNode* node = static_cast<CCNode*>(attachedNodes_->objectAtIndex(i));
            const CGPoint offset = node->offsetPos();
            // The offset is taken from the texture's center in sprite space, so the sprite's
            // rotation and scale apply. A 40x20 texture with offset (5, 0) gives the local point
            // (25, 10). That point goes to world space, then into the node's parent space; a node
            // without a parent goes to the origin.
            if (convertToG_) {
                const CGPoint local = CGPointMake(texture.size.width / 2 + offset.x, texture.size.height / 2 + offset.y);
                const CGPoint world = convertToWorldSpace(local);
                node->setPosition(node->parent() ? node->parent()->convertToNodeSpace(world) : CGPointZero);
            } else {
                // The offset is added to the new position as is: (100, 50) plus (5, 0) gives (105,
                // 50).
                node->setPosition(CGPointMake(position.x + offset.x, position.y + offset.y));
            }
        }
    }
    rectDirty_ = true;
}

void CCSpritePlus::setRotation(float rotation) {
    CCSprite::setRotation(rotation);
    if (hasAttachedNodes_)
        for (uint32_t i = 0; i < attachedNodes_->count(); ++i)
            static_cast<CCNode*>(attachedNodes_->objectAtIndex(i))->setRotation(rotation);
    rectDirty_ = true;
}

void CCSpritePlus::setScaleX(float scaleX) {
    CCSprite::setScaleX(scaleX);
    rectDirty_ = true;
}

void CCSpritePlus::setScaleY(float scaleY) {
    CCSprite::setScaleY(scaleY);
    rectDirty_ = true;
}

void CCSpritePlus::setScale(float scale) {
    CCSprite::setScale(scale);
    rectDirty_ = true;
}

}  // namespace glimward
