#pragma once
// The hero (myType 6). A stand-in until the hero is built: it keeps the commands queued on it and
// a list of the other calls the play world made, in order, so that the level flow can be followed.
#include <string>
#include <vector>

#include "AICommand.h"
#include "Actor.h"

namespace glimward {

class Player : public Actor {
public:
    // Autoreleased.
    static Player* node();
    bool init() override;
    ~Player() override;

    void createProjectiles() { record("createProjectiles"); }

    void updatePlayerHealth(int health) { setHealth(health); }
    int totalLives() const { return totalLives_; }
    void setPlayerLives(int lives) { totalLives_ = lives; }

    // Abilities, look and time warp, as items change them.
    void setFirestance_unlocked(bool unlocked) { firestanceUnlocked_ = unlocked; }
    void setMelee_unlocked(bool unlocked) { meleeUnlocked_ = unlocked; }
    void setMelee3_unlocked(bool unlocked) { melee3Unlocked_ = unlocked; }
    bool firestance_unlocked() const { return firestanceUnlocked_; }
    void activateGhostTrail() { record("activateGhostTrail"); }
    void updateTimeWarp(float factor) override { setTimeWarpValue(factor); }
    // "Fire" or "Frost".
    const std::string& stance() const { return stance_; }

    // Bounces off an enemy's head; propelled tells whether it already bounced in this pass.
    void bounceOnEnemy(bool propelled) { record(propelled ? "bounceOnEnemy:propelled" : "bounceOnEnemy"); }
    bool isJumping() const { return jumping_; }
    void setJumping(bool jumping) { jumping_ = jumping; }
    void setImmuneToDamage(bool immune) { record(immune ? "immune" : "notImmune"); }
    void setWaitingForCallback(bool waiting) { record(waiting ? "waitingForCallback" : "notWaiting"); }
    // The animation manager's two calls the play world makes.
    void resetAnimState() { record("resetAnimState"); }
    void runAnimation(const std::string& name) { record("runAnimation:" + name); }

    void lockActorForDuration(float seconds) override;
    void unlockActor() override;

    // The brain: commands run in order once it is activated.
    void purgeBrain();
    void queueCommand(AICommand* command);
    void activateBrain() { record("activateBrain"); }
    CCArray* commands() const { return commands_; }

    void activateObject(int callType) override;
    void resetObject() override;

    // What the play world asked of this stand-in, in order.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void record(const std::string& call) { calls_.push_back(call); }

    int totalLives_ = 0;
    bool jumping_ = false;
    bool firestanceUnlocked_ = false, meleeUnlocked_ = false, melee3Unlocked_ = false;
    std::string stance_ = "Fire";
    CCArray* commands_ = nullptr;
    std::vector<std::string> calls_;
};

}  // namespace glimward
