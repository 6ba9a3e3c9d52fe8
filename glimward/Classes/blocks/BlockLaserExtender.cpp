/*
 * Redirects laser beams. It owns one beam, created at its position, tied to it by ID and pointed
 * along its output side. updateDirection derives the in and out sides from the circle's rotation
 * and the flips. hitByLaser accepts a beam entering through either side near the centre line,
 * copies the beam's frame and element to the owned beam and presses the button. The button's
 * switchOn and switchOff then turn that beam and the element lights on and off.
 */
#include "BlockLaserExtender.h"

#include <cmath>
#include <cstdlib>

#include "sprites/CCSprite.h"
#include "FrameVariants.h"
#include "LaserBeam.h"
#include "LaserLights.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// hitByLaser ignores a beam whose line lies farther than this from the extender's centre.
constexpr float kCentreTolerance = 10.0f;
constexpr int kExtenderBeamLength = 500;
constexpr int kCircleZ = 1;
constexpr int kLightZ = 2;

// "ext_base.png" becomes "ext", and a name without the suffix is used whole.
std::string extenderBaseName(const std::string& frameName) {
    const std::string suffix = "_base.png";
    const size_t at = frameName.find(suffix);
    return at == std::string::npos ? frameName : frameName.substr(0, at) + frameName.substr(at + suffix.size());
}

}  // namespace

BlockLaserExtender* BlockLaserExtender::laserExtenderWithFrame(const std::string& frameName, bool locked, bool hideBase) {
    auto* extender = new BlockLaserExtender();
    return ccAutoreleased(extender, extender->initLaserExtenderWithFrame(frameName, locked, hideBase));
}

bool BlockLaserExtender::initLaserExtenderWithFrame(const std::string& frameName, bool locked, bool hideBase) {
    if (!initButtonWithFrame(frameName, "0")) return false;
    // Beams press it; the player does not.
    setReactToPlayer(false);
    isLocked_ = locked;
    const std::string base = extenderBaseName(frameName);
    // The lights hang on the circle so they turn with it.
    circleSprite_ = addCentredChild(this, frameVariant(base, locked ? "_locked.png" : "_circle.png"), kCircleZ, true);
    if (circleSprite_) {
        frostLight_ = addCentredChild(circleSprite_, frameVariant(base, "_frost.png"), kLightZ, false);
        fireLight_ = addCentredChild(circleSprite_, frameVariant(base, "_fire.png"), kLightZ, false);
    }
    // Matches the unrotated case of updateDirection until a rotation is set.
    inDirection_ = kLaserRight;
    outDirection_ = kLaserUp;
    // Called with an empty texture name, since the beam takes a hitting beam's frame later in
    // hitByLaser.
    createLaser("");
    setType(kBlockLaserExtender);
    if (hideBase) setOpacity(0);
    return true;
}

void BlockLaserExtender::createLaser(const std::string& texture) {
    if (!playWorld()) return;
    // dynamic_cast leaves myLaser_ null if the world returns another type, and every later use
    // checks for that.
    myLaser_ = dynamic_cast<LaserBeam*>(playWorld()->createLaserBeamWithTexture(texture, position(), kExtenderBeamLength));
    if (!myLaser_) return;
    // The beam's parent ID is this extender's ID, which ties the beam to this block.
    myLaser_->setM_pID(m_iID());
    addToConnectedChildren(myLaser_);
    myLaser_->setDirection(outDirection_);
}

int BlockLaserExtender::getInverse(int direction) { return LaserBeam::inverseDirection(direction); }

void BlockLaserExtender::setRotation(float rotation) {
    // The base keeps its orientation; only the circle and its lights turn.
    if (circleSprite_) circleSprite_->setRotation(rotation);
    updateDirection();
}

void BlockLaserExtender::updateDirection() {
    float a = circleSprite_ ? circleSprite_->rotation() : 0;
    // Flipping in x turns the angle by half a turn, so 0 reads as 180 and -90 as 90. Angles are
    // compared exactly, so 270 or 45 fall to the unrotated sides.
    if (flipX()) a = std::fmod(a + 180, 360.0f);
    if (a == -90) {
        inDirection_ = kLaserUp, outDirection_ = kLaserLeft;
    } else if (a == 90) {
        inDirection_ = kLaserDown, outDirection_ = kLaserRight;
    } else if (a == 180) {
        inDirection_ = kLaserLeft, outDirection_ = kLaserDown;
    } else {
        inDirection_ = kLaserRight, outDirection_ = kLaserUp;
    }
    // A single flip mirrors the output. For example, rotation 0 with flipX reads as 180, giving in
    // left and out down, and out then becomes up.
    if (flipX() != flipY()) outDirection_ = getInverse(outDirection_);
    if (myLaser_) myLaser_->setDirection(outDirection_);
}

void BlockLaserExtender::setM_pID(int32_t id) {
    BlockButton::setM_pID(id);
    // The owned beam's ID follows this block's parent ID.
    if (myLaser_) myLaser_->setM_ID(id);
}

void BlockLaserExtender::hitByLaser(LaserBeam* beam) {
    if (!beam) return;
    const int direction = beam->laserDirection();
    // A beam travelling in the input direction, or against the output direction, counts. inverse_
    // records the second case, which sends the emitted beam opposite to the input.
    if (direction != inDirection_ && direction != getInverse(outDirection_)) return;
    inverse_ = direction != inDirection_;
    // A rotated beam is compared in x and any other in y. For example, a beam at y 105 and the
    // extender at y 100 lie 5 apart, so the hit counts.
    const float offCentre = beam->rotated() ? beam->position().x - position().x : beam->position().y - position().y;
    if (std::fabs(offCentre) > kCentreTolerance) return;
    // The button is pressed on every accepted hit, but frame, element and lights are copied only
    // while it is off, so the first beam of a run decides them.
    setIsPressedDown(true);
    if (isON()) return;
    if (myLaser_) {
        if (beam->displayedFrame()) myLaser_->setDisplayFrame(beam->displayedFrame());
        myLaser_->setProjType(beam->projType());
        myLaser_->setDirection(inverse_ ? getInverse(inDirection_) : outDirection_);
    }
    // Any element other than frost lights the fire light.
    const bool frost = beam->projType() == kProjTypeFrost;
    showLight(frost ? frostLight_ : fireLight_);
    hideLight(frost ? fireLight_ : frostLight_);
}

void BlockLaserExtender::showLight(CCSprite* light) { fadeInLaserLight(light); }

void BlockLaserExtender::hideLight(CCSprite* light) { fadeOutLaserLight(light); }

void BlockLaserExtender::switchOn() {
    if (myLaser_) myLaser_->activateObject(kCallDirect);
    setIsON(true);
}

void BlockLaserExtender::switchOff() {
    hideLight(fireLight_);
    hideLight(frostLight_);
    if (myLaser_) myLaser_->deactivateObject(kCallDirect);
    setIsON(false);
}

}  // namespace glimward
