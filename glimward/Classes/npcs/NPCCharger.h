#pragma once
// An enemy that charges: on noticing the player it turns to them and runs at its chase speed.
// Once past the player (and over 50 away) it may give up, every 5th charge step, with a chance
// that starts at 10 % and grows by 1 % per failed try; then it skids on and rests 2 s before
// patrolling again. A ledge or a wall ends the charge the same way.
#include "NPC.h"

namespace glimward {

class NPCCharger : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);

    void runCustomGlobalBehaviour(float delta) override {}
    void reactToPlayer() override;
    void activateChaseMode() override;
    // Only while charging: rest, then patrol.
    void roadIsBlocked() override;
    void restoreFromCharge();
    void beginChargeAttack();
    void charge();
    // Counts frames, not time: the give-up test runs on every 5th charge step.
    void runCustomChargeBehaviour(float delta) override;
    void animationFinished(const std::string& name) override;
    void specificReset() override;

    float checkVal() const { return checkVal_; }
    float chanceMod() const { return chanceMod_; }
    void setChanceMod(float mod) { chanceMod_ = mod; }

private:
    float checkVal_ = 0;
    float chanceMod_ = 0;
};

}  // namespace glimward
