#pragma once
// The walking enemy's states: a global state that looks for the player, and patrol, idle, chase,
// charge, go-to and commander. Each is a process-lifetime singleton acting on the owner handed to
// it; idle, go-to and commander also drive any smart actor (the player's scripted scenes).
#include "State.h"

namespace glimward {

// A check for the player every 20 units of delta; the kind's global hook every step.
class NPCGlobalState : public State {
public:
    static NPCGlobalState* instance();
    void enter(Actor* owner) override {}
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// Walks, turning at gaps and at the patrol limit.
class NPCPatrolState : public State {
public:
    static NPCPatrolState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// Stands for idleTimer seconds (-1: until idleFinished is set), then reverts.
class NPCIdleState : public State {
public:
    static NPCIdleState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override;
};

// Follows the player; kinds attack from their chase hook.
class NPCChaseState : public State {
public:
    static NPCChaseState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// The charge of charging kinds; a wall ahead blocks it.
class NPCChargeState : public State {
public:
    static NPCChargeState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// Walks to targetPosition's x, never past it, and reverts within 1 unit; a locked owner only turns.
class NPCGotoState : public State {
public:
    static NPCGotoState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override;
};

// Runs the brain's next command every step; with none left hands the owner back to lastState.
class NPCCommanderState : public State {
public:
    static NPCCommanderState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

}  // namespace glimward
