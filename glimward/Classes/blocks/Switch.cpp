/*
 * Implements a switch's hit handling. activateSwitch filters a hit by element and by whether it
 * came from a swing, then toggles between off and on, resuming or pausing the group through
 * SwitchBlock's helpers and redrawing the frame. The on frame is looked up once at init from the
 * off frame's base name and retained for the switch's life. Reset forces the state to off without
 * toggling, then reuses the direct deactivation to register the switch for collision again.
 */
#include "Switch.h"

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "FrameVariants.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

Switch* Switch::initSwitch(const std::string& frameName, const std::string& switchGroup, bool permanent, int element,
                           bool immuneToRanged) {
    auto* made = new Switch();
    return ccAutoreleased(made, made->initSwitchWithFrame(frameName, switchGroup, permanent, element, immuneToRanged));
}

Switch::~Switch() {
    if (onStateImage_) onStateImage_->release();
}

bool Switch::initSwitchWithFrame(const std::string& frameName, const std::string& switchGroup, bool permanent,
                                 int element, bool immuneToRanged) {
    if (!initWithSpriteFrameName(frameName)) return false;
    setOffStateImage(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName));
    onStateImage_ = frameVariant(getSwitchType(), "_on.png");
    if (onStateImage_) onStateImage_->retain();
    switchGroup_ = switchGroup;
    isPermanent_ = permanent;
    // Every value above 1 (frost) collapses to 7, so element 4, for example, gives a switch that
    // accepts any hit.
    reactsToType_ = element > kSwitchFrost ? kSwitchAny : element;
    immuneToRanged_ = immuneToRanged;
    return true;
}

void Switch::activateSwitch(int hitCode) {
    playFlashEffect();
    if (reactsToType_ != kSwitchAny) {
        // With immuneToRanged, only swings (2, 3) get past this check, so a fireball (0) is
        // dropped here; a fire swing 2 then becomes 0 and must equal reactsToType_.
        if (immuneToRanged_ && hitCode != kHitFireSwing && hitCode != kHitFrostSwing) return;
        hitCode = transformType(hitCode);
        if (hitCode != reactsToType_) return;
    }
    if (currentState() == kSwitchOff) {
        activateGroup(switchGroup_);
        playSwitchSound(getSound("switch_on.caf"));
        // For an element switch the stored state is the transformed code; an any-switch keeps the
        // raw code, e.g. 4 for another shot.
        setCurrentState(hitCode);
        if (isPermanent_) {
            setSleeping(true);
            if (playWorld()) playWorld()->unregisterFromCollision(this);
        }
    } else {
        playSwitchSound("switch_off.caf");
        deactivateGroup(switchGroup_);
        setCurrentState(kSwitchOff);
    }
    updateImage();
}

void Switch::updateImage() { showFrame(currentState() == kSwitchOff ? offStateImage() : onStateImage_); }

void Switch::deactivateObject(int callType) {
    if (callType != kCallDirect) {
        SwitchBlock::deactivateObject(callType);
        return;
    }
    setSleeping(false);
    if (playWorld()) playWorld()->registerForCollision(this);
    if (currentState() != kSwitchOff) activateSwitch(reactsToType_);
}

void Switch::resetObject() {
    if (skipReset()) return;
    setSleeping(defaultSleeping());
    setONState(false);
    if (currentState() != kSwitchOff) deactivateGroup(switchGroup_);
    // The ON flag was already cleared above, so only the stored state is set here.
    setStateDirect(kSwitchOff);
    showFrame(offStateImage());
    deactivateObject(kCallDirect);
}

}  // namespace glimward
