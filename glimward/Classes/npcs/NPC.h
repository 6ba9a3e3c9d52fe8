#pragma once
// An enemy (myType 1). A stand-in with what the play world reads of it until enemies are built.
#include "Actor.h"

namespace glimward {

class NPC : public Actor {
public:
    // Autoreleased.
    static NPC* node();
    bool init() override;

    int npcType() const { return npcType_; }
    void setNpcType(int type) { npcType_ = type; }
    bool immuneToRanged() const { return immuneToRanged_; }
    void setImmuneToRanged(bool immune) { immuneToRanged_ = immune; }
    // A flying enemy's pause after it hurt the player.
    virtual void attackedPlayerCooldown() {}
    int spawnSection() const { return spawnSection_; }
    void setSpawnSection(int section) { spawnSection_ = section; }

private:
    int npcType_ = 0;
    bool immuneToRanged_ = false;
    int spawnSection_ = 0;
};

}  // namespace glimward
