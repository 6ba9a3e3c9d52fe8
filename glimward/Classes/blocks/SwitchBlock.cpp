/*
 * Shared switch plumbing. Init records the frame name and starts the switch off, and each state
 * change keeps the ON flag in step. Group, sound and collision calls all go through the play layer
 * and are skipped when there is none. A frame handed to setOffStateImage stays retained until it
 * is replaced or the switch is destroyed.
 */
#include "SwitchBlock.h"

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "FrameVariants.h"
#include "PlayWorld.h"

namespace glimward {

bool SwitchBlock::initWithSpriteFrameName(const std::string& frameName) {
    if (!Block::initWithSpriteFrameName(frameName)) return false;
    frameName_ = frameName;
    setType(kBlockSwitch);
    setMyType(kEntitySwitch);
    currentState_ = kSwitchOff;
    return true;
}

SwitchBlock::~SwitchBlock() {
    if (offStateImage_) offStateImage_->release();
}

// Only swing codes change: 2 gives 0 and 3 gives 1, while shot codes 0, 1 and 4 pass through as
// they are.
int SwitchBlock::transformType(int hitCode) {
    if (hitCode == kHitFireSwing) return kSwitchFire;
    if (hitCode == kHitFrostSwing) return kSwitchFrost;
    return hitCode;
}

void SwitchBlock::activateGroup(const std::string& groupID) {
    if (playWorld()) playWorld()->activateGroupID(groupID, kGroupActivateOrResume, true, false, kCallDirect);
}

void SwitchBlock::deactivateGroup(const std::string& groupID) {
    if (playWorld()) playWorld()->activateGroupID(groupID, kGroupPause, false, false, kCallDirect);
}

void SwitchBlock::setCurrentState(int state) {
    currentState_ = state;
    setONState(state != kSwitchOff);
}

std::string SwitchBlock::getSwitchType() const { return frameBaseName(frameName_); }

void SwitchBlock::playSwitchSound(const std::string& fileName) {
    if (playWorld()) playWorld()->playSound(fileName, this);
}

// A missing frame leaves the one shown.
void SwitchBlock::showFrame(CCSpriteFrame* frame) {
    if (frame) setDisplayFrame(frame);
}

void SwitchBlock::setOffStateImage(CCSpriteFrame* frame) {
    // The new frame is retained before the old one is released, so passing the frame already held
    // does not free it.
    if (frame) frame->retain();
    if (offStateImage_) offStateImage_->release();
    offStateImage_ = frame;
}

void SwitchBlock::activateObject(int callType) {
    setActivated(true);
    setVisible(true);
    // A sleeping switch, such as a permanent one already on, is shown but stays out of collision.
    if (!sleeping() && playWorld()) playWorld()->registerForCollision(this);
    commonActivation(callType);
}

void SwitchBlock::deactivateObject(int callType) {
    setActivated(false);
    setVisible(false);
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    commonDeactivation(callType);
}

}  // namespace glimward
