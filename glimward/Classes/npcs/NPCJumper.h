#pragma once
// An enemy that leaps up from below its spawn line again and again on a random ballistic arc with
// its own gravity, turning its body along its flight, then hides and waits at a new spot. It never
// chases and never touches blocks or ground.
#include "NPC.h"
#include "State.h"

namespace glimward {

class NPCJumper : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);

    void setupNPC(const platform::PlistValue& definition) override;
    void setupSpecial(const platform::PlistValue& entry) override;
    void setupNPCInitialState() override;
    void activateObject(int callType) override;
    void update(float seconds) override;
    void startJumpDelay();
    void performJump();
    // One step of the flight at frame factor f.
    void flightStep(float frameFactor);
    void updateRotation();
    int collisionReact(float frameFactor, Block* block) override { return 0; }
    bool collideWithGround(float frameFactor, float y, bool flag, BaseGameEntity* ground) override { return false; }
    void activateChaseMode() override {}

    CGPoint jumpForce() const { return jumpForce_; }
    CGPoint jumpForceVar() const { return jumpForceVar_; }
    float jumpForceXMin() const { return jumpForceXMin_; }
    float jumpDelay() const { return jumpDelay_; }
    float jumpDelayVar() const { return jumpDelayVar_; }
    float gravityMod() const { return gravityMod_; }
    float gravityModVar() const { return gravityModVar_; }
    // The gravity factor of the running jump (the actor's own modifier stays out of the flight).
    float jumpGravityModifier() const { return jumpGravityModifier_; }
    CGPoint lastJumpPosition() const { return lastJumpPosition_; }
    bool doSquishy() const { return doSquishy_; }

private:
    CGPoint jumpForce_, jumpForceVar_;
    float jumpForceXMin_ = 0, jumpDelay_ = 0, jumpDelayVar_ = 0;
    float gravityMod_ = 0, gravityModVar_ = 0, jumpGravityModifier_ = 0;
    CGPoint lastJumpPosition_;
    bool doSquishy_ = false;
};

// A jump in flight (active state 0).
class NPCJumperJumpState : public State {
public:
    static NPCJumperJumpState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float frameFactor) override;
    void exit(Actor* owner) override {}
};

}  // namespace glimward
