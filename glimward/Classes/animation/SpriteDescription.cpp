/*
 * Reads one frame's transform for a part sprite from a plist dictionary and hands the values out
 * as a plain struct. createDescription builds an instance, initialises it and autoreleases it. The
 * only resource the object owns is the optional custom sprite frame, which init retains and the
 * destructor releases.
 */
#include "SpriteDescription.h"

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "base/ccCreate.h"
#include "platform/BraceText.h"

namespace glimward {

namespace {

CGPoint pointFrom(const platform::PlistValue& part, const char* key) {
    CGPoint point;
    // The string has the form "{x, y}"; for example, "{12, -4}" gives x 12 and y -4.
    platform::parseBracePair(part.getString(key), point.x, point.y);
    return point;
}

}  // namespace

SpriteDescription* SpriteDescription::createDescription(const platform::PlistValue& part) {
    auto* description = new SpriteDescription();
    return ccAutoreleased(description, description->initDescription(part));
}

SpriteDescription::~SpriteDescription() {
    if (customTexture_) customTexture_->release();
}

bool SpriteDescription::initDescription(const platform::PlistValue& part) {
    position_ = pointFrom(part, "position");
    flip_ = pointFrom(part, "flipped");
    scale_ = pointFrom(part, "scale");
    rotation_ = part.getFloat("rotation");
    zOrder_ = part.getInt("zValue");
    tag_ = part.getInt("tag");
    usesCustomTag_ = part.getBool("usesCustomTag");
    if (usesCustomTag_) {
        // The frame is looked up only when the custom tag flag is set; an unknown name leaves the
        // pointer null, with nothing retained.
        customTexture_ = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(part.getString("texture"));
        if (customTexture_) customTexture_->retain();
    }
    return true;
}

void SpriteDescription::getTransformValues(SpriteTransformValues* values) const {
    values->posX = position_.x;
    values->posY = position_.y;
    values->scaleX = scale_.x;
    values->scaleY = scale_.y;
    values->flipX = flip_.x;
    values->flipY = flip_.y;
    values->rotation = rotation_;
    values->zOrder = zOrder_;
    values->tag = tag_;
    values->usesCustomTag = usesCustomTag_;
    // Handed out without a retain, so the frame stays valid only as long as this description keeps
    // its own retain on it.
    values->customTexture = customTexture_;
}

}  // namespace glimward
