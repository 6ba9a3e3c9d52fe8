#pragma once
// A wheel or boulder (block type 4, a damaging block): it rolls along the ground at its level
// speed, falls under gravity, spins one turn per circumference of travel and hurts the player it
// touches. Rolling off the bottom of the level puts it back at its spawn. It is silent.
#include "MovableBlock.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCAction;

class RollingBlock : public MovableBlock {
public:
    static constexpr int kTagSpin = 112;

    // Autoreleased; null (one log line) when the "texture" frame is unknown.
    static RollingBlock* createRollingBlock(const platform::PlistValue& dict);
    bool initRollingBlock(const platform::PlistValue& dict);
    ~RollingBlock() override;

    // Seconds of one full turn: the circumference over the speed; 0 when the block does not roll.
    static float spinSeconds(float width, float scaleX, float inset, float speed, float timeValue);

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    // Back at its spawn; when that spot is on screen it rolls again at once.
    void resetObject() override;
    void update(float dt) override;
    void playHitGroundEffect() override {}
    void playLoopedMoveEffect() override {}
    void stopLoopedMoveEffect() override {}

    float speed() const { return speed_; }
    CCAction* spinAction() const { return spinAction_; }

private:
    float speed_ = 0;
    CCAction* spinAction_ = nullptr;  // retained; null when the block does not roll
};

}  // namespace glimward
