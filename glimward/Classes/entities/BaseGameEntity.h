#pragma once
// Root of every level object: identity and kind, the section it is filed in, the activation life
// cycle (activate, deactivate, pause, resume, reset), its collision box and landing, riding on a
// carrier block, connected children that move with it, its own time warp and frame delta, the hit
// flash and the save mark keyed by p_uID.
//
// Activation hooks take a call type (CallType). The base's activate and deactivate are empty: each
// kind switches itself. Entities are made on the level loader's thread and used on the main
// thread once the level is handed over.
#include <atomic>
#include <cstdint>
#include <string>

#include "CCSpritePlus.h"

namespace glimward {

class Block;
class CCArray;
class PlayLayer;
class PlayWorld;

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

// Who asks an object to switch on or off: 0 a group call, trigger or the object's own logic (a real
// switch), 1 the section system (shows or hides only), 2 an action block passing a call to its group.
enum CallType { kCallDirect = 0, kCallSection = 1, kCallGroup = 2 };

// Action tags the entity base owns.
enum EntityActionTag { kTagTimeWarpReset = 99, kTagHitFlash = 116 };

class BaseGameEntity : public CCSpritePlus {
public:
    // The next instance number; safe from the loader thread.
    static int32_t m_iNextValidID();
    // Runs through the sprite's texture and frame initialisers too.
    bool init() override;
    ~BaseGameEntity() override;
    // "Class: NAME, ID:n"
    std::string description() const override;

    // ---- identity ----
    int32_t m_iID() const { return m_iID_; }
    int32_t p_uID() const { return p_uID_; }
    void setP_uID(int32_t id) { p_uID_ = id; }
    const std::string& groupID() const { return groupID_; }
    void setGroupID(const std::string& id) { groupID_ = id; }
    int32_t myType() const { return myType_; }
    void setMyType(int32_t type) { myType_ = type; }
    int32_t myCustomType() const { return myCustomType_; }
    void setMyCustomType(int32_t type) { myCustomType_ = type; }
    int32_t m_ID() const { return m_ID_; }
    void setM_ID(int32_t id) { m_ID_ = id; }
    // Attach id of the parent; on blocks any non-zero value marks a carrier.
    int32_t m_pID() const { return m_pID_; }
    virtual void setM_pID(int32_t id) { m_pID_ = id; }
    PlayLayer* playLayer() const { return playLayer_; }
    // What the object may ask of its level: the same level as playLayer().
    PlayWorld* playWorld() const { return playWorld_; }
    void setPlayLayer(PlayLayer* layer);

    // ---- activation life cycle ----
    virtual void activateObject(int callType) {}
    virtual void deactivateObject(int callType) {}
    virtual void commonActivation(int callType) {}
    virtual void commonDeactivation(int callType) {}
    // Unless section: ON state off (no callback); asleep; deactivated.
    virtual void pauseObject(int callType);
    // Unless section: ON state on (no callback); awake; activated.
    virtual void resumeObject(int callType);
    // Unless skipReset: spawn position, default flags, hidden when startOpacity is 0, ON state off,
    // deactivated with call type 0, children reset.
    virtual void resetObject();
    // A reset that ignores skipReset once.
    virtual void fullResetObject();
    // fullResetObject on every child the level's reset list does not handle.
    void resetChildren();
    virtual void firstRunSetup() {}
    bool isActive() const { return !sleeping_ && !inactive_; }
    bool activated() const { return activated_; }
    void setActivated(bool activated) { activated_ = activated; }
    bool sleeping() const { return sleeping_; }
    virtual void setSleeping(bool sleeping) { sleeping_ = sleeping; }
    // The stored default, or sBT: a trigger-spawned object sleeps by default.
    virtual bool defaultSleeping() const { return defaultSleeping_ || sBT_; }
    // Stores it, then sleeping = defaultSleeping().
    void setDefaultSleeping(bool sleeping);
    bool skipReset() const { return skipReset_; }
    void setSkipReset(bool skip) { skipReset_ = skip; }
    bool defaultSkipReset() const { return defaultSkipReset_; }
    void setDefaultSkipReset(bool skip);
    bool inactive() const { return inactive_; }
    void setInactive(bool inactive) { inactive_ = inactive; }
    bool spawnedByTrigger() const { return spawnedByTrigger_; }
    void setSpawnedByTrigger(bool spawned) { spawnedByTrigger_ = spawned; }
    bool sBT() const { return sBT_; }
    void setSBT(bool spawned) { sBT_ = spawned; }
    bool activateByTrigger() const { return activateByTrigger_; }
    void setActivateByTrigger(bool waits) { activateByTrigger_ = waits; }
    bool addToDisabled() const { return addToDisabled_; }
    void setAddToDisabled(bool disabled) { addToDisabled_ = disabled; }
    bool pendingToPause() const { return pendingToPause_; }
    void setPendingToPause(bool pending) { pendingToPause_ = pending; }
    bool invisible() const { return invisible_; }
    virtual void setInvisible(bool invisible) { invisible_ = invisible; }
    bool resetByLevel() const { return resetByLevel_; }
    void setResetByLevel(bool reset) { resetByLevel_ = reset; }

    // ---- on/off state ----
    bool ONState() const { return ONState_; }
    // Only a change is stored, and then reported to the registered controller.
    void setONState(bool on);
    // Not retained: a group controller registers with every member.
    void registerForStateChange(BaseGameEntity* controller);
    void performStateCallback();
    // Controllers override it: a member they registered with changed its ON state.
    virtual void stateChanged() {}

    // ---- sections ----
    // Same index: nothing. Otherwise leaves its list, joins `section` and, with activate, is
    // activated (call type 1) unless it already is.
    void addToSection(CCArray* section, int number, bool activate);
    // Out of its section's list, filed nowhere (an object that is done for good).
    void leaveSection();
    int32_t currentSection() const { return currentSection_; }
    void setCurrentSection(int32_t section) { currentSection_ = section; }
    // Kinds whose connected children are re-filed when the parent moves: 0, 8, 9, 10.
    static bool shouldUpdate(int32_t kind);

    // ---- geometry and ground ----
    // Collision size = texture rect x scale x inset; the base size copies it.
    virtual void setWidthAndHeight();
    void setBaseWidthAndHeight();
    float spriteWidth() const { return spriteWidth_; }
    void setSpriteWidth(float width) {
        spriteWidth_ = width;
        boxChanged();
    }
    float spriteHeight() const { return spriteHeight_; }
    void setSpriteHeight(float height) {
        spriteHeight_ = height;
        boxChanged();
    }
    float baseSpriteWidth() const { return baseSpriteWidth_; }
    void setBaseSpriteWidth(float width) { baseSpriteWidth_ = width; }
    float baseSpriteHeight() const { return baseSpriteHeight_; }
    void setBaseSpriteHeight(float height) { baseSpriteHeight_ = height; }
    float inset() const { return inset_; }
    void setInset(float inset) { inset_ = inset; }
    // The collision box, spriteWidth x spriteHeight around the position.
    virtual CGRect rect();
    // Whether rect() follows from the position and the collision size alone (and a block's
    // rotated), whose every change calls boxChanged(); an override of rect() that reads anything
    // else answers false.
    virtual bool hasPlainRect() const { return true; }
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    // Spawn position and position.
    void setStartPosition(CGPoint position);
    CGPoint spawnPosition() const { return spawnPosition_; }
    void setSpawnPosition(CGPoint position) { spawnPosition_ = position; }
    // Children follow these two.
    void setPosition(CGPoint position) override;
    void setRotation(float rotation) override;
    // The sprite's position only.
    virtual void setPos(CGPoint position);
    void saveLastPosition() { lastPosition_ = position(); }
    CGPoint lastPosition() const { return lastPosition_; }
    bool willCollideWithGround(float y);
    // Lands on the block when y lies above the box's bottom; true when it landed.
    virtual bool collideWithGround(float frameDelta, float y, bool flag, BaseGameEntity* ground);
    virtual void hitGround() {}
    virtual float getDirection() const { return flipX() ? -1.0f : 1.0f; }
    float getDirectionY() const { return flipY() ? -1.0f : 1.0f; }
    bool hitSide() const { return hitSide_; }
    void setHitSide(bool hit) { hitSide_ = hit; }
    float friction() const { return friction_; }
    void setFriction(float friction) { friction_ = friction; }

    // ---- riding ----
    // Follows the carrier while it is awake and under the rider; breaks off otherwise.
    void applySticky();
    void breakSticky();
    Block* baseParentBlock() const { return baseParentBlock_; }
    void setBaseParentBlock(Block* block) { baseParentBlock_ = block; }
    bool lockedToY() const { return lockedToY_; }
    void setLockedToY(bool locked) { lockedToY_ = locked; }
    float lastBlockX() const { return lastBlockX_; }
    void setLastBlockX(float x) { lastBlockX_ = x; }

    // ---- connected children ----
    // Also makes this entity the child's lock parent.
    void addToConnectedChildren(BaseGameEntity* child);
    void updateChildren();
    CCArray* connectedChildren() const { return connectedChildren_; }
    // The entity whose connected children hold this one; null when it moves with nothing.
    BaseGameEntity* lockParent() const { return lockParent_; }
    bool isParent() const { return isParent_; }
    int32_t offX() const { return offX_; }
    void setOffX(int32_t x) { offX_ = x; }
    int32_t offY() const { return offY_; }
    void setOffY(int32_t y) { offY_ = y; }
    bool useRelativePos() const { return useRelativePos_; }
    void setUseRelativePos(bool relative) { useRelativePos_ = relative; }
    bool lockRotation() const { return lockRotation_; }
    void setLockRotation(bool lock) { lockRotation_ = lock; }
    float defaultRotation() const { return defaultRotation_; }
    void setDefaultRotation(float rotation) { defaultRotation_ = rotation; }

    // ---- time ----
    // min(seconds x timeValue, maxDelta) x own warp x global warp, in 1/60 s frames.
    float getDeltaValue(float seconds) const;
    // Sets the warp; with a duration and a value other than 1 it returns to 1 after that many
    // unwarped seconds. A second call replaces the pending return.
    virtual void applyTimeWarp(float value, float duration);
    void resetTimeWarp() { applyTimeWarp(1.0f, 0); }
    virtual void updateTimeWarp(float value);
    float timeWarp() const { return timeWarpValue(); }
    float timeValue() const { return timeValue_; }
    void setTimeValue(float value) { timeValue_ = value; }
    float maxDelta() const { return maxDelta_; }
    void setMaxDelta(float maxDelta) { maxDelta_ = maxDelta; }

    // ---- display ----
    // Also the normal parent of the hit flash.
    void setParentContainer(CCNode* container);
    CCNode* parentContainer() const { return parentContainer_; }
    int32_t objectZ() const { return objectZ_; }
    void setObjectZ(int32_t z) { objectZ_ = z; }
    virtual void addToParent();
    void removeFromParent();
    float baseOpacity() const { return baseOpacity_; }
    void setBaseOpacity(float opacity);
    float startOpacity() const { return startOpacity_; }
    void setStartOpacity(float opacity) { startOpacity_ = opacity; }
    // Packed 0xBBGGRR.
    void tintObject(uint32_t color);
    ccColor3B objectColor() const { return objectColor_; }
    // The hit flash: brightened twice under the flash parent, drawn additively, then back.
    void playFlashEffect();
    void flashEffectFinished();
    void activateFlashValue();
    void deactivateFlashValue();
    virtual void moveToFlashParent();
    virtual void moveToNormalParent();
    void setFlashParent(CCNode* parent) { parentContainerFlash_ = parent; }

    // ---- saves ----
    // Marks p_uID in the current save; objects without an id (0) are never marked.
    virtual void saveObject();
    // loadObject when p_uID is marked.
    virtual void tryLoadObject();
    virtual void loadObject() {}

protected:
    bool storedDefaultSleeping() const { return defaultSleeping_; }
    // The collision box moved or changed size: the section it is filed in hears of it.
    void boxChanged();
    // The ON state without the controller's callback.
    void setONStateDirect(bool on) { ONState_ = on; }

private:
    void callTimeWarpReset() { resetTimeWarp(); }
    void placeChild(BaseGameEntity* child);

    static std::atomic<int32_t> nextValidID_;

    float spriteHeight_ = 0, baseSpriteHeight_ = 0;
    float spriteWidth_ = 0, baseSpriteWidth_ = 0;
    float timeValue_ = 60.0f;
    float lastBlockX_ = 0;
    float maxDelta_ = 3.0f;
    float inset_ = 1.0f;
    CGPoint spawnPosition_;
    PlayLayer* playLayer_ = nullptr;  // not owned
    PlayWorld* playWorld_ = nullptr;  // the same object as playLayer_
    ccColor3B objectColor_{0, 0, 0};
    float baseOpacity_ = 255.0f;
    float startOpacity_ = 255.0f;
    bool lockedToY_ = false;
    bool activated_ = false;
    bool skipReset_ = false;
    bool defaultSkipReset_ = false;
    bool sleeping_ = false;
    bool defaultSleeping_ = false;
    bool inactive_ = false;
    bool hitSide_ = false;
    bool ONState_ = false;
    bool invisible_ = false;
    bool resetByLevel_ = false;
    int32_t offX_ = 0, offY_ = 0;
    bool spawnedByTrigger_ = false;
    bool activateByTrigger_ = false;
    bool sBT_ = false;
    int32_t m_ID_ = 0;
    int32_t m_pID_ = 0;
    float friction_ = 1.0f;
    Block* baseParentBlock_ = nullptr;  // not owned
    int32_t myType_ = kEntityBlock;
    int32_t myCustomType_ = 0;
    std::string groupID_;
    bool isParent_ = false;
    bool addToDisabled_ = false;
    CCArray* connectedChildren_ = nullptr;  // owned
    BaseGameEntity* lockParent_ = nullptr;  // not owned: it owns this one through its children
    bool stateChangeCallback_ = false;
    bool pendingToPause_ = false;
    bool useRelativePos_ = false;
    bool lockRotation_ = false;
    float defaultRotation_ = 0;
    BaseGameEntity* stateController_ = nullptr;  // not owned
    int32_t m_iID_ = 0;
    int32_t p_uID_ = 0;
    int32_t currentSection_ = -1;
    CCNode* parentContainer_ = nullptr;  // not owned
    int32_t objectZ_ = 0;
    bool addedToParent_ = false;
    CGPoint lastPosition_;
    CCArray* activeSectionContainer_ = nullptr;  // not owned: the play layer's list
    CCNode* parentContainerNormal_ = nullptr;    // not owned
    CCNode* parentContainerFlash_ = nullptr;     // not owned
    int32_t activeDrawMode_ = 0;
    ccColor3B savedColor_{0, 0, 0};
    int32_t savedZOrder_ = 0;
    bool counted_ = false;  // raised the game manager's count once
};

}  // namespace glimward
