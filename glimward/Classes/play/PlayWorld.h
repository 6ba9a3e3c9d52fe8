#pragma once
// What level objects, actors and the screens over a level may ask of the level in play: the hero
// and the layers to add children to, groups, the collision lists and queries, sections, the
// camera, effects and sounds, and the player's flow. PlayLayer implements it; objects include this
// header instead of the play layer's, so the level's construction and inner state stay out of
// their reach.
#include <functional>
#include <string>

#include "base/CGGeometry.h"
#include "nodes/CCLayer.h"
#include "PlayRules.h"

namespace glimward {

class ActionButton;
class Actor;
class BaseGameEntity;
class Block;
class BlockTextArea;
class CCActionInterval;
class CCArray;
class CCFiniteTimeAction;
class CCParticleSystem;
class CCSprite;
class CCSpriteSheetPlus;
class ControlLayer;
class DummyObject;
class PlayLayer;
class Player;
class Projectile;
class TriggerCameraMove;
class TutorialPopup;

// Z orders of the layer tree.
enum PlayLayerZ {
    kZParallax = -10,
    kZMiddleParallax = -5,
    kZActionLayer = 1,
    kZRoundedLayer = 2,
    kZFrontParallax = 10,
    kZControlLayer = 998,
    kZOverlayLayer = 1000,
    kZEndLevelPanel = 100,  // in the play scene, above the layer
    kZPauseLayer = 100,     // in the play scene, above the layer
    kZBackground = -15,  // inside parallax
    kZInfoTextBG = 100,  // inside the control layer
    kZItemSheet = 70,    // inside the action layer, and the rest below
    kZPlayer = 100,
    kZEffectsSheets = 110,
    kZActionButton = 1000,
    kZCameraTarget = 0,
};

// Group call modes.
enum GroupMode { kGroupActivate = 0, kGroupDeactivate = 1, kGroupActivateOrResume = 2, kGroupPause = 3 };

class PlayWorld {
public:
    // ---- the hero, layers and containers ----
    virtual Player* player() const = 0;
    // The play layer itself, for what covers the whole screen over the level.
    virtual CCNode* worldNode() = 0;
    virtual CCLayer* actionLayer() const = 0;
    virtual ControlLayer* controlLayer() const = 0;
    virtual ActionButton* actionButton() const = 0;
    virtual CCSpriteSheetPlus* effectsSheet() const = 0;
    virtual CGSize screenSize() const = 0;
    virtual CCArray* bigActionContainer() const = 0;
    virtual CCArray* refereceContainer() const = 0;
    virtual DummyObject* collisionDummy() const = 0;
    virtual void placeIntoSpriteBatchNode(CCNode* node, int z, const std::string& sheetName,
                                          const std::string& sheetType) = 0;
    virtual void addParticleSystem(CCParticleSystem* system, const std::string& layerType) = 0;
    static int getZValueForType(const std::string* type);
    int getZValueForType(const std::string& type) const { return getZValueForType(&type); }
    static int getDamageTypeFromString(const std::string* name);

    // ---- groups ----
    virtual CCArray* getGroup(const std::string& groupID) const = 0;
    virtual void activateGroupID(const std::string& groupID, int mode, bool wake, bool sleep, int callType) = 0;
    virtual void resetGroup(const std::string& groupID) = 0;

    // ---- collision lists and queries ----
    virtual void registerForCollision(BaseGameEntity* object) = 0;
    virtual void unregisterFromCollision(BaseGameEntity* object) = 0;
    virtual void registerForPeriodicUpdate(Block* block) = 0;
    virtual void unregisterFromPeriodicUpdate(Block* block) = 0;
    virtual void addMovableBlock(Block* block) = 0;
    virtual void removeMovableBlock(Block* block) = 0;
    virtual CCArray* movingBlocks() const = 0;
    // Whether the box meets a block of movingBlocks() other than the two given.
    virtual bool movingBlockMeets(CGRect box, const Block* except, const Block* alsoExcept) = 0;
    virtual void addStanceSensitiveBlock(Block* block) = 0;
    virtual void removeStanceSensitiveBlock(Block* block) = 0;
    virtual void updateStanceSensitiveBlocks(int stance) = 0;
    virtual int activePlayerStance() const = 0;
    bool willCollide(CGRect rect, bool full) { return willCollide(rect, full, false, false); }
    virtual bool willCollide(CGRect rect, bool full, bool ignorePassable, bool ignoreCurved) = 0;
    virtual bool willHitEnemy(CGRect rect) = 0;
    virtual BaseGameEntity* lookForContainer(CGRect rect) = 0;
    virtual bool swingAttack(Actor* attacker, CGRect rect, int targetType, float pushX, float pushY, int damage,
                             int damageType, float timeWarpValue, float timeWarpDuration, float propelX, float propelY,
                             int hitEffectValue) = 0;
    virtual void setTargetRect(CGRect rect) = 0;
    virtual bool dialogActive() const = 0;
    virtual bool deactivateButton() const = 0;

    // ---- sections ----
    virtual int sectionForPos(CGPoint position) const = 0;
    virtual void addToSection(BaseGameEntity* object, bool activate) = 0;
    virtual bool isSectionActive(int index) const = 0;
    virtual bool isSectionInView(int index) const = 0;
    // An object changed its collision box; a section's list changed. The indexes of crowded
    // sections and of the moving blocks (SectionIndex) are kept true by these.
    virtual void sectionObjectMoved(BaseGameEntity* object) = 0;
    virtual void sectionListChanged(int index) = 0;
    virtual void toggleBackground(bool visible) = 0;

    // ---- camera ----
    virtual CGPoint cameraPos() const = 0;
    virtual CGPoint lastCameraPos() const = 0;
    virtual float zoomValue() const = 0;
    virtual bool staticCamera() const = 0;
    // Where the hero may walk: what the camera can show of the level, left to right.
    virtual HeroRoom heroRoom() const = 0;
    virtual void setZoomTargetValue(int target, bool instant, float duration, const std::string& easeType) = 0;
    virtual void setOffCameraXTarget(float target, bool instant, float duration, const std::string& easeType) = 0;
    virtual void setOffCameraYTarget(float target, bool instant, float duration, const std::string& easeType) = 0;
    virtual void setCameraLimit(int kind, float value) = 0;
    virtual void lockCamera(CGPoint point, int type) = 0;
    virtual void unlockCamera() = 0;
    virtual void shakeCamera(float duration, CGPoint strength) = 0;
    virtual void moveCameraToPosition(CGPoint point) = 0;
    virtual void startCameraMove(CCFiniteTimeAction* move, TriggerCameraMove* trigger, bool skippable) = 0;
    virtual void skipCameraMove() = 0;
    virtual void pauseCameraMove() = 0;
    virtual void resumeCameraMove() = 0;
    virtual void stopCameraMove() = 0;

    // ---- effects, sounds and music ----
    virtual CCSprite* playEffect(const std::string& effectName, CGPoint position) = 0;
    virtual BaseGameEntity* playItemEffect(const std::string& itemName, CGPoint position, bool add) = 0;
    virtual void activateSpotlightSystemWithOpacity(float opacity, bool fade) = 0;
    virtual void deactivateSpotlightSystem(bool fade) = 0;
    virtual void hideParticles() = 0;
    virtual void showParticles() = 0;
    virtual bool particlesON() const = 0;
    virtual void playSound(const std::string& fileName, BaseGameEntity* source) = 0;
    virtual void preloadSound(const std::string& fileName) = 0;
    virtual void pauseBGMusic(bool fade) = 0;
    virtual void resumeBGMusic(bool fade) = 0;
    virtual void setBGMusicOn(bool on) = 0;
    virtual Projectile* createProjectile(CGPoint position, float scale, CGPoint speed, float maxDuration,
                                         const std::string& name, const std::string* emitter, int kind = 0) = 0;
    virtual BaseGameEntity* createLaserBeamWithTexture(const std::string& element, CGPoint position, int length) = 0;
    virtual CCActionInterval* getEasedAction(const std::string& easing, CCActionInterval* action) = 0;

    // ---- the player's flow, overlays and the action button ----
    virtual void enterPlayerFinished() = 0;
    virtual void exitPlayer(bool stay) = 0;
    virtual void teleportPlayer(Block* trigger) = 0;
    virtual void pauseGame() = 0;
    virtual void resume() = 0;
    virtual void resumeGame() = 0;
    virtual void onEnd(NSObject* sender) = 0;
    virtual void onNextLevel() = 0;
    virtual void fadeInOutWithDuration(float duration, CCFiniteTimeAction* middle, CCFiniteTimeAction* end) = 0;
    virtual void fadeInInfoText(BlockTextArea* text) = 0;
    virtual void fadeOutInfoText(bool withPanel) = 0;
    virtual void pushActionButton() = 0;
    virtual TutorialPopup* showTutorialPopup(const std::string& file, std::function<void()> closed) = 0;
    virtual void startDialog(const std::string& dialogGroup, const std::string& startGroup,
                             const std::string& endGroup, const std::string* callGroup) = 0;
    virtual void pickupCoinAtPosition(CGPoint position, const std::string& type) = 0;
    virtual void pickupFirefly() = 0;

protected:
    ~PlayWorld() = default;
};

// The world of a play layer; null for null.
PlayWorld* worldOf(PlayLayer* layer);

}  // namespace glimward
