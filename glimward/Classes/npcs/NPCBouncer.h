#pragma once
// An enemy that hops about on springy bounces. Its body (myType 4) is no target; only a hit box
// the size of its body takes damage, with the bouncer's immunity. It turns to the player only at
// lift-off while chasing, and never turns back at a ledge.
#include "NPC.h"

namespace glimward {

class DummyHitRect;

class NPCBouncer : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCBouncer() override;

    void setupNPC(const platform::PlistValue& definition) override;
    void NPCDeath() override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void reactToPlayer() override;
    // Back to patrol from the chase, holding off the next look for the player.
    void abortChase() override;
    void hitGround() override;
    void liftOff();
    void animationFinished(const std::string& name) override;
    void beganFalling() override;
    void facePlayer() override {}
    bool groundExists(float delta) override { return true; }
    void hitLeft() override;
    void hitRight() override;

    DummyHitRect* hitArea() const { return hitArea_; }

private:
    DummyHitRect* hitArea_ = nullptr;  // retained
};

}  // namespace glimward
