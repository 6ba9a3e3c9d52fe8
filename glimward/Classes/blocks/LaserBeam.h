#pragma once
// A straight beam (myType 3) grown from its origin in one of four directions, 10 x speedMod per
// update whatever the frame time, cut back every frame by the collision pass at the first block in
// its way, with sparks where it ends and a glow along it. Its length is its x scale over one
// stretched frame, so a beam of any length is one sprite. Made once, then switched on and off.
#include <string>

#include "Projectile.h"

namespace glimward {

class Block;
class CCParticleSystemQuadExtra;

// Travel directions: 1 right, 2 up, 3 left, 4 down.
enum LaserDirection { kLaserRight = 1, kLaserUp = 2, kLaserLeft = 3, kLaserDown = 4 };

class LaserBeam : public Projectile {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static LaserBeam* createLaserBeamWithSpriteFrameName(const std::string& frameName, float maxLength);
    bool initLaserBeamWithSpriteFrameName(const std::string& frameName, float maxLength);
    ~LaserBeam() override;

    // 1 and 3 swap, 2 and 4 swap; anything else is kept.
    static int inverseDirection(int direction);

    // Length 0 and the direction's rotation and spark spread; nothing for the current direction.
    void setDirection(int direction);
    // Grows and moves the sparks and the glow; the frame time is ignored.
    void update(float seconds) override;
    void updateShineEffect();
    CGRect rect() override;
    // Its length, not its size, makes the box.
    bool hasPlainRect() const override { return false; }

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void fadeOutLaser();
    void fadeLaserFinished();

    // Sets the length (at least 0), restarts the glow after a cut of more than 30, starts or
    // stops the sparks and hands the shortened box to the play layer.
    void updateLaserLength(float length, bool hitPressedExtender);
    // Cuts the beam at the block's near edge; its own trap or extender and what that is locked to
    // do not count. Answers 0.
    int collisionReact(float frameFactor, Block* block) override;
    // Only a downward beam is cut by a passable block.
    bool collideWithGround(float frameFactor, float y, bool flag, BaseGameEntity* ground) override;
    // A curved block: sideways beams stop where they meet the curve.
    void doGroundCheck(Block* block);

    // Keep the length in step with the scale.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    float lengthToScale(float length) const;
    float length() const { return spriteWidth(); }
    void setLength(float length) { setScaleX(lengthToScale(length)); }

    int laserDirection() const { return laserDirection_; }
    bool rotated() const { return rotated_; }
    bool flipValues() const { return flipValues_; }
    float maxLength() const { return maxLength_; }
    bool hitShowing() const { return hitShowing_; }
    int hitCounter() const { return hitCounter_; }
    float speedMod() const { return speedMod_; }
    void setSpeedMod(float speedMod) { speedMod_ = speedMod; }
    CCParticleSystemQuadExtra* shineEffect() const { return shineEffect_; }
    CCParticleSystemQuadExtra* hitEmitter() const { return hitEmitter_; }
    // The unit step along the direction.
    CGPoint directionVector() const;

private:
    CCParticleSystemQuadExtra* makeSystem(const std::string& file, int positionType);
    void stopSparks();

    bool rotated_ = false;
    bool flipValues_ = false;
    int laserDirection_ = 0;
    CCParticleSystemQuadExtra* shineEffect_ = nullptr;  // retained
    CCParticleSystemQuadExtra* hitEmitter_ = nullptr;   // retained
    float maxLength_ = 0;
    bool hitShowing_ = false;
    int hitCounter_ = 0;
    float speedMod_ = 1.0f;
};

}  // namespace glimward
