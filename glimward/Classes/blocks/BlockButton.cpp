/*
 * Implements the floor button's frames, group calls and sound. Creation sets the sprite, retains
 * the named off frame and its "_on.png" variant, and stores the group id. switchOn and switchOff
 * swap the frame, resume or pause the group through the play layer, and set the ON flag.
 * reactToSwitchState plays the switch sound. resetObject forces the off state before the base
 * reset.
 */
#include "BlockButton.h"

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "FrameVariants.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

BlockButton* BlockButton::createButtonWithFrame(const std::string& frameName, const std::string& callGroupID) {
    auto* button = new BlockButton();
    return ccAutoreleased(button, button->initButtonWithFrame(frameName, callGroupID));
}

BlockButton::~BlockButton() {
    if (offFrame_) offFrame_->release();
    if (onFrame_) onFrame_->release();
}

bool BlockButton::initButtonWithFrame(const std::string& frameName, const std::string& callGroupID) {
    if (!initWithSpriteFrameName(frameName)) return false;
    offFrame_ = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (offFrame_) offFrame_->retain();
    // The on frame's name is built from the base name; a null result leaves onFrame_ empty, and
    // switchOn then keeps the current frame.
    onFrame_ = frameVariant(frameBaseName(frameName), "_on.png");
    if (onFrame_) onFrame_->retain();
    callGroupID_ = callGroupID;
    reactToPlayer_ = false;
    setType(kBlockButton);
    return true;
}

void BlockButton::switchOn() {
    if (onFrame_) setDisplayFrame(onFrame_);
    // Without a play world, only the frame and the ON flag change.
    if (playWorld()) playWorld()->activateGroupID(callGroupID_, kGroupActivateOrResume, true, false, kCallDirect);
    setIsON(true);
}

void BlockButton::switchOff() {
    if (offFrame_) setDisplayFrame(offFrame_);
    if (playWorld()) playWorld()->activateGroupID(callGroupID_, kGroupPause, false, false, kCallDirect);
    setIsON(false);
}

void BlockButton::reactToSwitchState() {
    // Invisible buttons flip without sound; a custom sound replaces the default one.
    if (!invisible()) playButtonSound(getSound("OOT_Switch.caf"));
}

void BlockButton::playButtonSound(const std::string& fileName) {
    if (playWorld()) playWorld()->playSound(fileName, this);
}

void BlockButton::resetObject() {
    // skipReset leaves the button exactly as it is, pressed state included.
    if (skipReset()) return;
    switchOff();
    setIsPressedDown(false);
    BlockStateReactive::resetObject();
}

}  // namespace glimward
