#pragma once
// The first boss. It stands still with the player expected on its left and fights with a ground
// pound aimed where the player stood and a spit that switches on a level group. Only its two hit
// boxes can hurt it: the belly takes melee hits; once the belly gives way the boss is dazed and its
// head takes, for 10 s, element hits of the colour it is not glowing in. Three head hits start a
// 6 s frenzy of spits and summons. The arena is built from named level groups it switches.
#include <string>

#include "NPC.h"
#include "State.h"

namespace glimward {

class CCParticleSystemQuadExtra;
class DummyHitRect;

// Which attack runs: the spit, the three ground pounds, or the opening pause.
enum BunnyAttack { kBunnySpit = 0, kBunnyFar = 1, kBunnyMiddle = 2, kBunnyClose = 3, kBunnyOpening = 99 };
// The boss's active-state code while an attack runs.
constexpr int kStateBossAttack = 6;

// The ground pound for the player at dx = player x - boss x: far left 1, middle 2, close 3.
int bunnyMeleeAttackFor(float dx);
// The summon group for a draw r in [0, 1).
const char* bunnySpawnGroupFor(double r);

class NPCBunnyBoss : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCBunnyBoss() override;

    void setupNPC(const platform::PlistValue& definition) override;
    void specificReset() override;
    void setupNPCInitialState() override;
    void setPosition(CGPoint position) override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void update(float seconds) override;
    void NPCDeath() override;
    void animationFinished(const std::string& name) override;
    // The body itself is never hurt.
    bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) override {
        return false;
    }
    bool takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int damageType,
                            float extra) override;
    // The area a ground pound strikes: 0 and 1 under the indicator, 2 beside the boss.
    CGRect getControlRect(int area) const;

    void activateTummy();
    void deactivateTummy();
    void activateHead();
    void deactivateHead();
    void resetIcePlat();
    void sleepBB();
    void wakeBB();
    void startPhaseTwo();
    void endPhaseTwo();
    void spawnAdds();
    void initiateMeleeAttack();
    void checkForHit();
    void showIndicatorAtPos(CGPoint at);
    void hideIndicator();
    void initiateSpitAttack();
    void activateSpitball();
    void deactivateSpitball(const std::string& group);
    void attackFinished() override;
    void runAttackCooldown();
    void updatePlayerPos();

    DummyHitRect* tummy() const { return tummy_; }
    DummyHitRect* head() const { return head_; }
    int tummyHealth() const { return tummyHealth_; }
    bool tummyActive() const { return tummyActive_; }
    bool headActive() const { return headActive_; }
    int headHitsTaken() const { return headHitsTaken_; }
    int activeAttack() const { return activeAttack_; }
    bool isAttackFinished() const { return isAttackFinished_; }
    bool phaseTwo() const { return phaseTwo_; }
    bool waitForSpit() const { return waitForSpit_; }
    int projectileSwitcher() const { return projectileSwitcher_; }
    int bbLight() const { return bbLight_; }
    CGPoint lastLoggedPlayerPosition() const { return lastLoggedPlayerPosition_; }
    void setLastLoggedPlayerPosition(CGPoint at) { lastLoggedPlayerPosition_ = at; }
    CGPoint indicatorPosition() const { return indicatorPos_; }
    CCSprite* attackIndicator() const { return attackIndicator_; }

private:
    void groupCall(const std::string& group, int mode, bool wake, bool sleep);
    void runTagged(int tag, float seconds, void (NPCBunnyBoss::*step)());
    void overrideAndRun(const std::string& animation);

    DummyHitRect* tummy_ = nullptr;  // retained
    DummyHitRect* head_ = nullptr;   // retained
    int tummyHealth_ = 0;
    bool tummyActive_ = false, headActive_ = false;
    int headHitsTaken_ = 0;
    int activeAttack_ = kBunnySpit;
    bool isAttackFinished_ = true;
    bool phaseTwo_ = false, waitForSpit_ = false, firstActivate_ = false;
    // The death call is made once per life, whichever way the boss goes.
    bool deathCalled_ = false;
    int projectileSwitcher_ = 0;
    int bbLight_ = 0;
    CGPoint lastLoggedPlayerPosition_;
    float playerCheckCounter_ = 0;
    CGPoint indicatorPos_;
    CCParticleSystemQuadExtra* hitEffect_ = nullptr;  // retained
    CCSprite* attackIndicator_ = nullptr;             // retained; on the action layer
};

// The boss's global state: starts an attack whenever the boss is ready.
class NPCBBGlobalState : public State {
public:
    static NPCBBGlobalState* instance();
    void enter(Actor* owner) override {}
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

// One attack: a spit one time in four (always in the frenzy), else a ground pound.
class NPCBBAttackState : public State {
public:
    static NPCBBAttackState* instance();
    void enter(Actor* owner) override;
    void execute(Actor* owner, float delta) override;
    void exit(Actor* owner) override {}
};

}  // namespace glimward
