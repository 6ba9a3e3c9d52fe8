#pragma once
// A non-fighting character for story scenes: it idles for ever (now and then its second idle),
// ignores the player and damage, may float free of gravity, and moves only by brain commands.
#include "NPC.h"

namespace glimward {

class NPCCinematic : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);

    void setupNPC(const platform::PlistValue& definition) override;
    void setupNPCInitialState() override;
    void reactToPlayer() override {}
    int collisionReact(float frameFactor, Block* block) override;
    bool collideWithGround(float frameFactor, float y, bool flag, BaseGameEntity* ground) override;
    void animationFinished(const std::string& name) override;
};

// A cinematic character hammering in a loop, throwing sparks on every blow.
class NPCCBlacksmith : public NPCCinematic {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCCBlacksmith() override;

    void setupNPC(const platform::PlistValue& definition) override;
    void playSparks();
    void animationBegan(const std::string& name) override;
    void animationFinished(const std::string& name) override;

    CCParticleSystemQuadExtra* sparksEffect() const { return sparksEffect_; }

private:
    CCParticleSystemQuadExtra* sparksEffect_ = nullptr;  // retained; the "P2" layer draws it
};

}  // namespace glimward
