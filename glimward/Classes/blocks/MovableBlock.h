#pragma once
// The crate the player pushes: it falls under its own gravity (no time warp), lands on blocks,
// rides carriers unless that would push it into another moving block, and shows dust while pushed
// and when it lands hard. The pusher moves it sideways; everything vertical is its own.
#include "InteractiveBlock.h"

namespace glimward {

class CCParticleSystem;

// Contact codes of MovableBlock::collisionReact.
enum MovableContact {
    kMovableNone = 0,
    kMovableLeftOfBlock = 1,
    kMovableRightOfBlock = 2,
    kMovableUnderBlock = 3,
    kMovableLanded = 4,
};

class MovableBlock : public InteractiveBlock {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static MovableBlock* blockWithTexture(const std::string& frameName);
    ~MovableBlock() override;
    bool initWithSpriteFrameName(const std::string& frameName) override;
    // Gravity from the game manager, still, a carrier (m_pID -1).
    void setCustomVariables() override;
    // The two dust systems, filed with the play layer's "P1" particles.
    virtual void setupCustomAttributes();

    // A movable block shorter than four of its fastest falls per frame can be carried into another
    // in its column as the pass resolves them one by one, and the two then stay together.
    static constexpr float kShortestKeptApart = 28;

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;
    void update(float dt) override;
    void hitGround() override;
    // Resolves an overlap with a solid block; MovableContact.
    virtual int collisionReact(float frameDelta, Block* block);
    void stickyBlock(BaseGameEntity* rider) override;
    // Rides the carrier unless that would push it into another moving block.
    void applySticky();
    bool checkForCollisionWithMovable(float dx);
    // Called every frame of a push; the dust stops six updates after the last.
    void activatePushEffect();
    void deactivatePushEffect();
    void setPosition(CGPoint position) override;

    // Sound hooks: they play nothing.
    virtual void playHitGroundEffect() {}
    virtual void playLoopedMoveEffect() {}
    virtual void stopLoopedMoveEffect() {}

    float xVelocity() const { return xVelocity_; }
    void setXVelocity(float velocity) { xVelocity_ = velocity; }
    float yVelocity() const { return yVelocity_; }
    void setYVelocity(float velocity) { yVelocity_ = velocity; }
    float gravity() const { return gravity_; }
    void setGravity(float gravity) { gravity_ = gravity; }
    bool hitTop() const { return hitTop_; }
    void setHitTop(bool hit) { hitTop_ = hit; }
    bool hitBottom() const { return hitBottom_; }
    void setHitBottom(bool hit) { hitBottom_ = hit; }
    bool etheralMode() const { return etheralMode_; }
    void setEtheralMode(bool ethereal) { etheralMode_ = ethereal; }
    bool dead() const { return dead_; }
    void setDead(bool dead) { dead_ = dead; }
    float lastX() const { return lastX_; }
    bool pushActive() const { return pushActive_; }
    CCParticleSystem* pushEffect() const { return pushEffect_; }
    CCParticleSystem* landingEffect() const { return landingEffect_; }

protected:
    float xVelocity_ = 0;
    float yVelocity_ = 0;

private:
    float gravity_ = 0;
    bool hitTop_ = false;
    bool hitBottom_ = false;
    bool etheralMode_ = false;
    bool dead_ = false;
    float lastX_ = 0;
    CCParticleSystem* pushEffect_ = nullptr;     // retained; drawn by the play layer's particles
    CCParticleSystem* landingEffect_ = nullptr;  // retained; drawn by the play layer's particles
    int32_t pushCounter_ = 0;
    bool pushActive_ = false;
};

}  // namespace glimward
