/*
 * Runs a four-way laser projectile. setDirection rotates the sprite and aims the sparks.
 * activateObject schedules update and registers the beam for collision, so each frame update grows
 * the beam and the collision pass cuts it back through collisionReact, collideWithGround or
 * doGroundCheck, all ending in updateLaserLength. The length is stored in the x scale (setLength
 * divides by the frame width), and rect and both particle positions are derived from it. The glow
 * and spark systems are made and retained in init and released only in the destructor;
 * deactivation stops them and flattens the beam's y scale to zero.
 */
#include "LaserBeam.h"

#include <algorithm>

#include "Block.h"
#include "BlockStateReactive.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CurvedBlock.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Tag of the flattening action, so activateObject can stop a fade that is still running.
constexpr int kTagLaserFade = 0;
constexpr float kGrowthPerUpdate = 10.0f;
constexpr float kSparkSetBack = 10.0f;
// hitCounter_ is reset to 0 by each cut and counted up by each update; the third update without a
// new cut stops the sparks.
constexpr int kSparkUpdates = 3;
// A cut no longer than this leaves the glow to the next update's repositioning; a longer one moves
// it at once and restarts its particles.
constexpr float kShineRestartCut = 30.0f;
constexpr float kFadeSeconds = 0.3f;
// The collision box is 0.8 of the sprite's height thick, centred on the beam's axis.
constexpr float kBoxThickness = 0.8f;

}  // namespace

LaserBeam* LaserBeam::createLaserBeamWithSpriteFrameName(const std::string& frameName, float maxLength) {
    auto* beam = new LaserBeam();
    return ccAutoreleased(beam, beam->initLaserBeamWithSpriteFrameName(frameName, maxLength));
}

LaserBeam::~LaserBeam() {
    if (shineEffect_) shineEffect_->release();
    if (hitEmitter_) hitEmitter_->release();
}

bool LaserBeam::initLaserBeamWithSpriteFrameName(const std::string& frameName, float maxLength) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) {
        platform::logLine("LaserBeam: frame " + frameName + " is not loaded; no beam");
        return false;
    }
    if (!Projectile::init()) return false;
    setDisplayFrame(frame);
    setMyType(kEntityLaserBeam);
    setDamage(1);
    // Only this exact frame name makes a frost beam; every other frame is fire. The choice also
    // sets the glow tint and the hit particle file.
    const bool frost = frameName == "frostLaser_01.png";
    setProjType(frost ? kProjTypeFrost : kProjTypeFire);
    setProjTarget(kProjTargetPlayer);
    // Anchored at the middle of its left edge, so the origin stays put while the x scale stretches
    // the beam away from it; the rotation in setDirection turns that stretch toward any of the
    // four directions.
    setAnchorPoint(CGPointMake(0, 0.5f));
    maxLength_ = maxLength;
    setScaleY(1.0f);
    // laserDirection_ starts at 0, so the first setDirection to any of 1 to 4 is not skipped.
    setLength(0);
    shineEffect_ = makeSystem("laserBeamParticle.plist", kCCPositionTypeGrouped);
    if (shineEffect_) {
        // 178/255 is about 0.7: frost keeps blue at full and dims red and green, fire keeps red at
        // full; alpha is 0.
        const float glow = 178.0f / 255;
        shineEffect_->setStartColor(frost ? ccColor4F{glow, glow, 1.0f, 0} : ccColor4F{1.0f, glow, glow, 0});
    }
    hitEmitter_ = makeSystem(frost ? "laserHitFrost.plist" : "laserHitFire.plist", kCCPositionTypeRelative);
    return true;
}

CCParticleSystemQuadExtra* LaserBeam::makeSystem(const std::string& file, int positionType) {
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) return nullptr;
    // Retained here; the destructor releases it. It is stopped at once, so nothing shows until
    // activation or a cut starts it.
    system->retain();
    if (playWorld()) playWorld()->addParticleSystem(system, "P1");
    system->stopSystem();
    system->setPositionType(positionType);
    return system;
}

int LaserBeam::inverseDirection(int direction) {
    switch (direction) {
        case kLaserRight: return kLaserLeft;
        case kLaserLeft: return kLaserRight;
        case kLaserUp: return kLaserDown;
        case kLaserDown: return kLaserUp;
        default: return direction;
    }
}

CGPoint LaserBeam::directionVector() const {
    switch (laserDirection_) {
        case kLaserUp: return CGPointMake(0, 1);
        case kLaserLeft: return CGPointMake(-1, 0);
        case kLaserDown: return CGPointMake(0, -1);
        default: return CGPointMake(1, 0);
    }
}

// ---- length ----

float LaserBeam::lengthToScale(float length) const {
    // A zero-width frame gives scale 0 instead of a division by zero, so the length reads back as
    // 0.
    const float width = textureRect().size.width;
    return width > 0 ? length / width : 0;
}

void LaserBeam::setScaleX(float scaleX) {
    CCSpritePlus::setScaleX(scaleX);
    // spriteWidth is refreshed on every x-scale change, which lets length() read it directly; e.g.
    // a 20-wide frame at scale 5 gives length 100.
    setSpriteWidth(scaleX * textureRect().size.width);
}

void LaserBeam::setScaleY(float scaleY) {
    CCSpritePlus::setScaleY(scaleY);
    setSpriteHeight(scaleY * textureRect().size.height);
}

void LaserBeam::setDirection(int direction) {
    if (direction == laserDirection_) return;
    // The beam is shortened to nothing before turning, so it regrows from its origin in the new
    // direction.
    setLength(0);
    laserDirection_ = direction;
    // The defaults are the rightward case: no rotation, sparks emitted at 180 degrees (back toward
    // the origin), spread 3 along the beam and 10 across it, and gravity of 200 back toward the
    // origin.
    float rotation = 0, angle = 180;
    CGPoint spread = CGPointMake(3, 10), gravity = CGPointMake(-200, 0);
    switch (direction) {
        case kLaserDown:
            rotation = 90, angle = 90, spread = CGPointMake(10, 3), gravity = CGPointMake(0, 200);
            break;
        case kLaserLeft:
            rotation = -180, angle = 0, gravity = CGPointMake(200, 0);
            break;
        case kLaserUp:
            rotation = -90, angle = 270, spread = CGPointMake(10, 3), gravity = CGPointMake(0, -200);
            break;
        default:
            break;
    }
    // These two flags tell rect how to lay out the box: vertical or horizontal, and whether it
    // extends toward lower coordinates (down or left).
    rotated_ = direction == kLaserDown || direction == kLaserUp;
    flipValues_ = direction == kLaserDown || direction == kLaserLeft;
    CCSpritePlus::setRotation(rotation);
    if (hitEmitter_) {
        hitEmitter_->setPosVar(spread);
        hitEmitter_->setGravity(gravity);
        hitEmitter_->setAngle(angle);
    }
    if (shineEffect_) shineEffect_->setRotation(rotation);
}

// The sparks stand 10 short of where the last pass cut the beam, so they sit still on a blocked beam.
void LaserBeam::update(float) {
    // The length the collision pass left after the last frame, taken before this update grows it.
    const float cutLength = length();
    // Fixed growth per call: at speedMod 1 a beam with maxLength 300 needs 30 updates to reach
    // full length, and a blocked beam grows 10 past the block each update before the next pass
    // cuts it again.
    setLength(std::min(cutLength + kGrowthPerUpdate * speedMod_, maxLength_));
    if (hitShowing_) {
        const CGPoint step = directionVector();
        // The sparks sit 10 back from the end where the beam was cut, inside the beam.
        const float along = cutLength - kSparkSetBack;
        if (hitEmitter_) hitEmitter_->setPosition(CGPointMake(position().x + step.x * along, position().y + step.y * along));
        if (++hitCounter_ >= kSparkUpdates) stopSparks();
    }
    updateShineEffect();
}

void LaserBeam::stopSparks() {
    hitShowing_ = false;
    if (hitEmitter_) hitEmitter_->stopSystem();
}

void LaserBeam::updateShineEffect() {
    if (!shineEffect_) return;
    const CGPoint step = directionVector();
    // The glow is centred at the beam's midpoint with an x spread of length/2.2; e.g. length 220
    // gives a centre 110 along the beam and a spread of 100.
    const float half = length() / 2;
    shineEffect_->setPosition(CGPointMake(position().x + step.x * half, position().y + step.y * half));
    shineEffect_->setPosVar(CGPointMake(length() / 2.2f, 0));
}

CGRect LaserBeam::rect() {
    const float length = this->length(), thickness = kBoxThickness * spriteHeight();
    const CGPoint p = position();
    // e.g. a downward beam of length 100 at (50, 200) with sprite height 10 gives the box (46,
    // 100, 8, 100).
    if (rotated_) return CGRectMake(p.x - thickness / 2, flipValues_ ? p.y - length : p.y, thickness, length);
    return CGRectMake(flipValues_ ? p.x - length : p.x, p.y - thickness / 2, length, thickness);
}

// ---- switching ----

void LaserBeam::activateObject(int) {
    if (activated()) return;
    // Any fade left from an earlier deactivation is stopped. The y scale goes back to 0.5 because
    // the fade flattened it to 0.
    stopActionByTag(kTagLaserFade);
    setLength(0);
    setScaleY(0.5f);
    setActivated(true);
    stopAllActions();
    // Everything scheduled is cleared before scheduleUpdate, so update is scheduled only once.
    unscheduleAllSelectors();
    scheduleUpdate();
    if (shineEffect_) shineEffect_->resetSystem();
    // Registering for collision is what lets the collision pass cut the beam each frame.
    if (playWorld()) playWorld()->registerForCollision(this);
    setVisible(true);
}

void LaserBeam::deactivateObject(int) {
    if (!activated()) return;
    // Clearing the flag keeps a later activation from moving or counting the sparks before a new
    // cut.
    hitShowing_ = false;
    if (hitEmitter_) {
        // In cocos2d, resetSystem clears the live particles and stopSystem then halts emission, so
        // both systems are left empty and stopped.
        hitEmitter_->resetSystem();
        hitEmitter_->stopSystem();
    }
    if (shineEffect_) {
        shineEffect_->resetSystem();
        shineEffect_->stopSystem();
    }
    setActivated(false);
    stopAllActions();
    unscheduleAllSelectors();
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    // Collision and update stop before the fade, so the beam keeps its last cut length while it
    // flattens.
    fadeOutLaser();
}

void LaserBeam::fadeOutLaser() {
    // The x scale is held at its current value, so the length is kept and only the y scale
    // animates to 0. fadeLaserFinished then zeroes the length.
    CCAction* fade = CCSequence::actionOne(CCScaleTo::actionWithDuration(kFadeSeconds, scaleX(), 0),
                                           CCCallBlock::actionWithBlock([this] { fadeLaserFinished(); }));
    fade->setTag(kTagLaserFade);
    runAction(fade);
}

void LaserBeam::fadeLaserFinished() {
    setVisible(false);
    setLength(0);
}

// ---- cutting ----

void LaserBeam::updateLaserLength(float newLength, bool hitPressedExtender) {
    // A block behind the origin would give a negative length, which is clamped to 0.
    newLength = std::max(newLength, 0.0f);
    const float before = length();
    setLength(newLength);
    // e.g. going from 200 to 150 is a cut of 50, more than 30, so the glow is moved and restarted.
    // The usual cut from 210 back to 200 after a growth step leaves the glow alone.
    if (before - newLength > kShineRestartCut && shineEffect_) {
        updateShineEffect();
        shineEffect_->resetSystem();
    }
    // A pressed extender cuts the beam with no sparks. Any other cut turns the sparks on if they
    // are off and restarts their three-update count.
    if (hitPressedExtender) {
        stopSparks();
    } else {
        if (!hitShowing_) {
            hitShowing_ = true;
            if (hitEmitter_) hitEmitter_->resumeSystem();
        }
        hitCounter_ = 0;
    }
    // Every cut hands the shortened box to the play layer as its target rect.
    if (playWorld()) playWorld()->setTargetRect(rect());
}

int LaserBeam::collisionReact(float, Block* block) {
    if (!block) return 0;
    // Blocks tied to this beam by id are skipped: one whose m_iID equals this beam's nonzero
    // m_pID, or one that shares its nonzero m_ID.
    if (m_pID() != 0 && block->m_iID() == m_pID()) return 0;
    if (m_ID() != 0 && block->m_ID() == m_ID()) return 0;
    const CGRect box = block->rect();
    const CGPoint p = position();
    float newLength = length();
    // The new length runs from the origin to the block's nearest face along the direction; e.g.
    // rightward from x 100 to a box starting at x 160 gives 60.
    switch (laserDirection_) {
        case kLaserUp: newLength = box.origin.y - p.y; break;
        case kLaserLeft: newLength = p.x - (box.origin.x + box.size.width); break;
        case kLaserDown: newLength = p.y - (box.origin.y + box.size.height); break;
        default: newLength = box.origin.x - p.x; break;
    }
    // Only blocks of the extender type are cast; a pressed one cuts the beam without sparks.
    const auto* reactive = block->type() == kBlockLaserExtender ? dynamic_cast<BlockStateReactive*>(block) : nullptr;
    updateLaserLength(newLength, reactive && reactive->isPressedDown());
    return 0;
}

bool LaserBeam::collideWithGround(float, float y, bool, BaseGameEntity*) {
    // Ground cuts only a downward beam, to the origin's y minus the ground's y. true is returned
    // in every direction.
    if (laserDirection_ == kLaserDown) updateLaserLength(position().y - y, false);
    return true;
}

void LaserBeam::doGroundCheck(Block* block) {
    // Blocks that are not curved are ignored here.
    auto* curve = dynamic_cast<CurvedBlock*>(block);
    if (!curve) return;
    switch (laserDirection_) {
        case kLaserUp:
            // An upward beam treats the curve as its box and is cut at the box's bottom face.
            collisionReact(0, block);
            break;
        case kLaserDown:
            // A downward beam is left to the curve's own check, which is given this beam.
            curve->checkCurveCollision(0, this);
            break;
        default: {
            const float x = curve->checkCurveCollisionSide(0, this);
            // -1 means the side check found no meeting point, so the length stays as it is.
            if (x == -1) return;
            // e.g. a leftward beam from x 300 that meets the curve at 220 gets length 80.
            updateLaserLength(laserDirection_ == kLaserLeft ? position().x - x : x - position().x, false);
            break;
        }
    }
}

}  // namespace glimward
