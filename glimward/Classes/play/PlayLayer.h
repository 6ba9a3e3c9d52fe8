#pragma once
// The level in play. Made on the main thread, it builds the whole level on a loader thread (its
// own shared GL context and autorelease pool) and publishes one outcome, loaded or failed, that the
// main thread reads; after initLevel it runs the level frame by frame: the collision pass, the
// camera, the section window, group calls, effects and sounds, and the player's flow through the
// level (entry, exit, teleports, deaths and resets, pausing, the end).
//
// Threads: until loadOutcome() is no longer kLoading only the loader touches the layer; after it
// everything runs on the main thread. Schedules and actions the loader registers wait for the main
// thread's next tick (the scheduler queues them).
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CCArray.h"
#include "CCLayer.h"
#include "DummyObject.h"
#include "SectionGrid.h"
#include "platform/PlistValue.h"

namespace audio {
class SimpleAudioEngine;
}
namespace platform {
class SharedGLContext;
}

namespace glimward {

class ActionButton;
class Actor;
class BaseGameEntity;
class Block;
class CCParallaxNode;
class CCParticleSystem;
class CCParticleSystemQuadExtra;
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteSheetPlus;
class ControlLayer;
class NPC;
class Player;
class Projectile;
class WeatherManager;

// Z orders of the layer tree.
enum PlayLayerZ {
    kZParallax = -10,
    kZMiddleParallax = -5,
    kZActionLayer = 1,
    kZRoundedLayer = 2,
    kZFrontParallax = 10,
    kZControlLayer = 998,
    kZOverlayLayer = 1000,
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

class PlayLayer : public CCLayer {
public:
    enum class LoadOutcome { kLoading, kLoaded, kFailed };

    // ---- construction and loading ----
    // Autoreleased; the loader thread is already running. Null when the layer cannot be made.
    static PlayLayer* layerWithLevel(const std::string& levelName);
    // Registers with the game manager, makes the loader's GL context and starts the loader thread.
    bool initWithLevel(const std::string& levelName);
    PlayLayer();
    ~PlayLayer() override;

    // Published last by the loader thread (release), read by the main thread (acquire).
    LoadOutcome loadOutcome() const { return outcome_.load(std::memory_order_acquire); }
    // Waits for the loader thread to end (tests and the teardown); the outcome is then final.
    void waitForLoader();
    // Every level load seeds the process-wide generator: from the clock, or with this seed when one
    // is set (--seed), so that seeded runs repeat.
    static void setLevelSeed(std::optional<uint32_t> seed);

    // The loading steps, in the loader's order; each may be run alone on a layer made with init().
    // initVars takes the director's window size.
    void initVars();
    void initVarsWithScreenSize(CGSize size);
    void createPlayer();
    void createUI();
    void createParallax();
    void addBackground(const std::string& name, float offsetY);
    void createActionLayer();
    void postLoadingProcess();
    // Builds the level from the dictionary; false when the level cannot be played (loadingFailed).
    bool readPlist(const platform::PlistValue& level);
    // The start of play, on the main thread after a successful load.
    void initLevel();

    // ---- the frame and the level flow ----
    void update(float dt) override;
    void enterPlayer(bool fadeEntry);
    void enterPlayerFinished();
    void exitPlayer(bool stay);
    void exitPlayerFinished();
    // trigger: the teleport trigger; its own part of the jump comes with the trigger.
    void teleportPlayer(Block* trigger);
    void finishTeleport();
    void playerDied(bool fullReset);
    void resetToCheckpoint() { playerDied(false); }
    void resetToStart();
    void resetLevel(bool full);
    void refreshView();
    void pauseGame();
    void resume();
    void resumeGame();
    // Both do nothing while the game is paused: only resumeGame restarts the layer.
    void onExit() override;
    void onEnter() override;
    void draw() override {}
    void endLevel();
    void onEnd(NSObject* sender);
    void onNextLevel();
    void beforeQuitCleanup();

    // ---- groups ----
    // Files the object under the id; "0" and "" are ignored.
    void storeBlockInGroup(BaseGameEntity* object, const std::string& groupID);
    // The members, or null when the id has none.
    CCArray* getGroup(const std::string& groupID) const;
    // Applies the mode (GroupMode; others only the sleep flags) to every member, by index, so that
    // members a member adds are visited too. Wake wins over sleep.
    void activateGroupID(const std::string& groupID, int mode, bool wake, bool sleep, int callType);
    void resetGroup(const std::string& groupID);
    void addToItemSensitiveGroup(const std::string& itemName, BaseGameEntity* object);
    // The item-sensitive check and handler change nothing: holding an item wakes no member.
    void checkForItemSensitiveActivation(const std::string& itemName) {}
    void handleItemSensitivity();

    // ---- collision registries and the pass ----
    void registerForCollision(BaseGameEntity* object);
    void unregisterFromCollision(BaseGameEntity* object);
    void registerToBeRemoved(BaseGameEntity* object);
    void registerForPeriodicUpdate(Block* block);
    void unregisterFromPeriodicUpdate(Block* block);
    void addMovableBlock(Block* block);
    void removeMovableBlock(Block* block);
    CCArray* movingBlocks() const { return movingBlocks_; }
    void addStanceSensitiveBlock(Block* block);
    void removeStanceSensitiveBlock(Block* block);
    void updateStanceSensitiveBlocks(int stance);
    int activePlayerStance() const { return activePlayerStance_; }
    void checkCollisions(float frameFactor);
    void collisionCheckObject(BaseGameEntity* object, float frameFactor);
    void handleProjectileCollision(Projectile* projectile);
    bool isEntity(BaseGameEntity* object) const;
    // A new array (autoreleased) of the enemies of the general registry, in its order.
    CCArray* getAllActiveNPCs() const;
    CCArray* collisionReg() const { return collisionReg_; }
    CCArray* collisionRegProj() const { return collisionRegProj_; }
    CCArray* collisionRegSpecial() const { return collisionRegSpecial_; }
    CCArray* collisionRegInteract() const { return collisionRegInteract_; }
    CCArray* toBeRemoved() const { return toBeRemoved_; }
    CGRect targetRect() const { return targetRect_; }
    void setTargetRect(CGRect rect) { targetRect_ = rect; }
    bool dialogActive() const { return dialogActive_; }
    void setDialogActive(bool active) { dialogActive_ = active; }

    // ---- collision queries ----
    bool willCollide(CGRect rect, bool full) { return willCollide(rect, full, false, false); }
    bool willCollide(CGRect rect, bool full, bool ignorePassable, bool ignoreCurved);
    BaseGameEntity* pointCollisionTest(CGPoint point);
    bool isCollidable(BaseGameEntity* object) const;
    bool willHitEnemy(CGRect rect);
    BaseGameEntity* lookForContainer(CGRect rect);
    bool swingAttack(Actor* attacker, CGRect rect, int targetType, float pushX, float pushY, int damage, int damageType,
                     float timeWarpValue, float timeWarpDuration, float propelX, float propelY, int hitEffectValue);
    DummyObject* collisionDummy() const { return collisionDummy_; }

    // ---- sections and visibility ----
    int sectionForPos(CGPoint position) const { return grid_.sectionForPos(position); }
    // Files the object in the active or disabled list of its section; nothing outside the grid.
    void addToSection(BaseGameEntity* object, bool activate);
    bool isSectionActive(int index) const { return true; }
    void updateVisibility();
    void switchVisibility(CGPoint point);
    void changeSection(int index, bool visible);
    void changeSectionsVisible(bool visible, int fromSection, int rowsB, int rowsT, int colsL, int colsR);
    void changeSectionsWithExcludeVisible(bool visible, int fromSection, int rowsB, int rowsT, int colsL, int colsR,
                                          int rowsBE, int rowsTE, int colsLE, int colsRE);
    void calculateNewSectionSpan(int zoom);
    void changeSectionViewSpan(int spanX);
    void updateBGVisibility();
    void changeSectionsVisibleBG(bool visible, int fromSection, const std::vector<CCArray*>& grid);
    void toggleBackground(bool visible);
    const SectionGrid& sectionGrid() const { return grid_; }
    int totalSections() const { return grid_.total; }
    const std::vector<CCArray*>& sections() const { return sections_; }
    const std::vector<CCArray*>& inactiveBlocks() const { return inactiveBlocks_; }
    const std::vector<CCArray*>& npcContainer() const { return npcContainer_; }
    const std::vector<CCArray*>& bgGridContainer() const { return bgGridContainer_; }
    const std::vector<CCArray*>& mgGridContainer() const { return mgGridContainer_; }
    const std::vector<CCArray*>& fgGridContainer() const { return fgGridContainer_; }
    CCArray* triggerContainer() const { return triggerContainer_; }
    int sectionViewSpanX() const { return sectionViewSpanX_; }
    int sectionViewSpanY() const { return sectionViewSpanY_; }
    void setSectionViewSpanX(int span) { sectionViewSpanX_ = span; }
    void setSectionViewSpanY(int span) { sectionViewSpanY_ = span; }
    int lastSection() const { return lastSection_; }
    // The eight steps to the neighbouring sections: right, left, up, down, up-right, up-left,
    // down-right, down-left.
    const int* neighbourSteps() const { return neighbourSteps_; }

    // ---- camera: the parts the flow uses; the camera step itself comes with the camera ----
    void updateCamera(float frameFactor);
    void lockCamera(CGPoint point, int type);
    void unlockCamera();
    void moveCameraToPosition(CGPoint point);
    void quickCameraUpdate();
    void stopCameraMove();
    CGPoint cameraPos() const { return cameraPos_; }
    // The camera step's own move: the bottom-left corner of the view, without re-centring the window.
    void setCameraPos(CGPoint position) { cameraPos_ = position; }
    float zoomValue() const { return zoomValue_; }
    void setZoomValue(float zoom) { zoomValue_ = zoom; }
    bool staticCamera() const { return staticCamera_; }
    bool unlockPending() const { return unlockPending_; }
    void setUnlockPending(bool pending) { unlockPending_ = pending; }

    // ---- overlays: the hooks the flow calls; the overlays come with their Part ----
    void showIntroText(const std::string& text, ccColor3B color) {}
    void fadeOutInfoText(bool withPanel) {}
    void registerActionTrigger(Block* trigger) {}

    // ---- level sheets: the particle layers come with the level sheets ----
    void addParticleSystem(CCParticleSystem* system, const std::string& layerType);

    // ---- effects, sounds and music ----
    CCSprite* playEffect(const std::string& effectName, CGPoint position);
    void playMeleeHit(int damageType, CGPoint position, int strength);
    BaseGameEntity* playItemEffect(const std::string& itemName, CGPoint position, bool add);
    void setupSpotlightSystem();
    void activateSpotlightSystemWithOpacity(float opacity, bool fade);
    void deactivateSpotlightSystem(bool fade);
    void hideParticles() { particlesON_ = false; }
    void showParticles() { particlesON_ = true; }
    bool particlesON() const { return particlesON_; }
    float getSoundVolumeForObject(BaseGameEntity* source) const;
    void playSound(const std::string& fileName, BaseGameEntity* source);
    void playLoopedSound(const std::string& fileName, const std::string& loopID, float volume, BaseGameEntity* caller);
    void preloadSound(const std::string& fileName);
    void pauseBGMusic(bool fade);
    void resumeBGMusic(bool fade);
    bool BGMusicOn() const { return BGMusicOn_; }
    void setBGMusicOn(bool on) { BGMusicOn_ = on; }
    // The melee pools: ten systems each, taken in turn.
    CCArray* fireParticleContainer() const { return fireParticleContainer_; }
    CCArray* frostParticleContainer() const { return frostParticleContainer_; }
    CCArray* coinEffectContainer() const { return coinEffectContainer_; }
    bool spotlightEnabled() const { return spotlightEnabled_; }

    // ---- plain accessors ----
    const std::string& levelSelect() const { return levelSelect_; }
    bool loadingFailed() const { return loadingFailed_; }
    Player* player() const { return player_; }
    // Replaces the player (retained); the loader makes its own.
    void setPlayer(Player* player);
    CGPoint playerSpawnPosition() const { return playerSpawnPosition_; }
    ControlLayer* controlLayer() const { return controlLayer_; }
    CCLayer* actionLayer() const { return actionLayer_; }
    CCLayer* roundedLayer() const { return roundedLayer_; }
    CCLayerColor* overlayLayer() const { return overlayLayer_; }
    CCLayerColor* infoTextBG() const { return infoTextBG_; }
    CCParallaxNode* parallax() const { return parallax_; }
    CCLayerColor* middleParallax() const { return middleParallax_; }
    CCLayerColor* frontParallax() const { return frontParallax_; }
    CCSprite* cameraTarget() const { return cameraTarget_; }
    ActionButton* actionButton() const { return actionButton_; }
    CCSpriteSheetPlus* effectsSheet() const { return effectsSheet_; }
    CCSpriteSheetPlus* tempEffectsSheet() const { return tempEffectsSheet_; }
    CCSpriteBatchNode* itemSheet() const { return itemSheet_; }
    CCSpriteBatchNode* blendedSheet() const { return blendedSheet_; }
    CCArray* refereceContainer() const { return refereceContainer_; }
    CCArray* bigActionContainer() const { return bigActionContainer_; }
    CCArray* preLaunchObjects() const { return preLaunchObjects_; }
    CCArray* periodicBlocks() const { return periodicBlocks_; }
    CCArray* stanceSensitiveBlocks() const { return stanceSensitiveBlocks_; }
    const std::unordered_map<std::string, CCArray*>& itemSensitiveGroup() const { return itemSensitiveGroup_; }
    // Global group id -> "YES": elements of these groups are not built.
    std::unordered_map<std::string, std::string>& bannedGlobalGroups() { return bannedGlobalGroups_; }
    WeatherManager* weatherManager() const { return weatherManager_; }
    const std::string& bgName() const { return bgName_; }
    float largestXPos() const { return largestXPos_; }
    CGSize screenSize() const { return CGSizeMake(screenWidth_, screenHeight_); }
    float sectionConvert() const { return sectionConvert_; }
    const CGRect& screenRect() const { return screenRect_; }
    const CGRect& mgScreenRect() const { return mgScreenRect_; }
    const CGRect& fgScreenRect() const { return fgScreenRect_; }
    CGPoint infoTextAnchor() const { return infoTextAnchor_; }
    bool fadeEntry() const { return fadeEntry_; }
    bool noEntry() const { return noEntry_; }
    bool useBGMusic() const { return useBGMusic_; }
    const std::string& backgroundMusic() const { return backgroundMusic_; }
    const std::string& introText() const { return introText_; }
    ccColor3B introTextColor() const { return introTextColor_; }
    bool enterCameraActive() const { return enterCameraActive_; }
    bool teleportActive() const { return teleportActive_; }
    int cameraEasingX() const { return cameraEasingX_; }
    int cameraEasingY() const { return cameraEasingY_; }
    bool deactivateInfoText() const { return deactivateInfoText_; }
    bool deactivateButton() const { return deactivateButton_; }
    bool playerPropelled() const { return playerPropelled_; }
    BaseGameEntity* targetPointer() const { return targetPointer_; }

private:
    void initialLoading();
    void createMeleePools();
    // After a level without entry: the player stands at the start.
    void standAtEntry();
    // The item manager's calls into the level go through its hooks while this level plays.
    void connectItemHooks();
    void disconnectItemHooks();
    // The loader's body between its pool and its report; false when the level failed.
    bool loadLevel();
    bool readLevelDictionary(platform::PlistValue* level);
    void createSectionGrid();
    void fail(const std::string& why);
    void releaseLevelContents();
    void stopEverything(CCArray* objects);
    static void releaseGrid(std::vector<CCArray*>* grid);

    // readPlist's steps.
    void readSettings(const platform::PlistValue& settings);
    void buildContainer(const platform::PlistValue& level, const char* key, bool blocks, CCArray* locked,
                        std::unordered_map<std::string, BaseGameEntity*>* byID);
    void registerIDs(BaseGameEntity* object, const platform::PlistValue& element, CCArray* locked,
                     std::unordered_map<std::string, BaseGameEntity*>* byID);
    void connectLockedObjects(CCArray* locked, const std::unordered_map<std::string, BaseGameEntity*>& byID);
    void skipContainer(const platform::PlistValue& level, const char* key, const char* builtBy);

    // The pass's reactions.
    CCArray* registryFor(const BaseGameEntity* object) const;
    void collideWithBlock(BaseGameEntity* object, Block* block, float frameFactor);
    void playerTouched(Block* block);
    void actorTouch(BaseGameEntity* object, CGRect rect);
    // Logs once per layer that a block type's reaction waits for its class.
    void skipReaction(int blockType);
    static constexpr int kSkipLaserWindow = 63;

    void meleeParticles(int damageType, CGPoint position);
    void changeSectionList(CCArray* list, bool visible);

    // Loader.
    std::thread loader_;
    std::unique_ptr<platform::SharedGLContext> loaderContext_;
    std::atomic<LoadOutcome> outcome_{LoadOutcome::kLoading};
    std::atomic<bool> cancelLoad_{false};

    // Level source and settings.
    std::string levelSelect_;
    platform::PlistValue levelDict_;  // only while loading
    bool loadingFailed_ = false;
    bool fadeEntry_ = false;
    bool noEntry_ = false;
    bool useBGMusic_ = false;
    std::string backgroundMusic_;
    std::string introText_;
    ccColor3B introTextColor_{255, 255, 255};
    bool BGMusicOn_ = true;
    bool particlesON_ = false;
    std::string bgName_;

    // Screen.
    float screenWidth_ = 0, screenHeight_ = 0, screenWidthHalf_ = 0, screenHeightHalf_ = 0;
    float screenAspectRatio_ = 1, sectionConvert_ = 1;
    CGRect screenRect_, mgScreenRect_, fgScreenRect_;
    CGPoint infoTextAnchor_;

    // Layers (children of this layer or of each other; not retained beyond that).
    CCLayer* actionLayer_ = nullptr;
    CCLayer* roundedLayer_ = nullptr;
    ControlLayer* controlLayer_ = nullptr;
    CCLayerColor* overlayLayer_ = nullptr;
    CCLayerColor* infoTextBG_ = nullptr;
    bool infoTextBGActive_ = false;
    CCParallaxNode* parallax_ = nullptr;
    CCLayerColor* middleParallax_ = nullptr;
    CCLayerColor* frontParallax_ = nullptr;
    CCSpriteSheetPlus* effectsSheet_ = nullptr;
    CCSpriteSheetPlus* tempEffectsSheet_ = nullptr;
    CCSpriteBatchNode* itemSheet_ = nullptr;
    CCSpriteBatchNode* blendedSheet_ = nullptr;

    // Player and camera.
    Player* player_ = nullptr;  // retained
    CGPoint playerSpawnPosition_;
    CCSprite* cameraTarget_ = nullptr;
    ActionButton* actionButton_ = nullptr;
    int cameraEasingX_ = 5, cameraEasingY_ = 20;
    float cameraLimitTop_ = 0, cameraLimitBottom_ = 0, cameraLimitLeft_ = 0, cameraLimitRight_ = 0;
    float zoomTarget_ = 0, zoomValue_ = 0;
    float offCameraX_ = 0, offCameraY_ = 0, offCameraXTarget_ = 0, offCameraYTarget_ = 0;
    CGPoint cameraPos_, lastCameraPos_;
    bool staticCamera_ = false;
    CGPoint realCameraPos_;
    bool lockCam2_ = false;
    int activeCameraLock_ = 0;
    bool unlockPending_ = false;

    // Registries and lists (owned).
    CCArray* collisionReg_ = nullptr;
    CCArray* collisionRegProj_ = nullptr;
    CCArray* collisionRegSpecial_ = nullptr;
    CCArray* collisionRegInteract_ = nullptr;
    CCArray* stanceSensitiveBlocks_ = nullptr;
    CCArray* periodicBlocks_ = nullptr;
    CCArray* toBeRemoved_ = nullptr;
    CCArray* spriteBatchArray_ = nullptr;
    CCArray* refereceContainer_ = nullptr;
    CCArray* bigActionContainer_ = nullptr;
    CCArray* preLaunchObjects_ = nullptr;
    CCArray* coinEffectContainer_ = nullptr;
    int coinEffectCounter_ = 0;
    CCArray* fireParticleContainer_ = nullptr;
    CCArray* frostParticleContainer_ = nullptr;
    int fireHitIdx_ = 0, frostHitIdx_ = 0;
    std::unordered_map<std::string, CCArray*> groupContainer_;
    std::unordered_map<std::string, std::string> bannedGlobalGroups_;
    std::unordered_map<std::string, CCArray*> itemSensitiveGroup_;
    CCArray* movingBlocks_ = nullptr;
    CCArray* triggerContainer_ = nullptr;
    int activePlayerStance_ = 0;

    // Section grid.
    float largestXPos_ = 0;
    SectionGrid grid_;
    int neighbourSteps_[8] = {};
    std::vector<CCArray*> sections_, npcContainer_, inactiveBlocks_;
    std::vector<CCArray*> bgGridContainer_, mgGridContainer_, fgGridContainer_;
    int sectionViewSpanX_ = 1, sectionViewSpanY_ = 1;
    int lastSectionViewSpanX_ = 1, lastSectionViewSpanY_ = 1;
    int lastSection_ = -1;
    int lastMGSection_ = 0;

    // The pass.
    BaseGameEntity* targetPointer_ = nullptr;
    CGRect targetRect_;
    bool deactivateInfoText_ = false;
    bool deactivateButton_ = false;
    bool playerPropelled_ = false;
    bool dialogActive_ = false;
    unsigned skippedReactions_[2] = {};                          // bit per block type already logged
    std::vector<BaseGameEntity*> generalWalk_, projectileWalk_;  // reused every pass

    // Flow.
    bool enterCameraActive_ = false;
    bool teleportActive_ = false;
    float coinTimeCounter_ = 0;

    // Effects and sound.
    bool spotlightEnabled_ = false;
    CCSprite* playerLight_ = nullptr;
    audio::SimpleAudioEngine* soundEngine_ = nullptr;
    DummyObject* collisionDummy_ = nullptr;  // retained
    WeatherManager* weatherManager_ = nullptr;
};

}  // namespace glimward
