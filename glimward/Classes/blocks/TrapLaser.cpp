/*
 * Builds a trap whose shot switches on a laser beam made by the play world, and a cool-down action
 * set at init switches it off again. createLaser must run after the trap's rotation and flip are
 * set, because the beam's direction is read from them once, there. Pause, resume and deactivate
 * calls switch the beam together with the trap's ON state and light. The trap's lock ID is copied
 * to the beam both when the beam is made and whenever the lock ID changes later.
 */
#include "TrapLaser.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "LaserBeam.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

TrapLaser* TrapLaser::createTrap(const std::string& frameName, float fireInterval, float onTime) {
    auto* trap = new TrapLaser();
    return ccAutoreleased(trap, trap->initTrap(frameName, fireInterval, onTime));
}

bool TrapLaser::initTrap(const std::string& frameName, float fireInterval, float onTime) {
    if (!initWithSpriteFrameName(frameName)) return false;
    commonSetup(fireInterval, onTime, frameName);
    // The cool-down action calls back into this trap and switches the beam off, so each shot's on
    // time ends when the action finishes.
    setupCooldownWithAction(CCCallBlock::actionWithBlock([this] { deactivateLaser(); }));
    return true;
}

void TrapLaser::createLaser(const std::string& texture, int maxLength) {
    if (!playWorld()) return;
    // A beam of another type leaves myLaser_ null, and every later laser call then does nothing.
    myLaser_ = dynamic_cast<LaserBeam*>(playWorld()->createLaserBeamWithTexture(texture, position(), maxLength));
    if (!myLaser_) return;
    addToConnectedChildren(myLaser_);
    // The IDs cross over: the trap's m_iID becomes the beam's pID and the trap's m_pID becomes the
    // beam's m_ID, which setM_pID below keeps in step.
    myLaser_->setM_pID(m_iID());
    myLaser_->setM_ID(m_pID());
    updateLaserDirection();
}

void TrapLaser::updateLaserDirection() {
    if (!myLaser_) return;
    float a = rotation();
    // Only exactly -90, 90 or 180 picks another direction. For example, rotation 0 flipped gives
    // 180 and fires right, while rotation 90 flipped gives 270, matches none and stays left.
    if (flipX()) a = std::fmod(a + 180, 360.0f);
    int direction = kLaserLeft;
    if (a == -90) {
        direction = kLaserDown;
    } else if (a == 90) {
        direction = kLaserUp;
    } else if (a == 180) {
        direction = kLaserRight;
    }
    myLaser_->setDirection(direction);
}

void TrapLaser::setM_pID(int32_t id) {
    Trap::setM_pID(id);
    if (myLaser_) myLaser_->setM_ID(id);
}

void TrapLaser::activateLaser() {
    if (myLaser_) myLaser_->activateObject(kCallDirect);
}

void TrapLaser::deactivateLaser() {
    if (myLaser_) myLaser_->deactivateObject(kCallDirect);
}

void TrapLaser::fireProjectile() {
    activateLaser();
    // A permanent trap, or one without a cool-down action, leaves the beam on after the shot.
    if (permanent() || !action01()) return;
    // A beat shorter than the on time restarts the running cool-down from this shot.
    stopAction(action01());
    runAction(action01());
}

void TrapLaser::resumeObject(int callType) {
    // Section calls switch only the beam and light and leave the ON state as it was.
    if (callType != kCallSection) setONState(true);
    activateLaser();
    showLight();
}

void TrapLaser::pauseObject(int callType) {
    if (callType != kCallSection) setONState(false);
    deactivateLaser();
    hideLight();
}

void TrapLaser::deactivateObject(int callType) {
    Trap::deactivateObject(callType);
    // The beam goes off only when the base call has really left the trap deactivated.
    if (!activated()) deactivateLaser();
}

}  // namespace glimward
