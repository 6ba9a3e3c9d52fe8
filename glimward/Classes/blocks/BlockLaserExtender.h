#pragma once
// A 90-degree beam redirector (block type 25, solid for bodies): while a beam enters it from its
// input side (or back through its output side) within 10 units of its centre line, it emits a beam
// of the same element out of the other side. Only its circle turns with the rotation.
#include <string>

#include "BlockButton.h"

namespace glimward {

class CCSprite;
class LaserBeam;

class BlockLaserExtender : public BlockButton {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static BlockLaserExtender* laserExtenderWithFrame(const std::string& frameName, bool locked, bool hideBase);
    bool initLaserExtenderWithFrame(const std::string& frameName, bool locked, bool hideBase);

    // A fire beam of length up to 500 at the extender, aimed along the output side.
    void createLaser(const std::string& texture);
    // In and out sides from the circle's rotation and the flips.
    void updateDirection();
    static int getInverse(int direction);
    void hitByLaser(LaserBeam* beam);
    void showLight(CCSprite* light);
    void hideLight(CCSprite* light);

    void setRotation(float rotation) override;
    void setM_pID(int32_t id) override;
    void switchOn() override;
    void switchOff() override;
    // Redirecting is silent.
    void reactToSwitchState() override {}

    LaserBeam* myLaser() const { return myLaser_; }
    int inDirection() const { return inDirection_; }
    int outDirection() const { return outDirection_; }
    bool inverse() const { return inverse_; }
    bool isLocked() const { return isLocked_; }
    CCSprite* circleSprite() const { return circleSprite_; }
    CCSprite* fireLight() const { return fireLight_; }
    CCSprite* frostLight() const { return frostLight_; }

private:
    LaserBeam* myLaser_ = nullptr;      // a connected child
    CCSprite* circleSprite_ = nullptr;  // a child
    CCSprite* frostLight_ = nullptr;    // children of the circle
    CCSprite* fireLight_ = nullptr;
    int inDirection_ = 1;
    int outDirection_ = 2;
    bool inverse_ = false;
    bool isLocked_ = false;
};

}  // namespace glimward
