/*
 * Builds the three-state switch and routes its hits. activateSwitch maps a hit through
 * transformType, then either turns the switch off when the hit matches the current state, or moves
 * from the current element's group to the new one. updateImage then shows the frame for the
 * resulting state. The fire and frost frames come from frameVariant on getSwitchType's base name
 * and are retained here. resetObject deactivates any group still on before returning to off.
 */
#include "ElementalSwitch.h"

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "FrameVariants.h"
#include "base/ccCreate.h"

namespace glimward {

ElementalSwitch* ElementalSwitch::initSwitch(const std::string& frameName, const std::string& frostGroup,
                                             const std::string& fireGroup) {
    auto* made = new ElementalSwitch();
    return ccAutoreleased(made, made->initSwitchWithFrame(frameName, frostGroup, fireGroup));
}

ElementalSwitch::~ElementalSwitch() {
    if (frostStateImage_) frostStateImage_->release();
    if (fireStateImage_) fireStateImage_->release();
}

bool ElementalSwitch::initSwitchWithFrame(const std::string& frameName, const std::string& frostGroup,
                                          const std::string& fireGroup) {
    if (!initWithSpriteFrameName(frameName)) return false;
    const std::string base = getSwitchType();
    frostStateImage_ = frameVariant(base, "_frost.png");
    fireStateImage_ = frameVariant(base, "_fire.png");
    // A frame is retained only when frameVariant found it, matching the null checks in the
    // destructor.
    if (frostStateImage_) frostStateImage_->retain();
    if (fireStateImage_) fireStateImage_->retain();
    CCSpriteFrame* off = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(base + "_off.png");
    // Without a "_off" frame, the switch's own frame stands for off.
    setOffStateImage(off ? off : CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName));
    frostGroup_ = frostGroup;
    fireGroup_ = fireGroup;
    return true;
}

std::string ElementalSwitch::typeToString(int state) const {
    if (state == kSwitchFire) return fireGroup_;
    if (state == kSwitchFrost) return frostGroup_;
    // Any state other than fire or frost maps to an empty group name.
    return std::string();
}

void ElementalSwitch::activateSwitch(int hitCode) {
    const int code = transformType(hitCode);
    // A second hit of the same element turns the switch off: fire on plus a fire hit deactivates
    // the fire group.
    if (code == currentState()) {
        playSwitchSound("switch_off.caf");
        deactivateGroup(typeToString(currentState()));
        setStateDirect(kSwitchOff);
    } else {
        // Moving fire to frost deactivates the fire group before the frost group is activated.
        if (currentState() != kSwitchOff) deactivateGroup(typeToString(currentState()));
        // Every code other than fire plays the frost sound.
        playSwitchSound(code != kSwitchFire ? "switch_frost_on.caf" : "switch_fire_on.caf");
        activateGroup(typeToString(code));
        setStateDirect(code);
    }
    updateImage();
}

void ElementalSwitch::updateImage() {
    if (currentState() == kSwitchFire) {
        showFrame(fireStateImage_);
    } else if (currentState() == kSwitchFrost) {
        showFrame(frostStateImage_);
    } else {
        showFrame(offStateImage());
    }
}

void ElementalSwitch::resetObject() {
    if (skipReset()) return;
    setSleeping(defaultSleeping());
    setONState(false);
    // This must come before setStateDirect, because typeToString reads the current state.
    if (currentState() != kSwitchOff) deactivateGroup(typeToString(currentState()));
    setStateDirect(kSwitchOff);
    showFrame(offStateImage());
    // Calls SwitchBlock's deactivateObject directly with a direct call, bypassing any override.
    SwitchBlock::deactivateObject(kCallDirect);
}

}  // namespace glimward
