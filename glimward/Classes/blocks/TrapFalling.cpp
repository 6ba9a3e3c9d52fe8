/*
 * Drives the falling trap. Init arms the sensor box and builds one retained sequence: shake,
 * pause, fall, then sleep and hide. activateShaky starts that sequence once and swaps to the
 * damaging box. Reset stops it, rearms the box and clears the running flag so the trap can fire
 * again.
 */
#include "TrapFalling.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "ShakyBlock.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr int kTagFallingTrap = 124;
constexpr int kNoElement = 5;
constexpr float kShakePause = 0.2f;

}  // namespace

TrapFalling* TrapFalling::createFallingTrap(const std::string& frameName, float boxHeight) {
    auto* trap = new TrapFalling();
    return ccAutoreleased(trap, trap->initFallingTrap(frameName, boxHeight));
}

TrapFalling::~TrapFalling() {
    if (myAction_) myAction_->release();
}

bool TrapFalling::initFallingTrap(const std::string& frameName, float boxHeight) {
    if (!initWithSpriteFrameName(frameName)) return false;
    boxHeight_ = boxHeight;
    setDmgType(kNoElement);
    // The trap shakes three times; the sequence is built once here and reused after each reset.
    createShakyAction(3);
    changeBoundingBox(false);
    return true;
}

void TrapFalling::createShakyAction(int shakes) {
    CCAction* sequence = CCSequence::actionsWithList({shakeAction(shakes), CCDelayTime::actionWithDuration(kShakePause),
                                                      fallAction(),
                                                      CCCallBlock::actionWithBlock([this] { sleepAndDeactivate(); })});
    sequence->setTag(kTagFallingTrap);
    setLastYPos(position().y);
    setLastBlockX(position().x);
    holdAction(myAction_, sequence);
}

void TrapFalling::activateShaky() {
    // A fallen trap sleeps, so it cannot fire again before a reset, and runningShaky_ stops a
    // second start in mid-fall.
    if (sleeping() || runningShaky_ || !myAction_) return;
    runningShaky_ = true;
    runAction(myAction_);
    changeBoundingBox(true);
}

void TrapFalling::sleepAndDeactivate() {
    setSleeping(true);
    setVisible(false);
    deactivateObject(kCallSection);
}

void TrapFalling::changeBoundingBox(bool falling) {
    setType(falling ? kBlockDamaging : kBlockFallingTrap);
    boxModified_ = !falling;
}

CGRect TrapFalling::rect() {
    const float w = spriteWidth(), h = spriteHeight();
    const CGPoint p = position();
    // E.g. w = h = 40 at (100, 200) with boxHeight 120 gives x from 60 to 140 (twice the width,
    // centred) and y from 60 to 180, ending at the sprite's bottom edge.
    if (boxModified_) return CGRectMake(p.x - w, p.y - h / 2 - boxHeight_, 2 * w, boxHeight_);
    return CGRectMake(p.x - w / 2, p.y - h / 2, w, h);
}

void TrapFalling::deactivateObject(int callType) {
    // Deactivation is ignored while the sequence runs, so culling cannot cut the fall short; any
    // call type is forwarded as a section call.
    if (runningShaky_) return;
    InteractiveBlock::deactivateObject(kCallSection);
}

void TrapFalling::resetObject() {
    if (skipReset()) return;
    if (!invisible()) setOpacity(static_cast<uint8_t>(baseOpacity()));
    changeBoundingBox(false);
    runningShaky_ = false;
    // This stops the sequence when a reset comes in mid-fall.
    stopActionByTag(kTagFallingTrap);
    InteractiveBlock::resetObject();
}

}  // namespace glimward
