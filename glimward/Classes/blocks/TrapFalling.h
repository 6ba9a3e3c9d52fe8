#pragma once
// A block that shakes and drops when the player walks under it: while armed (block type 23) its
// collision box is a sensor twice its width, boxHeight high, directly below it; while it falls
// (type 6) it hurts what it meets. It stays down until the level resets it.
#include "InteractiveBlock.h"

namespace glimward {

class CCAction;

class TrapFalling : public InteractiveBlock {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static TrapFalling* createFallingTrap(const std::string& frameName, float boxHeight);
    bool initFallingTrap(const std::string& frameName, float boxHeight);
    ~TrapFalling() override;

    void createShakyAction(int shakes);
    // Called by the collision pass when the player enters the sensor box.
    void activateShaky();
    void sleepAndDeactivate();
    // true: the damaging block's own box; false: the sensor below.
    void changeBoundingBox(bool falling);
    CGRect rect() override;
    // The armed trap's box reaches down below it.
    bool hasPlainRect() const override { return false; }

    void deactivateObject(int callType) override;
    void resetObject() override;

    bool runningShaky() const { return runningShaky_; }
    bool boxModified() const { return boxModified_; }
    float boxHeight() const { return boxHeight_; }

private:
    CCAction* myAction_ = nullptr;  // retained and held by the play layer; calls back without retaining
    bool runningShaky_ = false;
    bool boxModified_ = false;
    float boxHeight_ = 0;
};

}  // namespace glimward
