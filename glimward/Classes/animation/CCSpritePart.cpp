/*
 * Makes blank or framed parts, and hides the parts that a frame did not place.
 */
#include "CCSpritePart.h"

#include "base/ccCreate.h"

namespace glimward {

CCSpritePart* CCSpritePart::partWithTexture(CCTexture2D* texture) {
    auto* part = new CCSpritePart();
    const bool made = texture ? part->initWithTexture(texture, CGRectZero) : part->init();
    return ccAutoreleased(part, made);
}

CCSpritePart* CCSpritePart::partWithSpriteFrameName(const std::string& frameName) {
    auto* part = new CCSpritePart();
    return ccAutoreleased(part, part->initWithSpriteFrameName(frameName));
}

void CCSpritePart::hideInactive() {
    // Must run once per frame, after the placements, because a second call would hide the parts
    // this frame placed.
    if (beingUsed_) {
        beingUsed_ = false;
    } else {
        setVisible(false);
    }
}

}  // namespace glimward
