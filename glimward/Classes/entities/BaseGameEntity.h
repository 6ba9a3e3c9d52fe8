#pragma once
// Root of every level object. A stand-in with the operations the play world calls, until the entity
// base is built; it keeps their names and the simple rules they follow (sleeping, resets, section
// filing, connected children).
#include <string>

#include "CCArray.h"
#include "CCSprite.h"

namespace glimward {

class PlayLayer;

// myType: what kind of object the play world is dealing with.
enum EntityType {
    kEntityBlock = 0,
    kEntityEnemy = 1,
    kEntityProjectile = 2,
    kEntityLaserBeam = 3,
    kEntityActor = 4,
    kEntitySpawningEnemy = 5,
    kEntityPlayer = 6,
    kEntityFirefly = 7,
    kEntityHitRect = 8,
    kEntitySwitch = 9,
    kEntityDestructible = 10,
    kEntityTrigger = 11,
    kEntityContainer = 12,
};

// Who asks an object to switch on or off: 0 a trigger, script or game call, 1 section visibility,
// 2 a block passing a call on to its group.
enum CallType { kCallDirect = 0, kCallSection = 1, kCallGroup = 2 };

class BaseGameEntity : public CCSprite {
public:
    // ---- identity ----
    int p_uID() const { return p_uID_; }
    void setP_uID(int id) { p_uID_ = id; }
    const std::string& groupID() const { return groupID_; }
    void setGroupID(const std::string& id) { groupID_ = id; }
    int myType() const { return myType_; }
    void setMyType(int type) { myType_ = type; }
    int m_ID() const { return m_ID_; }
    void setM_ID(int id) { m_ID_ = id; }
    // The moving block the object belongs to; 0 for none.
    int m_pID() const { return m_pID_; }
    void setM_pID(int id) { m_pID_ = id; }
    PlayLayer* playLayer() const { return playLayer_; }
    void setPlayLayer(PlayLayer* layer) { playLayer_ = layer; }

    // ---- placement ----
    // Sets the spawn position and the position.
    void setStartPosition(CGPoint position);
    CGPoint spawnPosition() const { return spawnPosition_; }
    void setSpawnPosition(CGPoint position) { spawnPosition_ = position; }
    void saveLastPosition() { lastPosition_ = position(); }
    CGPoint lastPosition() const { return lastPosition_; }
    float offX() const { return offX_; }
    void setOffX(float x) { offX_ = x; }
    float offY() const { return offY_; }
    void setOffY(float y) { offY_ = y; }
    int objectZ() const { return objectZ_; }
    void setObjectZ(int z) { objectZ_ = z; }
    // The node the object's sprite joins when it activates (not added now).
    CCNode* parentContainer() const { return parentContainer_; }
    void setParentContainer(CCNode* container) { parentContainer_ = container; }

    // ---- size ----
    float spriteWidth() const { return spriteWidth_; }
    void setSpriteWidth(float width) { spriteWidth_ = width; }
    float spriteHeight() const { return spriteHeight_; }
    void setSpriteHeight(float height) { spriteHeight_ = height; }
    // The collision box: spriteWidth x spriteHeight centred on the position.
    virtual CGRect rect();

    // ---- state ----
    bool sleeping() const { return sleeping_; }
    void setSleeping(bool sleeping) { sleeping_ = sleeping; }
    bool defaultSleeping() const { return defaultSleeping_; }
    // Stores it and sets sleeping from it.
    void setDefaultSleeping(bool sleeping);
    bool skipReset() const { return skipReset_; }
    void setSkipReset(bool skip) { skipReset_ = skip; }
    bool defaultSkipReset() const { return defaultSkipReset_; }
    void setDefaultSkipReset(bool skip);
    bool inactive() const { return inactive_; }
    void setInactive(bool inactive) { inactive_ = inactive; }
    // Neither sleeping nor inactive.
    bool isActive() const { return !sleeping_ && !inactive_; }
    bool activated() const { return activated_; }
    void setActivated(bool activated) { activated_ = activated; }
    bool addToDisabled() const { return addToDisabled_; }
    void setAddToDisabled(bool disabled) { addToDisabled_ = disabled; }
    bool ONState() const { return ONState_; }
    void setONState(bool on) { ONState_ = on; }
    bool hitSide() const { return hitSide_; }
    void setHitSide(bool hit) { hitSide_ = hit; }
    float friction() const { return friction_; }
    void setFriction(float friction) { friction_ = friction; }
    float timeWarp() const { return timeWarp_; }

    // ---- life cycle ----
    // Empty here: each kind switches itself on and off.
    virtual void activateObject(int callType) {}
    virtual void deactivateObject(int callType) {}
    // Clears the ON state unless the call comes from section visibility, sleeps and deactivates.
    virtual void pauseObject(int callType);
    // Sets the ON state unless the call comes from section visibility, wakes and activates.
    virtual void resumeObject(int callType);
    // Unless skipReset: spawn position, default sleeping and skip-reset, ON state cleared,
    // deactivated with call type 0, connected children reset.
    virtual void resetObject();
    // A reset that ignores skipReset once.
    virtual void fullResetObject();
    // Loads the object's saved state; nothing is saved for this stand-in.
    virtual void tryLoadObject() {}
    // The set-up that waits until the whole level is built.
    virtual void firstRunSetup() {}

    // ---- sections and parents ----
    // Nothing when number is the current section; otherwise leaves the previous list, joins this
    // one and, with activate, activates itself (call type 1) unless already activated.
    void addToSection(CCArray* section, int number, bool activate);
    int currentSection() const { return currentSection_; }
    // The entity moves with this one from now on.
    void addToConnectedChildren(BaseGameEntity* child);
    CCArray* connectedChildren() const { return connectedChildren_; }
    // Sets the object's own time warp; a timer restoring it is the entity base's business.
    void applyTimeWarp(float factor, float duration) { timeWarp_ = factor; }

    ~BaseGameEntity() override;

private:
    int p_uID_ = 0;
    std::string groupID_;
    int myType_ = kEntityBlock;
    int m_ID_ = 0;
    int m_pID_ = 0;
    PlayLayer* playLayer_ = nullptr;
    CGPoint spawnPosition_;
    CGPoint lastPosition_;
    float offX_ = 0, offY_ = 0;
    int objectZ_ = 0;
    CCNode* parentContainer_ = nullptr;
    float spriteWidth_ = 0, spriteHeight_ = 0;
    bool sleeping_ = false;
    bool defaultSleeping_ = false;
    bool skipReset_ = false;
    bool defaultSkipReset_ = false;
    bool inactive_ = false;
    bool activated_ = false;
    bool addToDisabled_ = false;
    bool ONState_ = false;
    bool hitSide_ = false;
    float friction_ = 1.0f;
    float timeWarp_ = 1.0f;
    CCArray* section_ = nullptr;  // not retained: the play layer's list
    int currentSection_ = -1;
    CCArray* connectedChildren_ = nullptr;
};

}  // namespace glimward
