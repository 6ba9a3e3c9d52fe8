#pragma once
// A trap (block type 9) whose shot is a laser beam: the beam comes on at each beat and goes off
// after the on time, or stays on (on time -1) until a group call pauses it.
#include <string>

#include "Trap.h"

namespace glimward {

class LaserBeam;

class TrapLaser : public Trap {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static TrapLaser* createTrap(const std::string& frameName, float fireInterval, float onTime);
    bool initTrap(const std::string& frameName, float fireInterval, float onTime) override;

    // The beam from the play layer at the trap, then aimed; after flip and rotation are set.
    void createLaser(const std::string& texture, int maxLength);
    // Unrotated and unflipped it fires to the left.
    void updateLaserDirection();
    void activateLaser();
    void deactivateLaser();
    // What the trap is locked to, handed on so that its beam passes through it.
    void setM_pID(int32_t id) override;

    void fireProjectile() override;
    void resumeObject(int callType) override;
    void pauseObject(int callType) override;
    void deactivateObject(int callType) override;

    LaserBeam* myLaser() const { return myLaser_; }

private:
    LaserBeam* myLaser_ = nullptr;  // a connected child
};

}  // namespace glimward
