#pragma once
// Timed hazards. Trap fires projectiles from a pool made at load, in turn, every fireInterval, and
// can flash a warning group on the same beat. TrapArea's shot wakes its connected children and,
// unless it is permanent (awake time -1), puts them back to sleep after the awake time.
#include <string>

#include "BlockWithAction.h"

namespace glimward {

class CCAction;
class CCArray;
class CCFiniteTimeAction;
class CCSprite;

class Trap : public BlockWithAction {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static Trap* createTrap(const std::string& frameName, float fireInterval, float bulletMaxDuration);
    virtual bool initTrap(const std::string& frameName, float fireInterval, float bulletMaxDuration);
    ~Trap() override;
    // ceil(duration / interval) + 1; a single shot (interval 0) needs a pool of one.
    static int poolSize(float bulletMaxDuration, float fireInterval);

    // Hidden; both times; the light overlay "<base>_on.png" of a "_off.png" frame; the frame's size.
    void commonSetup(float fireInterval, float bulletMaxDuration, const std::string& frameName);
    // Fills the pool; after flip and rotation are set.
    void createProjectiles(const std::string& kind, float bulletSpeed);
    void setupWarningGroup(const std::string& groupID, float delay, float duration);
    // The action run after each awake period (trap areas); none for a permanent area.
    void setupCooldownWithAction(CCFiniteTimeAction* action);

    virtual void fireProjectile();
    void startAction() override;
    void runActionStartup() override;
    void runWarningStartup();
    void startWarningAction();
    void executeWarningAction();
    void stopWarningAction();
    void showLight();
    void hideLight();

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void pauseObject(int callType) override;
    void resumeObject(int callType) override;
    void resetObject() override;
    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;

    float fireInterval() const { return fireInterval_; }
    void setFireInterval(float seconds) { fireInterval_ = seconds; }
    float bulletMaxDuration() const { return bulletMaxDuration_; }
    int maxProjectiles() const { return maxProjectiles_; }
    int projectileSwitcher() const { return projectileSwitcher_; }
    CCArray* projectileContainer() const { return projectileContainer_; }
    bool permanent() const { return permanent_; }
    CCSprite* lightSprite() const { return lightSprite_; }
    float bulletSpeed() const { return bulletSpeed_; }
    bool hasWarningGroup() const { return hasWarningGroup_; }

protected:
    CCAction* action01() const { return action01_; }

private:
    float fireInterval_ = 0;
    float bulletMaxDuration_ = 0;
    int maxProjectiles_ = 0;
    int projectileSwitcher_ = 0;
    CCArray* projectileContainer_ = nullptr;  // owned
    bool permanent_ = false;
    CCAction* action01_ = nullptr;  // retained and held by the play layer
    CCSprite* lightSprite_ = nullptr;  // a child
    float bulletSpeed_ = 0;
    std::string warningGroup_;
    float warningGroupDelay_ = 0;
    float warningGroupDuration_ = 0;
    bool hasWarningGroup_ = false;
};

class TrapArea : public Trap {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static TrapArea* createTrap(const std::string& frameName, float wakeInterval, float awakeTime);
    bool initTrap(const std::string& frameName, float wakeInterval, float awakeTime) override;
    // Wakes the children; their cool-down restarts on every shot.
    void fireProjectile() override;
    void activateChildren();
    void deactivateChildren();
    void deactivateObject(int callType) override;

protected:
    // The plain block set-up of an area without a frame (the object spawner).
    bool initArea(float wakeInterval, float awakeTime);
};

}  // namespace glimward
