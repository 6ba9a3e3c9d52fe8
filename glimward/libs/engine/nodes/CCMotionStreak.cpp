/*
 * Builds a trail node that owns a ribbon child and, from a per-frame timer, hands the ribbon its
 * own world position whenever it has moved farther than the segment threshold, then lets the
 * ribbon age its points. The texture and blend accessors pass straight through to the ribbon, so
 * they work only once init has made it.
 */
#include "nodes/CCMotionStreak.h"

#include "nodes/CCRibbon.h"
#include "support/CGPointExtension.h"
#include "base/ccCreate.h"

namespace glimward {

CCMotionStreak* CCMotionStreak::streakWithFade(float fade, float minSegment, const std::string& image, float width,
                                               float length, ccColor4B color) {
    CCMotionStreak* streak = new CCMotionStreak();
    return ccAutoreleased(streak, streak->initWithFade(fade, minSegment, image, width, length, color));
}

bool CCMotionStreak::initWithFade(float fade, float minSegment, const std::string& image, float width, float length,
                                  ccColor4B color) {
    if (!CCNode::init()) return false;
    segThreshold_ = minSegment;
    width_ = width;
    // The start point is the origin, so the first update adds a point only if the streak is
    // farther than minSegment from (0, 0) in world space.
    lastLocation_ = CGPointZero;
    ribbon_ = CCRibbon::ribbonWithWidth(width, image, length, color, fade);
    // A failed ribbon stops init before any child is added or timer scheduled.
    if (!ribbon_) return false;
    addChild(ribbon_);
    // An interval of 0 runs the update on every frame.
    schedule(&CCMotionStreak::update, 0);
    return true;
}

void CCMotionStreak::update(float dt) {
    const CGPoint location = convertToWorldSpace(CGPointZero);
    // The ribbon's points are world positions; undoing the streak's own move keeps them in place.
    ribbon_->setPosition(CGPointMake(-location.x, -location.y));
    // The test is strict and lastLocation_ moves only when a point is added. With minSegment 5, a
    // total move of exactly 5 adds nothing, and small steps add up until they pass 5.
    if (ccpDistance(lastLocation_, location) > segThreshold_) {
        ribbon_->addPointAt(location, width_);
        lastLocation_ = location;
    }
    // Runs after any new point, so a point added this frame ages along with the rest.
    ribbon_->update(dt);
}

CCTexture2D* CCMotionStreak::texture() const { return ribbon_->texture(); }
void CCMotionStreak::setTexture(CCTexture2D* texture) { ribbon_->setTexture(texture); }
ccBlendFunc CCMotionStreak::blendFunc() const { return ribbon_->blendFunc(); }
void CCMotionStreak::setBlendFunc(ccBlendFunc blendFunc) { ribbon_->setBlendFunc(blendFunc); }

}  // namespace glimward
