/*
 * Builds a multi-part sprite from a description file and poses it frame by frame. Initialisation
 * reads the file through the shared frame cache and makes one hidden child part per "usedTextures"
 * entry, in list order, kept in spriteContainer_; parts with a custom ID are also kept in
 * spriteReference_. setDisplayFrame, called directly or through showAnimationFrame, looks up the
 * frame's placements in the same cache. transformSprite poses and marks each placed part, and the
 * unmarked parts are then hidden. The look setters either mark the cached content size dirty or
 * pass colour and blending to every child, and contentSize recomputes the box lazily.
 */
#include "CCAnimatedSprite.h"

#include <algorithm>
#include <cmath>

#include "CCAnimateFrameCache.h"
#include "base/CCArray.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpritePart.h"
#include "SpriteDescription.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// Converts degrees to radians: a part rotation of 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
}

CCPartFrameName* CCPartFrameName::frameNamed(const std::string& name) {
    auto* frame = new CCPartFrameName();
    frame->name_ = name;
    frame->autorelease();
    return frame;
}

CCAnimatedSprite* CCAnimatedSprite::spriteWithAnimationDescription(const std::string& file, CCTexture2D* texture) {
    auto* sprite = new CCAnimatedSprite();
    return ccAutoreleased(sprite, sprite->initWithAnimationDescription(file, texture));
}

bool CCAnimatedSprite::initWithAnimationDescription(const std::string& file, CCTexture2D* texture) {
    // Without a texture the composite starts from a plain init, and blank parts then come from a
    // plain init too.
    if (!(texture ? initWithTexture(texture, CGRectZero) : init())) return false;
    auto description = CCAnimateFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(file);
    if (!description) {
        platform::logLine("CCAnimatedSprite: cannot read the description " + file);
        return false;
    }
    const platform::PlistValue& used = description->get("usedTextures");
    spriteContainer_ = new CCArray();
    spriteContainer_->initWithCapacity(static_cast<uint32_t>(used.size()));
    dirtyContent_ = true;
    for (size_t i = 0; i < used.size(); ++i) {
        const platform::PlistValue& entry = used.get("texture_" + std::to_string(i));
        const std::string frame = entry.getString("texture");
        // An empty name or "0" in "texture" asks for a blank part from the start.
        CCSpritePart* part = frame.empty() || frame == "0" ? nullptr : CCSpritePart::partWithSpriteFrameName(frame);
        // A missing frame leaves a blank part, so later indices still name their parts.
        if (!part) part = CCSpritePart::partWithTexture(texture);
        // Fails when not even a blank part can be made; the parts added so far stay children and
        // stay in the container, which the destructor releases.
        if (!part) return false;
        const int tag = entry.getInt("tag");
        // Only entries with "customID" are reachable by changeTextureOfID; a repeated ID maps to
        // the last part that has it.
        if (const std::string id = entry.getString("customID"); entry.contains("customID")) spriteReference_[id] = part;
        spriteContainer_->addObject(part);
        // The tag is the node tag; placements name a part by its list position instead.
        addChild(part, 0, tag);
        part->setVisible(false);
    }
    return true;
}

CCAnimatedSprite::~CCAnimatedSprite() {
    if (spriteContainer_) spriteContainer_->release();
}

// ---- frames ----

void CCAnimatedSprite::setDisplayFrame(const std::string& frameName) {
    // The name is stored before placing so that transformSprite's log names the frame being shown.
    displayedFrame_ = frameName;
    CCArray* placements = CCAnimateFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    // With no placements, for example for an unknown name, the parts keep their last pose, and
    // only the stored name, the size flag and the outline change.
    if (placements && placements->count() > 0) {
        SpriteTransformValues v;
        for (uint32_t i = 0; i < placements->count(); ++i) {
            static_cast<SpriteDescription*>(placements->objectAtIndex(i))->getTransformValues(&v);
            // The description's tag is the part's index in spriteContainer_, not its node tag.
            transformSprite(CGPointMake(v.posX, v.posY), v.scaleX, v.scaleY, v.flipX, v.flipY, v.rotation, v.zOrder,
                            v.tag, v.usesCustomTag, v.customTexture);
        }
        // Runs only after every placement, so placed parts are unmarked and stay visible while all
        // others are hidden.
        for (uint32_t i = 0; i < spriteContainer_->count(); ++i)
            static_cast<CCSpritePart*>(spriteContainer_->objectAtIndex(i))->hideInactive();
    }
    dirtyContent_ = true;
    updateStroke();
}

bool CCAnimatedSprite::showAnimationFrame(NSObject* frame) {
    auto* named = dynamic_cast<CCPartFrameName*>(frame);
    // Returning false for the frame already shown avoids posing the same parts again on repeated
    // steps.
    if (!named || isFrameDisplayed(named->name())) return false;
    setDisplayFrame(named->name());
    return true;
}

void CCAnimatedSprite::transformSprite(CGPoint position, float scaleX, float scaleY, float flipX, float flipY,
                                       float rotation, int zOrder, int index, bool usesCustomTexture,
                                       CCSpriteFrame* customFrame) {
    if (!spriteContainer_ || index < 0 || static_cast<uint32_t>(index) >= spriteContainer_->count()) {
        platform::logLine("CCAnimatedSprite: frame " + displayedFrame_ + " places part " + std::to_string(index) +
                          ", which the description does not have");
        return;
    }
    auto* part = static_cast<CCSpritePart*>(spriteContainer_->objectAtIndex(static_cast<uint32_t>(index)));
    part->setPosition(position);
    part->setScaleX(scaleX);
    part->setScaleY(scaleY);
    part->setRotation(rotation);
    // Flip values arrive as floats and are truncated: 1.0 or -1.0 flips, but 0.5 does not.
    part->setFlipX(static_cast<int>(flipX) != 0);
    part->setFlipY(static_cast<int>(flipY) != 0);
    // A frame on another texture cannot be shown by a part (its batch draws one texture).
    if (usesCustomTexture && customFrame && customFrame->texture() == part->texture()) part->setDisplayFrame(customFrame);
    // Reordering only on a change avoids re-sorting the children for every part of every frame.
    if (zOrder != part->zOrder()) reorderChild(part, zOrder);
    // This mark lets the following hideInactive keep the part visible.
    part->setBeingUsed(true);
    part->setVisible(true);
}

// ---- parts ----

CCSpritePart* CCAnimatedSprite::getSpriteForKey(const std::string& customID) const {
    auto found = spriteReference_.find(customID);
    return found == spriteReference_.end() ? nullptr : found->second;
}

void CCAnimatedSprite::changeTextureOfID(const std::string& customID, const std::string& frameName) {
    CCSpritePart* part = getSpriteForKey(customID);
    if (!part) return;
    // An empty name blanks the part with a zero rect; an unknown ID above or an unknown frame name
    // below leaves the part unchanged.
    if (frameName.empty()) {
        part->setTextureRect(CGRectZero);
        return;
    }
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName))
        part->setDisplayFrame(frame);
}

uint32_t CCAnimatedSprite::countParts() const { return children() ? children()->count() : 0; }

void CCAnimatedSprite::dirtify() {
    if (!children()) return;
    for (uint32_t i = 0; i < children()->count(); ++i) static_cast<CCSprite*>(children()->objectAtIndex(i))->setDirty(true);
}

// ---- look ----

void CCAnimatedSprite::setFlipX(bool flipX) {
    // A change of flip negates the composite's own scale, which all children inherit: scaleX 1.5
    // becomes -1.5 when flipX turns on and 1.5 again when it turns off, while setting the same
    // flip changes nothing.
    if (flipX != this->flipX()) CCSpritePlus::setScaleX(-scaleX());
    CCSpritePlus::setFlipX(flipX);
    dirtyContent_ = true;
}

void CCAnimatedSprite::setFlipY(bool flipY) {
    if (flipY != this->flipY()) CCSpritePlus::setScaleY(-scaleY());
    CCSpritePlus::setFlipY(flipY);
    dirtyContent_ = true;
}

void CCAnimatedSprite::setScale(float scale) {
    CCSpritePlus::setScale(scale);
    dirtyContent_ = true;
}

void CCAnimatedSprite::setScaleX(float scaleX) {
    CCSpritePlus::setScaleX(scaleX);
    dirtyContent_ = true;
}

void CCAnimatedSprite::setScaleY(float scaleY) {
    CCSpritePlus::setScaleY(scaleY);
    dirtyContent_ = true;
}

void CCAnimatedSprite::setBlendFunc(ccBlendFunc blendFunc) {
    CCSpritePlus::setBlendFunc(blendFunc);
    if (!children()) return;
    for (uint32_t i = 0; i < children()->count(); ++i)
        static_cast<CCSprite*>(children()->objectAtIndex(i))->setBlendFunc(blendFunc);
}

void CCAnimatedSprite::setColor(ccColor3B color) {
    CCSpritePlus::setColor(color);
    if (!children()) return;
    for (uint32_t i = 0; i < children()->count(); ++i)
        static_cast<CCSprite*>(children()->objectAtIndex(i))->setColor(color);
}

CGSize CCAnimatedSprite::contentSize() const {
    // The size stays cached until a pose, flip or scale change sets dirtyContent_.
    if (!dirtyContent_) return specialContent_;
    // The bounds start at zero, so the origin always lies inside the box.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (CCArray* parts = children()) {
        for (uint32_t i = 0; i < parts->count(); ++i) {
            auto* part = static_cast<CCSprite*>(parts->objectAtIndex(i));
            const CGPoint p = part->position();
            const CGSize box = getRecalculatedRect(part);
            // Each part extends its full rotated width and height on both sides of its position,
            // hidden parts included. One part at (10, 0) with a 4 by 2 box gives x from 0 to 14
            // and y from -2 to 2, so the size is 14 by 4.
            maxX = std::max(maxX, p.x + box.width);
            minX = std::min(minX, p.x - box.width);
            maxY = std::max(maxY, p.y + box.height);
            minY = std::min(minY, p.y - box.height);
        }
    }
    specialContent_ = CGSizeMake(std::fabs(maxX - minX), std::fabs(maxY - minY));
    dirtyContent_ = false;
    return specialContent_;
}

CGSize CCAnimatedSprite::getRecalculatedRect(CCSprite* part) {
    const float r = part->rotation() * kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    const float hw = part->CCNode::contentSize().width / 2, hh = part->CCNode::contentSize().height / 2;
    // Takes the turned corners (hw, hh) and (hw, -hh); the larger absolute x and y, doubled, bound
    // the box. For a 4 by 2 part at 90 degrees, hw 2, hh 1, c 0 and s 1 give width 2·max(1, 1) = 2
    // and height 2·max(2, 2) = 4.
    const float width = 2 * std::max(std::fabs(s * hh + c * hw), std::fabs(c * hw - s * hh));
    const float height = 2 * std::max(std::fabs(c * hh - s * hw), std::fabs(c * hh + s * hw));
    return CGSizeMake(width, height);
}

}  // namespace glimward
