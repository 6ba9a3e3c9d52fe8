#pragma once
// A block with an on/off state recomputed once per frame, after the collision pass, from a
// "pressed" flag raised during the frame: it stays on exactly as long as something presses it in
// every pass, or while a direct activation holds it on. Subclasses react to each flip.
#include "Block.h"

namespace glimward {

class BlockStateReactive : public Block {
public:
    // Joins the periodic updates; a direct activation (call type 0) holds it on.
    void activateObject(int callType) override;
    // A direct deactivation releases the hold and switches it off at once; others leave the updates.
    void deactivateObject(int callType) override;
    void periodicUpdate() override;

    void switchState(bool on);
    virtual void switchOn() { isON_ = true; }
    virtual void switchOff() { isON_ = false; }
    virtual void reactToSwitchState() {}

    bool isPressedDown() const { return isPressedDown_; }
    void setIsPressedDown(bool pressed) { isPressedDown_ = pressed; }
    bool isON() const { return isON_; }

protected:
    void setIsON(bool on) { isON_ = on; }
    bool overrideON() const { return overrideON_; }

private:
    bool isPressedDown_ = false;
    bool isON_ = false;
    bool overrideON_ = false;
};

}  // namespace glimward
