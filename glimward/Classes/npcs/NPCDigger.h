#pragma once
// A burrowing enemy: it dives when the player stands on the ground within range, strikes from below
// where he stood with a short-lived attack zone, sinks, surfaces where it dived and rests. Only the
// attack zone takes damage.
#include "NPCCaster.h"
#include "State.h"

namespace glimward {

class DummyHitRect;

class NPCDigger : public NPCCaster {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCDigger() override;

    void setupNPC(const platform::PlistValue& definition) override;
    void specificReset() override;
    void NPCDeath() override;
    void activateDamage();
    void deactivateDamage();
    void setupNPCInitialState() override;
    void reactToPlayer() override;
    // Back to patrol from the chase; unlike the base it leaves the actor's lock alone.
    void abortChase() override;
    void initiateAttack();
    void deactivateObject(int callType) override;
    void startAttackDelay();
    void startSurfaceDelay();
    void returnToSurface();
    void startAttackCooldown();
    void attackFinished() override;
    void animationFinished(const std::string& name) override;

    CGPoint lastPlayerPosition() const { return lastPlayerPosition_; }
    CGPoint divePosition() const { return divePosition_; }
    DummyHitRect* hitArea() const { return hitArea_; }
    bool damageActive() const { return damageActive_; }

private:
    void endCooldown();

    CGPoint lastPlayerPosition_, divePosition_;
    DummyHitRect* hitArea_ = nullptr;  // owned
    bool damageActive_ = false;
};

// Looks for the player by straight-line distance every 20 units of delta.
class NPCDiggerGlobalState : public State {
public:
    static NPCDiggerGlobalState* instance();
    void enter(Actor* owner) override {}
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// The strike cycle runs on animation ends and timers.
class NPCDiggerChaseState : public State {
public:
    static NPCDiggerChaseState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override {}
    void exit(Actor* owner) override {}
};

}  // namespace glimward
