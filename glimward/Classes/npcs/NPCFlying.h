#pragma once
// The flying enemy base: no gravity and no walking; a steering engine wanders it inside its box,
// flees from blocks it bumps into or senses ahead, and seeks the player while it chases him. A
// square sensor around it reports blocks ahead.
#include "NPC.h"
#include "State.h"

namespace glimward {

class DummyHitRect;
class MVSteering;

class NPCFlying : public NPC {
public:
    ~NPCFlying() override;

    void setupNPC(const platform::PlistValue& definition) override;
    void setupNPCInitialState() override;
    void update(float seconds) override;
    void updateSteering(float delta);
    void activateChaseMode() override;
    void stopChasingPlayer();
    void attackedPlayerCooldown() override;
    void reactToPlayer() override { activateChaseMode(); }
    void setupStartPos(CGPoint centre, float width, float height);
    void specificReset() override;
    // Placements move the steered position too.
    void setPosition(CGPoint position) override;
    // Where the steering hands its positions back.
    void setPos(CGPoint position) override;
    int collisionReact(float frameFactor, Block* block) override;
    int forwardedCollisionReact(float frameFactor, Block* block) override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    // Bumping does not turn a flying enemy.
    void hitLeft() override {}
    void hitRight() override {}

    MVSteering* steering() const { return steering_; }
    DummyHitRect* obstacleSensor() const { return obstacleSensor_; }
    bool isChasingPlayer() const { return isChasingPlayer_; }
    bool justAttackedPlayer() const { return justAttackedPlayer_; }
    void setJustAttackedPlayer(bool attacked) { justAttackedPlayer_ = attacked; }
    float maxChaseDistance() const { return maxChaseDistance_; }
    void setMaxChaseDistance(float distance) { maxChaseDistance_ = distance; }
    CGPoint avoidPoint() const { return avoidPoint_; }
    CGPoint avoidPoint2() const { return avoidPoint2_; }
    float distanceToPlayer() const;

private:
    void endAttackCooldown() { justAttackedPlayer_ = false; }
    void switchSensorOff();

    MVSteering* steering_ = nullptr;         // owned
    DummyHitRect* obstacleSensor_ = nullptr;  // owned
    bool sensorLive_ = false;
    bool isChasingPlayer_ = false;
    bool justAttackedPlayer_ = false;
    float maxChaseDistance_ = 0;
    CGPoint avoidPoint_, avoidPoint2_;
};

// Looks for the player by straight-line distance every 20 units of delta.
class NPCFlyingGlobalState : public State {
public:
    static NPCFlyingGlobalState* instance();
    void enter(Actor* owner) override {}
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// Wanders inside the box.
class NPCFlyingPatrolState : public State {
public:
    static NPCFlyingPatrolState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// Seeks the player until he is farther than maxChaseDistance.
class NPCFlyingChaseState : public State {
public:
    static NPCFlyingChaseState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

}  // namespace glimward
