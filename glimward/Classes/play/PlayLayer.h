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
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/CCArray.h"
#include "nodes/CCLayer.h"
#include "DummyObject.h"
#include "PlayWorld.h"
#include "SectionGrid.h"
#include "SectionIndex.h"
#include "platform/PlistValue.h"

namespace audio {
class SimpleAudioEngine;
}
namespace platform {
class SharedGLContext;
}

namespace glimward {

class AICommand;
class ActionButton;
class Actor;
class BaseGameEntity;
class Block;
class BlockItem;
class BlockTextArea;
class CCAction;
class CCLayerColorBlank;
class CCActionInterval;
class CCFiniteTimeAction;
class CCParallaxNode;
class CCParticleBatchNodeQuad;
class CCParticleSystem;
class CCParticleSystemQuadExtra;
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteSheetPlus;
class ControlLayer;
class Firefly;
class LaserBeam;
class MVSpotLight;
class NPC;
class Player;
class Projectile;
class Trigger;
class TriggerCameraMove;
class TutorialPopup;
class WeatherManager;

class PlayLayer : public CCLayer, public PlayWorld {
public:
    enum class LoadOutcome { kLoading, kLoaded, kFailed };
    // Objects in the longest chain of locks a level may make: each moving link moves those below it.
    static constexpr int kMaxLockDepth = 16;
    // A level whose movable blocks overlap more objects than this is refused: a frame meets each
    // overlap, and this many stay well within a frame's time.
    static constexpr uint64_t kMostMoverOverlaps = 20000;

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
    // Main thread, once the level is on screen: the loader's shared GL context (megabytes of driver
    // state) is not kept through play; the next level's layer makes its own.
    void releaseLoaderContext();
    bool holdsLoaderContext() const { return loaderContext_ != nullptr; }
    // The loader stops at its next step and reports the level as not loaded.
    void cancelLoading() { cancelLoad_ = true; }
    // Every level load seeds the process-wide generator: from the clock, or with this seed when one
    // is set (--seed), so that seeded runs repeat.
    static void setLevelSeed(std::optional<uint32_t> seed);

    // The loading steps, in the loader's order; each may be run alone on a layer made with init().
    // initVars takes the director's window size.
    void initVars();
    void initVarsWithScreenSize(CGSize size);
    // The action layer and the rounded layer.
    void createLevelLayers();
    void createPlayer();
    void createUI();
    // The HUD given (null fails the load), registered and holding the info-text panel.
    void createUIWithControlLayer(ControlLayer* hud);
    void createParallax();
    void addBackground(const std::string& name, float offsetY);
    // The far background picture <name>.pvr.ccz repeated at least four times across (enough for the
    // window), its top and bottom rows drawn on far past its edges, with linear filtering; its
    // anchor keeps the picture's own bottom edge at the sprite's position; null (logged) when the
    // name or the picture is unusable.
    static CCSprite* repeatingBackground(const std::string& name);
    // Unloads the sheets of currentlyLoaded that `needed` lacks, but never CommonSheet_01 or lightSheet.
    static void freeUnneededSheets(const platform::PlistValue& needed);
    void createActionLayer();
    void postLoadingProcess();
    // Builds the level from the dictionary; false when the level cannot be played (loadingFailed).
    bool readPlist(const platform::PlistValue& level);
    // The start of play, on the main thread after a successful load.
    void initLevel();

    // ---- the level factories ----
    // One element of "blockContainer" / of "setup" or "triggerContainer": the object, or null when
    // its global group is banned, its kind builds nothing here, or the kind is unknown (which fails
    // the load).
    BaseGameEntity* createBlock(const std::string& kind, const platform::PlistValue& element);
    BaseGameEntity* createTrigger(const std::string& kind, const platform::PlistValue& element);
    // The common keys and filing of every block and trigger the kinds build.
    Block* finishBlock(Block* block, const std::string& kind, const platform::PlistValue& element, bool resets);
    Trigger* finishTrigger(Trigger* trigger, const platform::PlistValue& element);
    // Loader instructions: bans global groups for the rest of the load.
    void randomSpawn(const platform::PlistValue& element);
    void advancedRandomSpawn(const platform::PlistValue& element);
    // An "npcContainer" element (banned groups do not apply): null for a kind the manager lacks.
    NPC* createNPC(const platform::PlistValue& element);
    // A pickup, or null when it was picked up already; one with "isDropped" is in no section and not
    // reset by the level. The item dropper's factory builds every pickup as dropped.
    BlockItem* createItem(const platform::PlistValue& element);
    // A hidden text block in its group; a null font is "chatFont.fnt". Null when the text cannot be made.
    BlockTextArea* createTextArea(int order, const std::string& text, const std::string& groupID, int width,
                                  CGPoint align, const std::string* font);
    // A "textContainer" element, built and placed: HUD (tutorial), bubble (chat), level (free-floating)
    // or nowhere until shown (reached through its group).
    void createTextElement(const platform::PlistValue& element);
    // Into the HUD's info-text panel: the control layer, centred under the top edge.
    void placeInInfoPanel(BlockTextArea* text);
    // A "commandContainer" element: each "command_%i" of "commands" filed in the element's group.
    void createCommands(const platform::PlistValue& element);
    // A firefly asleep in the disabled list of its section, drawn in the firefly sheet; autoreleased,
    // held by the level's lists. Above the top margin it is built but filed in no section.
    Firefly* createFirefly(CGPoint position, float scale);
    // A "fireflyContainer" element: createFirefly, its p_uID and, for "isLight", opacity and colour.
    void createFireflyElement(const platform::PlistValue& element);
    // A "bgContainer" element: one hidden scenery sprite in its plane's batch and grid; nothing without
    // "relativePosition" or "relativeGroup".
    void createBackgroundObject(const platform::PlistValue& element);
    // The point seen through the parallax plane "bg", "mg" or "fg"; another name keeps the point.
    CGPoint getParallaxPositionFrom(CGPoint point, const std::string& type) const;

    // ---- the frame and the level flow ----
    void update(float dt) override;
    void enterPlayer(bool fadeEntry);
    void enterPlayerFinished() override;
    void exitPlayer(bool stay) override;
    void exitPlayerFinished();
    // trigger: the teleport trigger; its own part of the jump comes with the trigger.
    void teleportPlayer(Block* trigger) override;
    void finishTeleport();
    void playerDied(bool fullReset);
    void resetToCheckpoint() { playerDied(false); }
    void resetToStart();
    void resetLevel(bool full);
    void refreshView();
    void pauseGame() override;
    void resume() override;
    void resumeGame() override;
    // Both do nothing while the game is paused: only resumeGame restarts the layer.
    void onExit() override;
    void onEnter() override;
    void draw() override {}
    void endLevel();
    void onEnd(NSObject* sender) override;
    void onNextLevel() override;
    void beforeQuitCleanup();

    // ---- groups ----
    // Files the object under the id; "0" and "" are ignored.
    void storeBlockInGroup(BaseGameEntity* object, const std::string& groupID);
    // Command groups are ordinary groups whose members are commands; group calls pass over them.
    void storeBlockInGroup(AICommand* command, const std::string& groupID);
    // The members, or null when the id has none.
    CCArray* getGroup(const std::string& groupID) const override;
    // Applies the mode (GroupMode; others only the sleep flags) to every member, by index, so that
    // members a member adds are visited too. Wake wins over sleep.
    void activateGroupID(const std::string& groupID, int mode, bool wake, bool sleep, int callType) override;
    void resetGroup(const std::string& groupID) override;
    void addToItemSensitiveGroup(const std::string& itemName, BaseGameEntity* object);
    // The item-sensitive check and handler change nothing: holding an item wakes no member.
    void checkForItemSensitiveActivation(const std::string& itemName) {}
    void handleItemSensitivity();

    // ---- collision registries and the pass ----
    void registerForCollision(BaseGameEntity* object) override;
    void unregisterFromCollision(BaseGameEntity* object) override;
    void registerToBeRemoved(BaseGameEntity* object);
    void registerForPeriodicUpdate(Block* block) override;
    void unregisterFromPeriodicUpdate(Block* block) override;
    void addMovableBlock(Block* block) override;
    void removeMovableBlock(Block* block) override;
    CCArray* movingBlocks() const override { return movingBlocks_; }
    bool movingBlockMeets(CGRect box, const Block* except, const Block* alsoExcept) override;
    void addStanceSensitiveBlock(Block* block) override;
    void removeStanceSensitiveBlock(Block* block) override;
    void updateStanceSensitiveBlocks(int stance) override;
    int activePlayerStance() const override { return activePlayerStance_; }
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
    void setTargetRect(CGRect rect) override { targetRect_ = rect; }
    bool dialogActive() const override { return dialogActive_; }
    void setDialogActive(bool active) { dialogActive_ = active; }

    // ---- collision queries ----
    bool willCollide(CGRect rect, bool full) { return willCollide(rect, full, false, false); }
    bool willCollide(CGRect rect, bool full, bool ignorePassable, bool ignoreCurved) override;
    BaseGameEntity* pointCollisionTest(CGPoint point);
    bool isCollidable(BaseGameEntity* object) const;
    bool willHitEnemy(CGRect rect) override;
    BaseGameEntity* lookForContainer(CGRect rect) override;
    bool swingAttack(Actor* attacker, CGRect rect, int targetType, float pushX, float pushY, int damage, int damageType,
                     float timeWarpValue, float timeWarpDuration, float propelX, float propelY, int hitEffectValue) override;
    DummyObject* collisionDummy() const override { return collisionDummy_; }

    // ---- sections and visibility ----
    int sectionForPos(CGPoint position) const override { return grid_.sectionForPos(position); }
    // Files the object in the active or disabled list of its section; nothing outside the grid.
    void addToSection(BaseGameEntity* object, bool activate) override;
    bool isSectionActive(int index) const override { return true; }
    // Whether the section lies in the window of sections the camera shows now.
    bool isSectionInView(int index) const override;
    void sectionObjectMoved(BaseGameEntity* object) override;
    void sectionListChanged(int index) override;
    // Section lists at least this long are walked through an index in the collision pass, shorter
    // ones object by object (both meet the same objects in the same order); tests set 0 or more
    // than any list to pick one way.
    static void setIndexedSectionLength(uint32_t length);
    static constexpr uint32_t kIndexedSectionLength = 64;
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
    void toggleBackground(bool visible) override;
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

    // ---- camera ----
    // The frame's camera step: follow with easing, limits widened by the zoom, locks, the scripted
    // move, the teleport hand-back, shake, clamp, then the layers' scales and positions.
    void updateCamera(float frameFactor);
    CGPoint cameraPos() const override { return cameraPos_; }
    CGPoint lastCameraPos() const override { return lastCameraPos_; }
    // The camera step's own move: the bottom-left corner of the view, without re-centring the window.
    void setCameraPos(CGPoint position) { cameraPos_ = position; }
    float zoomValue() const override { return zoomValue_; }
    HeroRoom heroRoom() const override;
    void setZoomValue(float zoom) { zoomValue_ = zoom; }
    int zoomTarget() const { return zoomTarget_; }
    void setZoomTarget(int target) { zoomTarget_ = target; }
    bool zoomActive() const { return zoomActive_; }
    bool updateSectionView() const { return updateSectionView_; }
    // duration 0 means 2 s; an empty ease type means "InOut".
    void setZoomTargetValue(int target, bool instant, float duration, const std::string& easeType) override;
    void updateZoom();
    void zoomFinished() { zoomActive_ = false; }
    float offCameraX() const { return offCameraX_; }
    float offCameraY() const { return offCameraY_; }
    void setOffCameraX(float offset) { offCameraX_ = offset; }
    void setOffCameraY(float offset) { offCameraY_ = offset; }
    // duration 0 means 2 s; an empty ease type means "InOut".
    void setOffCameraXTarget(float target, bool instant, float duration, const std::string& easeType) override;
    void setOffCameraYTarget(float target, bool instant, float duration, const std::string& easeType) override;
    // kind: 1 top, 2 bottom, 3 left, 4 right; others are ignored.
    void setCameraLimit(int kind, float value) override;
    // type: 1 x only, 2 y only, any other both.
    void lockCamera(CGPoint point, int type) override;
    // Not while the player's entry runs: a lock asked for then outlives it.
    void unlockCamera() override;
    void shakeCamera(float duration, CGPoint strength) override;
    void deactivateCameraShake() { shakeCamera_ = false; }
    bool shaking() const { return shakeCamera_; }
    void moveCameraToPosition(CGPoint point) override;
    void moveCameraTargetToPosition(CGPoint point);
    void quickCameraUpdate();
    // Scripted moves on the camera target; the trigger supplies the lock, flags and ending.
    void startCameraMove(CCFiniteTimeAction* move, TriggerCameraMove* trigger, bool skippable) override;
    void finishCameraMove();
    void skipCameraMove() override;
    void executeSkipCameraMove();
    // The end of a cinematic: the player moves again and the HUD hands back the keys still held.
    void unfreezePlayer();
    void pauseCameraMove() override;
    void resumeCameraMove() override;
    void stopCameraMove() override;
    void cameraMoveFinished();
    void cameraMoveFade();
    void deactivateCameraMove(TriggerCameraMove* trigger);
    bool cameraMoveActive() const { return cameraMoveActive_; }
    TriggerCameraMove* activeCameraMove() const { return activeCameraMove_; }
    bool skippingCameraMove() const { return skippingCameraMove_; }
    int cameraEasingX() const { return cameraEasingX_; }
    int cameraEasingY() const { return cameraEasingY_; }
    void setCameraEasingX(int easing) { cameraEasingX_ = easing; }
    void setCameraEasingY(int easing) { cameraEasingY_ = easing; }
    bool staticCamera() const override { return staticCamera_; }
    void setStaticCamera(bool locked) { staticCamera_ = locked; }
    bool unlockPending() const { return unlockPending_; }
    void setUnlockPending(bool pending) { unlockPending_ = pending; }
    // The loader makes it from "bluesquare.png" in the action layer; a test may hand in its own.
    void setCameraTarget(CCSprite* target) { cameraTarget_ = target; }
    // The lock and limits as the camera triggers and events left them.
    int activeCameraLock() const { return activeCameraLock_; }
    CGPoint realCameraPos() const { return realCameraPos_; }
    float cameraLimitLeft() const { return cameraLimitLeft_; }
    float cameraLimitTop() const { return cameraLimitTop_; }

    // ---- overlays and the action button ----
    // The caption in upper case on the HUD: 0.5 s wait, 1 s fade in, 1 s hold, 1 s fade out; a caption
    // still showing goes at once.
    void showIntroText(const std::string& text, ccColor3B color);
    void removeIntroContainer();
    CCLayerColorBlank* introContainer() const { return introContainer_; }
    // The shown text fades out first; the panel comes up to 200 unless it is up.
    void fadeInInfoText(BlockTextArea* text) override;
    void fadeOutInfoText(bool withPanel) override;
    BlockTextArea* activeInfoText() const { return activeInfoText_; }
    void setActiveInfoText(BlockTextArea* text) { activeInfoText_ = text; }
    // Offers the trigger on the action button for this collision pass.
    void registerActionTrigger(Block* trigger);
    // A teleport trigger met by an object in the collision pass.
    void teleportTouched(BaseGameEntity* object, Block* block);
    void pushActionButton() override;
    Block* activeActionTrigger() const { return activeActionTrigger_; }
    void setActionButton(ActionButton* button) { actionButton_ = button; }
    // The shop and the tutorial panel pause the level; a dialog (only for an existing group) lets it
    // run behind.
    void showShop(Block* trigger);
    void showTutorial(Block* trigger);
    // What the tutorial panel and picture do to the level they cover: the music fades out and play
    // stops until resume.
    void pauseBehindLesson();
    // A tutorial picture over the level, paused behind it as behind the tutorial panel; closing it
    // resumes the level, then calls closed (a tutorial-picture event's doFinishCall). Null (logged)
    // when the picture is missing.
    TutorialPopup* showTutorialPopup(const std::string& file, std::function<void()> closed) override;
    // A lesson picture decoded with the level (on its loader), so that opening the lesson decodes
    // nothing; it leaves the texture cache with the level.
    void loadLessonPicture(const std::string& file);
    void startDialog(const std::string& dialogGroup, const std::string& startGroup, const std::string& endGroup,
                     const std::string* callGroup) override;
    // The sparkle of the next of the five coin systems in the coin's colour, "gem01.caf" and one more
    // gold on the HUD; the coin's value is the item logic's.
    void pickupCoinAtPosition(CGPoint position, const std::string& type) override;
    // One more firefly in the shared state and on the HUD, with "fireflyPickup.caf" at the player.
    void pickupFirefly() override;
    // The black fade with its fixed timing (the duration is not used): middle runs while the screen
    // is dark, end after it clears; either may be null.
    void fadeInOutWithDuration(float duration, CCFiniteTimeAction* middle, CCFiniteTimeAction* end) override;
    void fadeFinished();

    // ---- level sheets, z layers, particle layers, projectiles and lasers ----
    // On the loader thread: frees the previous level's sheets this one does not need (never
    // "CommonSheet_01" or "lightSheet") and loads this level's "sheetContainer".
    void loadSpriteSheets(const platform::PlistValue& level);
    // Every loaded sheet into its layer: "mg" and "fg" parallax planes, "bg" nowhere, others by z.
    void addSpriteSheets();
    CCArray* spriteBatchArray() const { return spriteBatchArray_; }
    // Null when either is null or nothing matches; "light" is the spotlight's light batch.
    CCSpriteBatchNode* getSpriteBatchNode(const std::string* sheetName, const std::string* sheetType);
    void placeIntoSpriteBatchNode(CCNode* node, int z, const std::string& sheetName, const std::string& sheetType) override;
    void addParticleBatchNodeForType(const std::string& type);
    // "P2" goes to "B1"; a type without a layer adds nothing.
    void addParticleSystem(CCParticleSystem* system, const std::string& layerType) override;
    CCParticleBatchNodeQuad* particleLayer(const std::string& type) const;
    // Null until the spotlight's light layer exists.
    CCSpriteBatchNode* lightBatchNode() const { return lightBatchNode_; }
    Projectile* createProjectile(CGPoint position, float scale, CGPoint speed, float maxDuration,
                                 const std::string& name, const std::string* emitter, int kind = 0) override;
    BaseGameEntity* createLaserBeamWithTexture(const std::string& element, CGPoint position, int length) override;

    // ---- paths and easing ----
    // The action in the named ease, or the action itself for a name not in the table.
    CCActionInterval* getEasedAction(const std::string& easing, CCActionInterval* action) override;
    // ((a1 then a2) then a3) ...; one action itself; none null.
    CCFiniteTimeAction* getActionSequence(const std::vector<CCFiniteTimeAction*>& actions);
    // legs empty: no checkpoint legs.
    CCAction* createAction(CGPoint start, CGPoint target, float duration, const std::string& mode,
                           const std::vector<CCFiniteTimeAction*>& legs, const std::string& easing);
    CCAction* generateBlockAction(const platform::PlistValue& element);
    // Null with fewer than two checkpoints.
    CCFiniteTimeAction* generateTriggerAction(const platform::PlistValue& element, TriggerCameraMove* trigger);

    // ---- effects, sounds and music ----
    CCSprite* playEffect(const std::string& effectName, CGPoint position) override;
    void playMeleeHit(int damageType, CGPoint position, int strength);
    BaseGameEntity* playItemEffect(const std::string& itemName, CGPoint position, bool add) override;
    void setupSpotlightSystem();
    void activateSpotlightSystemWithOpacity(float opacity, bool fade) override;
    void deactivateSpotlightSystem(bool fade) override;
    void hideParticles() override { particlesON_ = false; }
    void showParticles() override { particlesON_ = true; }
    bool particlesON() const override { return particlesON_; }
    float getSoundVolumeForObject(BaseGameEntity* source) const;
    void playSound(const std::string& fileName, BaseGameEntity* source) override;
    void playLoopedSound(const std::string& fileName, const std::string& loopID, float volume, BaseGameEntity* caller);
    void preloadSound(const std::string& fileName) override;
    void pauseBGMusic(bool fade) override;
    void resumeBGMusic(bool fade) override;
    bool BGMusicOn() const { return BGMusicOn_; }
    void setBGMusicOn(bool on) override { BGMusicOn_ = on; }
    // The melee pools: ten systems each, taken in turn.
    CCArray* fireParticleContainer() const { return fireParticleContainer_; }
    CCArray* frostParticleContainer() const { return frostParticleContainer_; }
    CCArray* coinEffectContainer() const { return coinEffectContainer_; }
    bool spotlightEnabled() const { return spotlightEnabled_; }
    MVSpotLight* spotlightLayer() const { return spotlightLayer_; }

    // ---- plain accessors ----
    const std::string& levelSelect() const { return levelSelect_; }
    bool loadingFailed() const { return loadingFailed_; }
    Player* player() const override { return player_; }
    CCNode* worldNode() override { return this; }
    // Replaces the player (retained); the loader makes its own.
    void setPlayer(Player* player);
    CGPoint playerSpawnPosition() const { return playerSpawnPosition_; }
    ControlLayer* controlLayer() const override { return controlLayer_; }
    CCLayer* actionLayer() const override { return actionLayer_; }
    CCLayer* roundedLayer() const { return roundedLayer_; }
    CCLayerColor* overlayLayer() const { return overlayLayer_; }
    CCLayerColor* infoTextBG() const { return infoTextBG_; }
    CCParallaxNode* parallax() const { return parallax_; }
    CCLayerColor* middleParallax() const { return middleParallax_; }
    CCLayerColor* frontParallax() const { return frontParallax_; }
    CCSprite* cameraTarget() const { return cameraTarget_; }
    ActionButton* actionButton() const override { return actionButton_; }
    CCSpriteSheetPlus* effectsSheet() const override { return effectsSheet_; }
    CCSpriteSheetPlus* tempEffectsSheet() const { return tempEffectsSheet_; }
    CCSpriteBatchNode* itemSheet() const { return itemSheet_; }
    CCSpriteBatchNode* blendedSheet() const { return blendedSheet_; }
    CCArray* refereceContainer() const override { return refereceContainer_; }
    CCArray* bigActionContainer() const override { return bigActionContainer_; }
    CCArray* preLaunchObjects() const { return preLaunchObjects_; }
    CCArray* periodicBlocks() const { return periodicBlocks_; }
    CCArray* stanceSensitiveBlocks() const { return stanceSensitiveBlocks_; }
    const std::unordered_map<std::string, CCArray*>& itemSensitiveGroup() const { return itemSensitiveGroup_; }
    // Global group id -> "YES": elements of these groups are not built.
    std::unordered_map<std::string, std::string>& bannedGlobalGroups() { return bannedGlobalGroups_; }
    WeatherManager* weatherManager() const { return weatherManager_; }
    const std::string& bgName() const { return bgName_; }
    float largestXPos() const { return largestXPos_; }
    CGSize screenSize() const override { return CGSizeMake(screenWidth_, screenHeight_); }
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
    bool deactivateInfoText() const { return deactivateInfoText_; }
    bool deactivateButton() const override { return deactivateButton_; }
    bool playerPropelled() const { return playerPropelled_; }
    BaseGameEntity* targetPointer() const { return targetPointer_; }

private:
    void initialLoading();
    void createMeleePools();
    // After a level without entry: the player stands at the start.
    void standAtEntry();
    // The level's weather manager with the kinds the level names; the storm stops with the level.
    void setupWeather(const std::vector<std::string>& kinds);
    void releaseWeather();
    // Before the level's triggers are read: their weather and lightning requests go to the weather
    // manager of the level in play, found when they run.
    static void connectWeatherTriggers();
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
    // A null byID registers only the "lockedTo" (enemies carry no "ID").
    void registerIDs(BaseGameEntity* object, const platform::PlistValue& element, CCArray* locked,
                     std::unordered_map<std::string, BaseGameEntity*>* byID);
    // Locks each object to the one its m_pID names (any entity kind); a lock that would close a
    // cycle or make a chain longer than kMaxLockDepth is refused with one log line, its object
    // left unlocked.
    void connectLockedObjects(CCArray* locked, const std::unordered_map<std::string, BaseGameEntity*>& byID);
    void forEachElement(const platform::PlistValue& level, const char* key,
                        const std::function<void(const platform::PlistValue&)>& build);
    void fileBlock(Block* block, const std::string& kind, const platform::PlistValue& element, bool resets);
    BlockItem* createItem(const platform::PlistValue& element, bool dropped);
    void fileInGroup(NSObject* object, const std::string& groupID);
    // The item dropper builds its pickups through createItem while the level loads.
    void installItemFactory();
    void removeItemFactory();

    // The pass's walk of one section list: object by object from `from` while below `count` and
    // the list's length, or through the section's index; both meet each object as the other does.
    void walkSectionList(CCArray* list, uint32_t from, uint32_t count, BaseGameEntity* object, LaserBeam* beam,
                         const CGRect& rect, float frameFactor);
    void walkIndexedSection(int section, CCArray* list, BaseGameEntity* object, const CGRect& rect, float frameFactor);
    void meetSectionObject(BaseGameEntity* object, LaserBeam* beam, BaseGameEntity* other, const CGRect& rect,
                           float frameFactor);
    // This pass's index of the section, built when it has none or its list changed.
    SectionIndex* sectionIndex(int section);
    static void addToIndex(SectionIndex* index, CCArray* list);
    static CGRect entityRect(const void* entity);
    // How many objects the movable blocks' boxes overlap, added up over the level, counted up to cap.
    uint64_t moverOverlaps(uint64_t cap) const;
    void endIndexedPass();

    // The pass's reactions.
    CCArray* registryFor(const BaseGameEntity* object) const;
    void collideWithBlock(BaseGameEntity* object, Block* block, float frameFactor);
    void laserMeetsBlock(LaserBeam* beam, Block* block, float frameFactor);
    void playerTouched(Block* block);
    void actorTouch(BaseGameEntity* object, CGRect rect);
    // Logs once per layer that a block type's reaction waits for its class.
    void skipReaction(int blockType);
    // A hit on a destructible block or a combination lock; true when it counted.
    bool hitBreakable(BaseGameEntity* target, int damage, int damageType, CGPoint point);

    void meleeParticles(int damageType, CGPoint position);
    // The camera step's last part: layer scales for the zoom and positions for the camera.
    void placeLayers();
    void tweenCameraOffset(float* offset, float* stored, float target, bool instant, float duration,
                           const std::string& easeType, int tag);
    // Sheets: the previous level's textures this one does not name; one level sheet.
    void loadLevelSheet(const std::string& name, const std::string& type);
    CCFiniteTimeAction* checkpointLeg(CCFiniteTimeAction* leg, float delay, const std::string& spawnGroup);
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
    std::vector<std::string> lessonPictures_;  // in the texture cache while the level lives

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
    BlockTextArea* activeInfoText_ = nullptr;  // the level holds its texts
    CCLayerColorBlank* introContainer_ = nullptr;  // a child of the HUD while it shows
    Block* activeActionTrigger_ = nullptr;  // the level holds its triggers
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
    int zoomTarget_ = 0;
    float zoomValue_ = 0;
    bool zoomActive_ = false;
    bool updateSectionView_ = false;
    bool shakeCamera_ = false;
    CGPoint shakeStrength_;
    bool cameraMoveActive_ = false;
    TriggerCameraMove* activeCameraMove_ = nullptr;  // not retained: the level holds its triggers
    int activeCameraMoveLock_ = 0;
    bool skippingCameraMove_ = false;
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
    std::vector<std::pair<std::string, CCParticleBatchNodeQuad*>> particleSheetKeeper_;  // first per type
    CCSpriteBatchNode* lightBatchNode_ = nullptr;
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
    // Crowded sections' indexes, made during a pass and dropped at its end (kept for their memory).
    std::vector<std::unique_ptr<SectionIndex>> sectionIndexes_;
    size_t sectionIndexesUsed_ = 0;
    std::vector<int32_t> sectionIndexOf_;  // per section: its index in this pass, or -1
    std::vector<int> indexedSections_;     // the sections indexed in this pass
    bool indexingPass_ = false;
    bool walkingIndex_ = false;           // a walk through an index is under way
    // movingBlocks_ by their boxes, built when first asked after the list changed.
    SectionIndex movingIndex_{&entityRect};
    bool movingIndexed_ = false;

    // Flow.
    bool enterCameraActive_ = false;
    bool teleportActive_ = false;
    float coinTimeCounter_ = 0;

    // Effects and sound.
    bool spotlightEnabled_ = false;
    MVSpotLight* spotlightLayer_ = nullptr;
    CCSprite* playerLight_ = nullptr;
    audio::SimpleAudioEngine* soundEngine_ = nullptr;
    DummyObject* collisionDummy_ = nullptr;  // retained
    WeatherManager* weatherManager_ = nullptr;
};

}  // namespace glimward
