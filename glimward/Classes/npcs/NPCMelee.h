#pragma once
// An enemy that swings a weapon at the player once he is within reach while it chases him; the
// hit box in front of it decides whether the swing lands.
#include "NPC.h"

namespace glimward {

class NPCMelee : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);

    void setupNPC(const platform::PlistValue& definition) override;
    void specificReset() override { setReadyToAttack(true); }
    void reactToPlayer() override;
    void runCustomChaseBehaviour(float delta) override;
    virtual void swingAttack();
    virtual void checkForHit();
    void attackFinished() override;
    // The box the swing strikes, in front of the enemy's collision rectangle.
    CGRect swingRect();

    float swingDelay() const { return swingDelay_; }
    void setSwingDelay(float seconds) { swingDelay_ = seconds; }
    float swingWidth() const { return swingWidth_; }
    void setSwingWidth(float width) { swingWidth_ = width; }
    float swingHeight() const { return swingHeight_; }
    void setSwingHeight(float height) { swingHeight_ = height; }
    float swingCheckInterval() const { return swingCheckInterval_; }
    void setSwingCheckInterval(float delta) { swingCheckInterval_ = delta; }

protected:
    // The chase's reach test is due (see attackCheckDue), on the swing counter.
    bool swingCheckDue(float delta);

private:
    float swingDelay_ = 0, swingWidth_ = 0, swingHeight_ = 0;
    float swingCheckInterval_ = 0;
};

}  // namespace glimward
