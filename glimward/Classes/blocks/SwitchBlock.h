#pragma once
// Base of the switches (block type 12, myType 9): the state (7 off, else the hit code that switched
// it on), the frames of the states, collision registration and the two group calls. Hit codes are
// a projectile's type (0 fire, 1 frost, 4 any other) or a melee swing's stance (2 fire, 3 frost).
#include <string>

#include "Block.h"

namespace glimward {

class CCSpriteFrame;

enum SwitchState { kSwitchFire = 0, kSwitchFrost = 1, kSwitchAny = 7, kSwitchOff = 7 };
enum SwitchHit { kHitFireball = 0, kHitFrostbolt = 1, kHitFireSwing = 2, kHitFrostSwing = 3, kHitOtherShot = 4 };

class SwitchBlock : public Block {
public:
    bool initWithSpriteFrameName(const std::string& frameName) override;
    ~SwitchBlock() override;

    // A swing counts as the element of its stance.
    static int transformType(int hitCode);
    virtual void activateSwitch(int hitCode) {}
    // Resume (or activate) the group, waking it; pause it.
    void activateGroup(const std::string& groupID);
    void deactivateGroup(const std::string& groupID);
    int currentState() const { return currentState_; }
    // Also the ON state: on for any state but 7.
    void setCurrentState(int state);
    virtual void updateImage() {}
    // The frames' base name: the level frame without "_off.png".
    std::string getSwitchType() const;

    // The flag means "only the player's shots switch it"; no switch is exclusive to the player's body.
    void setPlayerExclusive(bool exclusive) override { setOnlyReactToPlayer(exclusive); }
    bool playerExclusive() const override { return false; }

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;

protected:
    // Through the play layer, with the switch as the source.
    virtual void playSwitchSound(const std::string& fileName);
    void showFrame(CCSpriteFrame* frame);
    CCSpriteFrame* offStateImage() const { return offStateImage_; }
    void setOffStateImage(CCSpriteFrame* frame);
    void setStateDirect(int state) { currentState_ = state; }

private:
    std::string frameName_;
    CCSpriteFrame* offStateImage_ = nullptr;  // retained
    int currentState_ = kSwitchOff;
};

}  // namespace glimward
