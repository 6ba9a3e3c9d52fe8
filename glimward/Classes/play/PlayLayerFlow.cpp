// PlayLayer: the frame update and the player's flow through the level.
#include "AICommand.h"
#include "AppDelegate.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "sprites/CCSprite.h"
#include "platform/CCTouchDispatcher.h"
#include "director/CCDirector.h"
#include "nodes/CCScene.h"
#include "ControlLayer.h"
#include "EndLevelLayer.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "LevelScene.h"
#include "LevelValues.h"
#include "PauseLayer.h"
#include "PlayLayer.h"
#include "PlayRules.h"
#include "Player.h"
#include "WeatherManager.h"
#include "TeleportTrigger.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// The HUD gold counter is refreshed at most once per this many seconds, not every frame.
constexpr float kGoldStepSeconds = 0.15f;
constexpr float kWalkInDistance = 200;
constexpr float kWalkOutDistance = 340;
constexpr float kTimedEntrySeconds = 2.0f;
constexpr float kExitSeconds = 3.0f;

bool gamePaused() { return AppDelegate::get()->paused(); }

}  // namespace

// ---- the frame ----

void PlayLayer::update(float dt) {
    // Collisions and the camera get the factor from playFrameFactor, while the gold timer below
    // uses raw dt. The view rectangles are computed last, so they use the cameraPos_ that
    // updateCamera set in this same frame.
    const float f = playFrameFactor(dt);
    checkCollisions(f);
    updateCamera(f);
    if (weatherManager_) weatherManager_->updateWeather();
    updateVisibility();
    updateBGVisibility();
    // The light sits 2 points below the player. It moves only while spotlight mode is on and both
    // the light and the player exist.
    if (spotlightEnabled_ && playerLight_ && player_)
        playerLight_->setPosition(CGPointMake(player_->position().x, player_->position().y - 2));
    coinTimeCounter_ += dt;
    // With dt = 0.06 the counter reads 0.06, 0.12 and then 0.18, so the third frame refreshes the
    // HUD. It is then set to zero rather than reduced, so the extra 0.03 is dropped.
    if (coinTimeCounter_ >= kGoldStepSeconds) {
        coinTimeCounter_ = 0;
        if (controlLayer_) controlLayer_->updateGoldCounter();
    }
    // Each plane's view is taken from the camera scaled by that plane's rate. The action layer
    // uses cameraPos_ as is, the middle plane half of it and the front plane one and a half times
    // it. A camera at (400, 100) gives the middle plane (200, 50) and the front plane (600, 150).
    const CGSize screen = CGSizeMake(screenWidth_, screenHeight_);
    if (actionLayer_) screenRect_ = layerViewRect(cameraPos_, screen, actionLayer_->scale());
    if (middleParallax_)
        mgScreenRect_ =
            layerViewRect(CGPointMake(cameraPos_.x * 0.5f, cameraPos_.y * 0.5f), screen, middleParallax_->scale());
    if (frontParallax_)
        fgScreenRect_ =
            layerViewRect(CGPointMake(cameraPos_.x * 1.5f, cameraPos_.y * 1.5f), screen, frontParallax_->scale());
}

// ---- entry and exit ----

void PlayLayer::enterPlayer(bool fadeEntry) {
    // There are three entries. A walk-in is used when there is no fade and no saved level data.
    // Standing still is used when noEntry_ is set, which is only checked once the first case is
    // ruled out. Otherwise a timed entry runs. The intro text is shown in every case that gets
    // past this null check.
    if (!player_) return;
    if (!fadeEntry && !GameManager::sharedState()->savedLevelDataExists()) {
        // The walk-in disables the UI and shows the black bars with true, where the timed entry
        // passes false. The camera is locked on the spawn point.
        enterCameraActive_ = true;
        if (controlLayer_) {
            controlLayer_->setUIDeactivatedFull(true);
            controlLayer_->resetBlackBars();
            controlLayer_->showBlackBars(true);
        }
        const CGPoint start = player_->position();
        lockCamera(start, 0);
        // With lockCam2_ cleared, enterPlayerFinished will unlock the camera.
        lockCam2_ = false;
        // The commands are queued before the player is moved, and the goto aims at the captured
        // start. The player therefore idles 1 s at start.x - 200, walks back to its spawn, then
        // idles 0.1 s.
        player_->queueCommand(AICommandIdle::createIdleCommand(1.0f));
        player_->queueCommand(AICommandGoto::createGotoCommand(start));
        player_->queueCommand(AICommandIdle::createIdleCommand(0.1f));
        player_->setPosition(CGPointMake(start.x - kWalkInDistance, start.y));
        player_->setWaitingForCallback(true);
        player_->activateBrain();
    } else if (noEntry_) {
        // Standing still sets the idle animation after 0.1 s. It leaves the UI, bars and camera
        // alone and never sets enterCameraActive_.
        runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(0.1f),
                                        CCCallFunc::actionWithTarget(this, &PlayLayer::standAtEntry)));
    } else {
        enterCameraActive_ = true;
        if (controlLayer_) {
            controlLayer_->setUIDeactivatedFull(true);
            controlLayer_->resetBlackBars();
            controlLayer_->showBlackBars(false);
        }
        // After kTimedEntrySeconds, enterPlayerFinished gives the UI back and hides the bars.
        runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(kTimedEntrySeconds),
                                        CCCallFunc::actionWithTarget(this, &PlayLayer::enterPlayerFinished)));
    }
    showIntroText(introText_, introTextColor_);
}

void PlayLayer::standAtEntry() {
    if (!player_) return;
    // The animation state is reset first, so the next call starts idle1 from a cleared state.
    player_->resetAnimState();
    player_->runAnimation("idle1");
}

void PlayLayer::enterPlayerFinished() {
    // This undoes the entry's UI lock. The camera stays locked if something set lockCam2_ in the
    // meantime.
    enterCameraActive_ = false;
    if (controlLayer_) {
        controlLayer_->setUIDeactivatedFull(false);
        controlLayer_->hideBlackBars(false);
    }
    if (!lockCam2_) unlockCamera();
}

void PlayLayer::exitPlayer(bool stay) {
    // The UI goes off and the camera locks where the player stands. The player stays immune to
    // damage from here on.
    if (controlLayer_) {
        controlLayer_->setUIDeactivatedFull(true);
        controlLayer_->showBlackBars(false);
    }
    if (player_) {
        const CGPoint at = player_->position();
        lockCamera(at, 0);
        player_->setImmuneToDamage(true);
        if (!stay) {
            // A walking exit sends the player kWalkOutDistance to the right, then queues an idle
            // command with duration -1.
            player_->queueCommand(AICommandGoto::createGotoCommand(CGPointMake(at.x + kWalkOutDistance, at.y)));
            player_->queueCommand(AICommandIdle::createIdleCommand(-1));
            player_->activateBrain();
        }
    }
    // The end panel follows after kExitSeconds whether or not the walk has finished.
    runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(kExitSeconds),
                                    CCCallFunc::actionWithTarget(this, &PlayLayer::exitPlayerFinished)));
}

void PlayLayer::exitPlayerFinished() { endLevel(); }

// ---- teleports ----

void PlayLayer::teleportPlayer(Block* trigger) {
    // Nothing happens if the block is not a TeleportTrigger, if there is no player, or if a
    // teleport is already running. teleportActive_ stays true until finishTeleport clears it.
    auto* teleport = dynamic_cast<TeleportTrigger*>(trigger);
    if (teleportActive_ || !teleport || !player_) return;
    teleportActive_ = true;
    player_->lockActorForDuration(0);
    // In the fade path, the middle sequence runs in order: teleport, snap the camera, unlock the
    // player. finishTeleport runs once the fade is over.
    if (teleport->fadeTeleport()) {
        // The move happens while the screen is dark.
        fadeInOutWithDuration(2.0f,
                              CCSequence::actions(CCCallFuncND::actionWithTarget(teleport, &TeleportTrigger::activateTeleportFunc, player_),
                                                  CCCallFunc::actionWithTarget(this, &PlayLayer::quickCameraUpdate),
                                                  CCCallFunc::actionWithTarget(player_, &Player::unlockActor)),
                              CCCallFunc::actionWithTarget(this, &PlayLayer::finishTeleport));
        return;
    }
    // The camera hands the player back once it has caught up.
    unlockPending_ = true;
    teleport->activateTeleport(player_);
}

void PlayLayer::finishTeleport() {
    // This unlocks the player and allows the next teleport.
    if (player_) player_->unlockActor();
    teleportActive_ = false;
}

// ---- death and resets ----

void PlayLayer::playerDied(bool fullReset) {
    // Order matters here. Level objects are reset, the player is reset, and the view moves the
    // player to its spawn and snaps the camera. Only then is the player activated with
    // kCallSection and its position recorded as the last safe spot.
    GameManager* game = GameManager::sharedState();
    GameSoundManager::sharedManager()->stopAllLoopedSounds();
    if (controlLayer_) controlLayer_->fastUpdateGoldCounter();
    stopCameraMove();
    fadeOutInfoText(true);
    toggleBackground(true);
    // A full reset restores the level's spawn point and the default lives. A partial reset keeps
    // whatever spawn position and lives the player has.
    if (player_ && fullReset) {
        player_->setSpawnPosition(playerSpawnPosition_);
        player_->setPlayerLives(game->playerDefaultLives());
    }
    resetLevel(fullReset);
    if (player_) player_->resetObject();
    refreshView();
    if (player_) player_->activateObject(kCallSection);
    // With no player, the safe spot falls back to the origin.
    game->setLastSafeSpot(player_ ? player_->position() : CGPointZero);
    if (controlLayer_) controlLayer_->updatePlayerLives();
    // Only a full reset replays the entry. Music is switched back on after either kind of reset.
    if (fullReset) enterPlayer(fadeEntry_);
    BGMusicOn_ = true;
    resumeBGMusic(true);
}

void PlayLayer::resetToStart() {
    GameManager* game = GameManager::sharedState();
    // Saved level info is purged and the level made active again before the full reset. With
    // fadeEntry_ false and no saved data left, the entry that follows is the walk-in.
    game->purgeSavedLevelInfo();
    game->setActiveLevel(levelSelect_, 1.0f);
    playerDied(true);
}

void PlayLayer::resetLevel(bool full) {
    // Every referenced object gets a full or plain reset and is then deactivated with
    // kCallSection. A missing container does nothing.
    if (!refereceContainer_) return;
    for (uint32_t i = 0; i < refereceContainer_->count(); ++i) {
        BaseGameEntity* object = static_cast<BaseGameEntity*>(refereceContainer_->objectAtIndex(i));
        if (full) {
            object->fullResetObject();
        } else {
            object->resetObject();
        }
        object->deactivateObject(kCallSection);
    }
}

void PlayLayer::refreshView() {
    // The player is placed at its spawn before quickCameraUpdate, so the camera snaps to it. After
    // that the camera limits go to zero, the zoom target to 1 and both off-camera targets to 0.
    if (player_) player_->setPosition(player_->spawnPosition());
    quickCameraUpdate();
    cameraLimitTop_ = cameraLimitBottom_ = cameraLimitLeft_ = cameraLimitRight_ = 0;
    setZoomTargetValue(1, true, 0, "");
    setOffCameraXTarget(0, true, 0, "");
    setOffCameraYTarget(0, true, 0, "");
    staticCamera_ = false;
}

// ---- pausing ----

void PlayLayer::pauseGame() {
    // Music and looped sounds are paused and the pause menu is added above the layer. onExit then
    // sets the shared paused flag.
    pauseBGMusic(true);
    GameSoundManager::sharedManager()->pauseAllLoopedSounds();
    if (CCNode* scene = parent())
        if (PauseLayer* menu = PauseLayer::node()) scene->addChild(menu, kZPauseLayer);
    onExit();
}

void PlayLayer::resume() {
    // This resumes the sounds first. resumeGame only restarts the layer if it really was paused.
    resumeBGMusic(false);
    GameSoundManager::sharedManager()->resumeAllLoopedSounds();
    resumeGame();
    // A dialog held the touches without pausing: keys held through it act as held now.
    if (controlLayer_) controlLayer_->pressHeldKeysAgain();
}

void PlayLayer::resumeGame() {
    // dialogActive_ is always cleared. If the game was not paused, nothing else happens.
    dialogActive_ = false;
    if (!gamePaused()) return;
    // The flag must be cleared before onEnter, since onEnter returns early while paused.
    AppDelegate::get()->setPaused(false);
    if (controlLayer_) controlLayer_->resetUI();
    onEnter();
}

void PlayLayer::onExit() {
    // The paused flag guards against a second call. After pauseGame or endLevel has run, a further
    // onExit does not reach CCLayer::onExit again.
    if (gamePaused()) return;
    AppDelegate::get()->setPaused(true);
    CCLayer::onExit();
}

void PlayLayer::onEnter() {
    if (gamePaused()) return;
    CCLayer::onEnter();
}

// ---- the end ----

void PlayLayer::endLevel() {
    // This mirrors pauseGame with the end panel instead of the pause menu. It leaves the music and
    // looped sounds playing.
    if (CCNode* scene = parent())
        if (EndLevelLayer* panel = EndLevelLayer::initEndLevelLayer()) scene->addChild(panel, kZEndLevelPanel);
    onExit();
}

void PlayLayer::onEnd(NSObject* sender) {
    // Sounds, touches and actions are cleared before the level map scene replaces this one.
    beforeQuitCleanup();
    if (CCScene* map = LevelScene::scene()) CCDirector::sharedDirector()->replaceScene(map);
}

void PlayLayer::onNextLevel() {
    beforeQuitCleanup();
    GameManager* game = GameManager::sharedState();
    // The level number goes up by one before its file is loaded. From level 3, it sets 4 and loads
    // levelFileName(4).
    game->setCurrentLevel(game->currentLevel() + 1);
    AppDelegate::get()->runLoadingSceneWithoutFade(levelFileName(game->currentLevel()));
}

void PlayLayer::beforeQuitCleanup() {
    // The music fades, looped sounds stop, every touch delegate is removed, and the global time
    // warp returns to 1 before cleanup().
    GameSoundManager* sounds = GameSoundManager::sharedManager();
    sounds->fadeOutMusic(true);
    sounds->stopAllLoopedSounds();
    CCTouchDispatcher::sharedDispatcher()->removeAllDelegates();
    if (bigActionContainer_) bigActionContainer_->removeAllObjects();
    if (cameraTarget_) cameraTarget_->stopAllActions();
    GameManager::sharedState()->updateGlobalTimeWarp(1.0f);
    cleanup();
}

}  // namespace glimward
