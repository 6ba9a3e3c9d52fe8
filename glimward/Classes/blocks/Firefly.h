#pragma once
// A collectible light (myType 7, block type 11): it floats in a small loop and pulses, chases the
// player ever faster once the player comes within 35 x its scale, and is collected within 10 x its
// scale. A collected firefly survives deaths; a full reset of the level brings it back.
#include "Block.h"

namespace glimward {

class CCAction;
class CCSprite;
class Player;

class Firefly : public Block {
public:
    // Autoreleased; scale is the level scale (the firefly is drawn at twice it).
    static Firefly* initFirefly(float scale);
    bool initFireflyWithScale(float scale);
    ~Firefly() override;

    void update(float dt) override;
    void pickup();
    void chaseFinished();

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;

    bool chasingPlayer() const { return chasingPlayer_; }
    bool runOnce() const { return runOnce_; }
    float speedBoost() const { return speedBoost_; }
    float startScale() const { return startScale_; }
    CCSprite* flashSprite() const { return flashSprite_; }

private:
    CCAction* idleAction_ = nullptr;  // retained
    CCAction* fadeAction_ = nullptr;  // retained and held by the play layer; calls back without retaining
    Player* player_ = nullptr;        // not owned
    CCSprite* flashSprite_ = nullptr;  // a child
    float speedBoost_ = 1.0f;
    bool chasingPlayer_ = false;
    bool runOnce_ = false;
    bool lockToPlayer_ = false;
    float startScale_ = 2.0f;
};

}  // namespace glimward
