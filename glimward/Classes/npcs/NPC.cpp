/*
 * Builds and runs an enemy driven by a definition dictionary. initWithType reads the dictionary
 * from NPCManager and sets up a frame sprite with a hidden flash copy, an animated sprite, or
 * both. It also makes particle systems, an animation manager and a state machine; setupSpecial
 * then applies one placement's values. The enemy stays hidden and unscheduled until
 * activateObject. While it is active, update drives the state machine, then movement, then a check
 * on whether it may be switched off again. takeDamage filters stomps and immunities before
 * lowering health. Health under 1 goes through NPCDeath to killNPC, which ends in
 * animationFinished or quietDeactivate. resetObject puts it back at its spawn and switches it off
 * without counting a kill.
 */
#include "NPC.h"

#include <cmath>

#include "AIBrain.h"
#include "BlockItem.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "CCAnimatedSprite.h"
#include "base/CCArray.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpriteSheetPlus.h"
#include "CCSpriteSolid.h"
#include "textures/CCTextureCache.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "ItemDropper.h"
#include "LevelValues.h"
#include "NPCAnimationManager.h"
#include "NPCManager.h"
#include "NPCStates.h"
#include "ObjectAnimationManager.h"
#include "PlayWorld.h"
#include "Player.h"
#include "StateMachine.h"
#include "base/ccCreate.h"
#include "support/ccRandom.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// Used both when a definition gives no aggroRange and when a placement gives no patrol distance.
constexpr float kDefaultRange = 200;
// Probe counters add up frame deltas and run a real probe only once they exceed this value.
constexpr float kProbeEvery = 5;
// How far below the NPC's rectangle the ground probe looks.
constexpr float kProbeDepth = 50;
constexpr float kAbortedChaseInterval = -20;
// Z order of the additive flash batch inside the action layer.
constexpr int kFlashZ = 91;
constexpr uint32_t kOrangeOutline = 0x0064FF;  // (255, 100, 0)
constexpr uint32_t kBlueOutline = 0xFF3200;    // (0, 50, 255)
// Number of debris pieces each death with a debris kind throws out.
constexpr int kDebrisPieces = 10;
// Delay before etheralTimeUp is scheduled to run after activateEtheral.
constexpr float kEtherealSeconds = 2.0f;

// A data name that stays inside the bundle; anything else is logged once per use and refused.
bool bundleName(const std::string& name, const char* what) {
    // A missing or empty name is refused without a log line, so an absent optional key simply
    // turns that feature off.
    if (name.empty()) return false;
    if (platform::isSafeRelativeName(name)) return true;
    platform::logLine(std::string("NPC: refused ") + what + " name outside the bundle: " + name);
    return false;
}

const platform::PlistValue& emptyDictionary() {
    // Built once and shared, so an unknown kind still goes through setup with an empty definition
    // instead of a null one.
    static const platform::PlistValue empty = platform::PlistValue::dict();
    return empty;
}

PlayWorld* currentWorld() { return GameManager::sharedState()->playWorld(); }
}  // namespace

float npcBaseSpeed(float definitionSpeed) {
    if (definitionSpeed == -1 || definitionSpeed == 0) return 1;
    if (definitionSpeed == -2) return 2;
    if (definitionSpeed == -3) return 3;
    return definitionSpeed;
}

CGPoint npcKickBack(const platform::PlistValue& definition) {
    // Only the exact point (-1, -1) becomes the default push (4, 4); every other value, (0, 0)
    // included, is kept.
    const CGPoint push = levelPoint(definition, "kickBack");
    return push.x == -1 && push.y == -1 ? CGPointMake(4, 4) : push;
}

// ---- creation ----

NPC* NPC::NPCWithType(const std::string& kind) {
    NPC* npc = new NPC();
    return ccAutoreleased(npc, npc->initWithType(kind));
}

NPC* NPC::node() {
    NPC* npc = new NPC();
    return ccAutoreleased(npc, npc->init());
}

bool NPC::init() {
    if (!SmartActor::init()) return false;
    // Every NPC starts as an enemy; setIgnoreDamage and the spawn path may change the type later.
    setMyType(kEntityEnemy);
    return true;
}

bool NPC::initWithType(const std::string& kind) {
    if (!init()) return false;
    const platform::PlistValue* found = NPCManager::instance()->getDefinition(kind);
    const platform::PlistValue& d = found ? *found : emptyDictionary();
    std::string sheet = levelString(d, "spriteSheet");
    // The alias "effectsSheet" stands for the shared effects sheet file.
    if (sheet == "effectsSheet") sheet = "Effects_spritesheet_01";
    CCTexture2D* texture = nullptr;
    if (bundleName(sheet, "sprite sheet")) texture = CCTextureCache::sharedTextureCache()->addImage(sheet + ".pvr.ccz");
    if (texture) {
        setTexture(texture);
        // An empty texture rect gives the NPC node itself no area to draw; what shows are the
        // child sprites added below.
        setTextureRect(CGRectZero);
    }
    setMBrain(AIBrain::brainWithOwner(this));
    startFrame_ = levelString(d, "texture");
    npcID_ = kind;
    useFlashSprite_ = false;
    // Frame-by-frame mode needs the start frame in the frame cache. A missing frame or a failed
    // init leaves no normal sprite and logs one line.
    if (levelBool(d, "useFBF")) {
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(startFrame_);
        // new leaves one reference; on success it is autoreleased and addChild keeps it, and on
        // failure it is released here.
        normalSprite_ = frame ? new CCSpritePlus() : nullptr;
        if (normalSprite_ && normalSprite_->init()) {
            normalSprite_->autorelease();
            normalSprite_->setDisplayFrame(frame);
        } else {
            if (normalSprite_) normalSprite_->release();
            normalSprite_ = nullptr;
            platform::logLine("NPC: " + kind + " has no sprite frame " + startFrame_);
        }
    }
    if (normalSprite_) {
        // The flash sprite shares the normal sprite's texture, is retained by the NPC until its
        // destructor, starts hidden and follows the normal sprite.
        if (normalSprite_->texture()) flashSprite_ = CCSpriteSolid::spriteWithTexture(normalSprite_->texture());
        if (flashSprite_) {
            flashSprite_->retain();
            flashSprite_->setVisible(false);
            useFlashSprite_ = flashSpriteEnabled_ = true;
            normalSprite_->setFollower(flashSprite_);
        }
        // Both sprites are centred in the NPC's content size.
        normalSprite_->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
        addChild(normalSprite_);
        setSprite(normalSprite_);
        activeSpriteMode_ = 0;
    }
    // When both sprite kinds exist, the animated one becomes the active sprite in mode 1 and the
    // flash sprite is switched off. The normal sprite stays a hidden child for switchToMode.
    if (levelBool(d, "usePA")) {
        const std::string description = levelString(d, "animDesc");
        if (bundleName(description, "animation description"))
            animatedSprite_ = CCAnimatedSprite::spriteWithAnimationDescription(description, texture);
        if (animatedSprite_) {
            animatedSprite_->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
            addChild(animatedSprite_);
            setSprite(animatedSprite_);
            activeSpriteMode_ = 1;
            flashSpriteEnabled_ = false;
        }
    }
    setAnimManager(NPCAnimationManager::managerWithOwner(this, kind));
    setMyType(kEntityEnemy);
    defaultAnimation_ = "walk";
    npcType_ = 0;
    // Runs after the sprites are set up, since setWidthAndHeight in setupNPC measures sprite().
    setupNPC(d);
    npcBounceValue_ = 0;
    // Everything stays hidden until activateObject shows it.
    setVisible(false);
    if (normalSprite_) normalSprite_->setVisible(false);
    if (animatedSprite_) animatedSprite_->setVisible(false);
    targetPlayer_ = GameManager::sharedState()->playerPointer();
    // The machine starts with one reference from new; the local reference is dropped once the NPC
    // holds it.
    StateMachine* machine = new StateMachine();
    machine->initWithType(this);
    setM_pStateMachine(machine);
    machine->release();
    // Comes last because entering the first state uses the machine and the animation manager set
    // up above.
    setupNPCInitialState();
    return true;
}

NPC::~NPC() {
    // Releases each reference this class retained: particles, dropper, effect sprite and its
    // animation, flash sprite and the animation manager.
    for (CCParticleSystemQuadExtra* system : {trailEffect_, getHitEffect_, spawnEffect_, deathEffect_, deathEffect2_})
        if (system) system->release();
    if (itemDropper_) itemDropper_->release();
    if (effectSpriteAnim_) effectSpriteAnim_->release();
    if (effectSprite_) effectSprite_->release();
    if (flashSprite_) flashSprite_->release();
    if (animManager_) {
        // Animations are released before the manager itself, here and in setAnimManager.
        animManager_->releaseAnimations();
        animManager_->release();
    }
}

void NPC::setAnimManager(NPCAnimationManager* manager) {
    if (manager == animManager_) return;
    // The new manager is retained before the old one is released; passing the same manager again
    // does nothing.
    if (manager) manager->retain();
    if (animManager_) {
        animManager_->releaseAnimations();
        animManager_->release();
    }
    animManager_ = manager;
}

CCParticleSystemQuadExtra* NPC::makeParticles(const platform::PlistValue& d, const std::string& key,
                                              const std::string& layer) {
    const std::string file = levelString(d, key);
    if (!bundleName(file, "particle")) return nullptr;
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) {
        platform::logLine("NPC: " + npcID_ + " cannot read particle file " + file);
        return nullptr;
    }
    // Each system is retained here and released in the destructor. It starts stopped and hidden
    // until activation or an effect restarts it.
    system->retain();
    system->setPositionType(kCCPositionTypeRelative);
    system->stopSystem();
    system->setVisible(false);
    // Without a play world the system exists but is never added to a layer.
    if (PlayWorld* play = currentWorld()) play->addParticleSystem(system, layer);
    return system;
}

void NPC::setupParticles(const platform::PlistValue& d) {
    // Systems marked "Behind" go to layer "P2", the others to "P1". Each use flag is set only when
    // its file loaded.
    if ((deathEffect_ = makeParticles(d, "deathEffect", levelBool(d, "deathEffectBehind") ? "P2" : "P1"))) {
        useDeathEffect_ = true;
        deathEffectDelay_ = levelReal(d, "deathEffectDelay");
        deathEffectOffset_ = levelPoint(d, "deathEffectOffset");
    }
    deathEffect2_ = makeParticles(d, "deathEffect2", levelBool(d, "deathEffect2Behind") ? "P2" : "P1");
    if ((trailEffect_ = makeParticles(d, "trailEffect", "P2"))) {
        useTrailEffect_ = true;
        trailEffectOffset_ = levelPoint(d, "trailEffectOffset");
    }
    if ((spawnEffect_ = makeParticles(d, "spawnEffect", levelBool(d, "spawnEffectBehind") ? "P2" : "P1"))) {
        useSpawnEffect_ = true;
        spawnEffectDelay_ = levelReal(d, "spawnEffectDelay");
        spawnEffectOffset_ = levelPoint(d, "spawnEffectOffset");
    }
}

void NPC::setupNPC(const platform::PlistValue& d) {
    damageType_ = kDamagePlain;
    // Speed gets a random bonus of up to 20% from this draw, e.g. base speed 2 with r = 0.5 gives
    // 2 * 1.1 = 2.2.
    const float r = float(ccRandom()) / 2147483648.0f;
    setSpeed(npcBaseSpeed(levelReal(d, "speed")) * (1 + 0.2f * r));
    setXMaxVel(speed());
    const float chase = levelReal(d, "chaseSpeed");
    // With no positive chase speed given, the NPC chases at its own randomised walking speed.
    chaseSpeed_ = chase > 0 ? chase : speed();
    setupParticles(d);
    setIdleTimer(levelReal(d, "idleTime"));
    aggroRange_ = levelInt(d, "aggroRange");
    if (aggroRange_ == 0) aggroRange_ = int(kDefaultRange);
    attackCooldown_ = levelReal(d, "attackCooldown");
    setStartHealth(levelInt(d, "health"));
    setHealth(startHealth());
    kickBack_ = npcKickBack(d);
    setJumpable(levelBool(d, "jumpable"));
    ignoreJumpDamage_ = levelBool(d, "ignoreJumpDamage");
    ignorePlayer_ = levelBool(d, "ignorePlayer");
    spriteSheet_ = levelString(d, "spriteSheet");
    setSpriteWidth(levelReal(d, "width"));
    setSpriteHeight(levelReal(d, "height"));
    setIgnoreDamage(levelBool(d, "ignoreDamage"));
    // When neither size is given, both are measured from the active sprite's texture rect.
    if (spriteWidth() == 0 && spriteHeight() == 0) setWidthAndHeight();
    immunity_ = kImmuneNone;
    // Immunity changes only when the key is present; otherwise it stays none.
    if (d.contains("immunity")) setImmunityForType(levelString(d, "immunity"));
    if (levelBool(d, "useEffect")) {
        useEffect_ = true;
        createEffectSprite(levelString(d, "effect"));
    }
    immuneToRanged_ = levelBool(d, "immuneToRanged");
    if (d.contains("getHitSound")) {
        getHitSound_ = levelString(d, "getHitSound");
        if (PlayWorld* play = currentWorld()) play->preloadSound(getHitSound_);
    }
    if ((getHitEffect_ = makeParticles(d, "getHitEffect", "P1"))) useGetHitEffect_ = true;
    // Only "bounce" selects the bounce-off death; any other value uses the death animation path.
    deathAnim_ = levelString(d, "deathAnim") == "bounce" ? 1 : 0;
    if (d.contains("defaultAnimation")) {
        // A name the definition itself animates is kept; others must be one of the constants.
        const std::string name = levelString(d, "defaultAnimation");
        // A name found under the definition's own "animations" is kept as is; any other name goes
        // through NPCManager::convertToTimeConstant.
        const bool defined = d.get("animations").isDict() && d.get("animations").contains(name);
        defaultAnimation_ = defined ? name : NPCManager::convertToTimeConstant(name);
    }
    // Colour strengths are stored as fractions and scaled by 255 here, e.g. 0.5 gives 127.5.
    frostStr_ = levelReal(d, "frostColorStr") * 255;
    fireStr_ = levelReal(d, "fireColorStr") * 255;
    baseStr_ = levelReal(d, "baseColorStr") * 255;
    unlockActor();
    dontReactToDamage_ = false;
    setBaseWidthAndHeight();
}

void NPC::setupSpecial(const platform::PlistValue& e) {
    // Placement values from one level entry override or add to what setupNPC read from the
    // definition.
    setStartPosition(levelPoint(e, "position"));
    maxPatrolDistance_ = levelReal(e, "patrolDistance");
    // A patrol distance of 0 or a missing one falls back to the default range.
    if (maxPatrolDistance_ == 0) maxPatrolDistance_ = kDefaultRange;
    setGroupID(levelString(e, "groupID"));
    callTriggerID_ = levelString(e, "callTriggerID");
    aggroCallTriggerID_ = levelString(e, "aggroCallTriggerID");
    spawnCallTriggerID_ = levelString(e, "spawnCallTriggerID");
    setSpawnedByTrigger(levelBool(e, "spawnedByTrigger"));
    startDirRight_ = levelBool(e, "startDirRight");
    flip(startDirRight_);
    respawn_ = levelBool(e, "respawn");
    respawnDelay_ = levelReal(e, "respawnDelay");
    respawnDelayVar_ = levelReal(e, "respawnDelayVar");
    setDontDie(levelBool(e, "dontDie"));
    playSpawn_ = levelBool(e, "playSpawn");
    spawnDelay_ = levelReal(e, "spawnDelay");
    // A placement can switch damage ignoring on, but not off when the definition already set it.
    if (!ignoreDamage()) setIgnoreDamage(levelBool(e, "ignoreDamage"));
    // Only a nonzero placement range overrides the definition's aggroRange.
    if (const int range = int(levelReal(e, "aggroRange"))) aggroRange_ = range;
    if (e.contains("scale")) {
        const CGPoint scale = levelPoint(e, "scale");
        setScaleX(scale.x);
        setScaleY(scale.y);
    }
}

void NPC::setupNPCInitialState() { startInState(NPCPatrolState::instance(), NPCGlobalState::instance()); }

// The states are set directly, not through changeState, so nothing is exited. Both are then
// entered, current state first.
void NPC::startInState(State* state, State* global) {
    StateMachine* machine = m_pStateMachine();
    if (!machine) return;
    setLastState(state);
    setDefaultState(state);
    machine->setM_pCurrentState(state);
    machine->setM_pGlobalState(global);
    enterNPCInitialState();
}

void NPC::enterNPCInitialState() {
    StateMachine* machine = m_pStateMachine();
    if (machine->m_pCurrentState()) machine->m_pCurrentState()->enter(this);
    if (machine->m_pGlobalState()) machine->m_pGlobalState()->enter(this);
}

void NPC::setIgnoreDamage(bool ignore) {
    Actor::setIgnoreDamage(ignore);
    // Ignoring damage turns the NPC into a plain actor. Switching it off here leaves the type
    // unchanged; animationFinished("spawn") sets the type again from ignoreDamage().
    if (ignore) setMyType(kEntityActor);
}

// ---- frame ----

void NPC::update(float seconds) {
    // The state machine decides first, movement then applies the result, and the deactivation
    // check runs last on the new position.
    const float delta = getDeltaValue(seconds);
    if (m_pStateMachine()) m_pStateMachine()->update(delta);
    updateMovement(delta);
    checkForDeactivation();
}

void NPC::checkForDeactivation() {
    // Only a patrolling NPC is switched off, and only when neither its current section nor its
    // spawn section is active.
    if (m_pActiveState() != kStatePatrol) return;
    PlayWorld* play = currentWorld();
    if (!play) return;
    if (!play->isSectionActive(play->sectionForPos(position())) &&
        !play->isSectionActive(play->sectionForPos(spawnPosition())))
        deactivateObject(kCallSection);
}

// ---- activation ----

bool NPC::shouldActivate(int callType) const {
    // A trigger-spawned NPC waits for a call other than a section call, and a sleeping or already
    // active one is left alone.
    if (activated() || sleeping()) return false;
    if (spawnedByTrigger()) return callType != kCallSection;
    return true;
}

void NPC::activateObject(int callType) {
    if (!shouldActivate(callType)) return;
    setVisible(true);
    if (sprite()) sprite()->setVisible(true);
    setActivated(true);
    // The first spawn may hide the NPC again and hold it idle until its spawn animation shows it.
    runFirstSpawn();
    scheduleUpdate();
    if (PlayWorld* play = currentWorld()) play->registerForCollision(this);
    runAnimation(defaultAnimation_);
    addToParent();
    for (CCParticleSystemQuadExtra* system : {getHitEffect_, deathEffect_, deathEffect2_})
        if (system) system->setVisible(true);
    if (trailEffect_) {
        trailEffect_->resetSystem();
        trailEffect_->setVisible(true);
    }
}

void NPC::deactivateObject(int callType) {
    setActivated(false);
    setVisible(false);
    if (sprite()) sprite()->setVisible(false);
    if (PlayWorld* play = currentWorld()) play->unregisterFromCollision(this);
    unscheduleAllSelectors();
    stopAllActions();
    if (sprite()) sprite()->stopAllActions();
    resetAnimState();
    if (trailEffect_) trailEffect_->stopSystem();
    // A direct call counts as a kill: the NPC fires its group trigger and drops its items. Section
    // calls switch it off quietly.
    if (callType == kCallDirect) {
        // Switched off by a group call or a brain: it counts as a kill.
        setKeyActive(true);
        deathCall();
        if (itemDropper_) itemDropper_->spawnItemsAtPosition(position());
    }
    removeFromParent();
}

void NPC::resetObject() {
    // Returns early when skipReset() is set, leaving the NPC as it is.
    if (skipReset()) return;
    if (itemDropper_) itemDropper_->resetObject();
    setKeyActive(false);
    setDead(false);
    if (sprite()) sprite()->setOpacity(255);
    setRotation(0);
    setSleeping(defaultSleeping());
    awareOfPlayer_ = false;
    setHealth(startHealth());
    unlockActor();
    unfreezeActor();
    dontReactToDamage_ = false;
    setBrainOverride(false);
    // Clearing both flags lets the spawn and aggro trigger calls fire again after the next
    // activation.
    firstAggro_ = firstSpawn_ = false;
    flip(startDirRight_);
    purgeBrain();
    specificReset();
    // The state is fully reset and the NPC is back at its spawn point before the initial states
    // are entered again. It is then switched off by a section call, so there is no kill and no
    // drop.
    setPosition(spawnPosition());
    setupNPCInitialState();
    deactivateObject(kCallSection);
}

// ---- behaviour ----

void NPC::activateChaseMode() {
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChaseState::instance());
}

void NPC::abortChase() {
    // Only a chase can be aborted. The NPC returns to patrol, and a negative check interval is
    // stored in playerCheckInterval_.
    if (m_pActiveState() != kStateChase) return;
    Actor::unlockActor();
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCPatrolState::instance());
    playerCheckInterval_ = kAbortedChaseInterval;
}

void NPC::revertToPreviousState() {
    if (m_pStateMachine()) m_pStateMachine()->revertToPreviousState();
}

void NPC::idleThroughCooldown(float idleTimer) {
    // With no cooldown the NPC is ready again at once, without idling.
    if (attackCooldown() == 0) {
        resetAttack();
        return;
    }
    setIdleTimer(idleTimer);
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCIdleState::instance());
    // After the cooldown the NPC returns to the state it had before the idle and only then becomes
    // ready to attack.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(attackCooldown()),
                                  CCCallFunc::actionWithTarget(this, &NPC::revertToPreviousState),
                                  CCCallFunc::actionWithTarget(this, &NPC::resetAttack)));
}

// ---- probes ----

bool NPC::groundExists(float delta) {
    // While charging or moving vertically, ground is assumed. Between probes it also reports
    // ground, so an edge is noticed only when a probe runs.
    if (m_pActiveState() == kStateCharge || yVelocity() < -1 || yVelocity() > 0) return true;
    // With delta 1 per call, the counter reaches 6 after six calls and the seventh call probes and
    // resets it.
    if (checkCounter_ <= kProbeEvery) {
        checkCounter_ += delta;
        return true;
    }
    checkCounter_ = 0;
    PlayWorld* play = currentWorld();
    if (!play) return true;
    CGRect r = rect();
    // The probe is the NPC's own rectangle, moved two widths ahead in the facing direction and 50
    // units down.
    r.origin.x += getDirection() * 2 * r.size.width;
    r.origin.y -= kProbeDepth;
    return play->willCollide(r, false);
}

bool NPC::wallExists(float delta) {
    // Between probes no wall is reported.
    if (checkCounter2_ <= kProbeEvery) {
        checkCounter2_ += delta;
        return false;
    }
    checkCounter2_ = 0;
    PlayWorld* play = currentWorld();
    if (!play) return false;
    CGRect r = rect();
    r.origin.x += getDirection() * 2 * r.size.width;
    // The probe covers the middle half of the body, two widths ahead, e.g. height 40 gives a strip
    // 20 high starting 10 up.
    r.origin.y += r.size.height / 4;
    r.size.height /= 2;
    return play->willCollide(r, false, true, true);
}

bool NPC::canSeePlayer() const {
    // The player is seen only while the NPC's sprite is on screen and the player is on the side it
    // faces. A player at the same x counts only when the NPC faces right.
    if (!targetPlayer_ || !sprite() || !sprite()->isOnScreen()) return false;
    const bool right = getDirection() > 0;
    return right ? targetPlayer_->position().x >= position().x : targetPlayer_->position().x < position().x;
}

// ---- facing ----

bool NPC::bodyFlipped() const { return sprite() ? sprite()->flipX() : flipX(); }

// A flipped body faces right, so flipX true gives +1.
float NPC::getDirection() const { return bodyFlipped() ? 1.0f : -1.0f; }

void NPC::flip(bool faceRight) {
    if (sprite())
        sprite()->setFlipX(faceRight);
    else
        setFlipX(faceRight);
}

bool NPC::isFlipped() const { return bodyFlipped(); }

void NPC::turnAround() { flip(!bodyFlipped()); }

void NPC::facePlayer() {
    if (targetPlayer_) turnTowardsPosition(targetPlayer_->position().x);
}

// A position at the NPC's own x, or to its right, makes it face right.
void NPC::turnTowardsPosition(float x) { flip(!(x < position().x)); }

void NPC::hitLeft() {
    // A hit on its left side turns it to face right, away from that side; hitRight does the
    // reverse.
    setXVelocity(0);
    abortChase();
    flip(true);
}

void NPC::hitRight() {
    setXVelocity(0);
    abortChase();
    flip(false);
}

void NPC::resetAnimState() {
    if (animManager_) animManager_->resetAnimState();
}

void NPC::runAnimation(const std::string& name) {
    if (animManager_) animManager_->runAnimation(name);
}

// ---- sprites ----

void NPC::switchToMode(int mode) {
    // Mode 1 is the animated sprite, any other mode the normal sprite. A missing target sprite
    // leaves the current mode as it is.
    if (mode == activeSpriteMode_) return;
    CCSpritePlus* next = mode == 1 ? static_cast<CCSpritePlus*>(animatedSprite_) : normalSprite_;
    if (!next) return;
    CCSpritePlus* current = sprite();
    if (current) {
        current->stopAllActions();
        current->setVisible(false);
        current->deactivateStroke();
        // The new sprite takes over the old one's tint and facing, so the switch does not show.
        next->setColor(current->color());
        next->setFlipX(current->flipX());
    }
    setSprite(next);
    // The flash copy follows only the normal sprite, so it is hidden and switched off in animated
    // mode.
    if (mode == 1) {
        if (flashSprite_) {
            flashSprite_->stopAllActions();
            flashSprite_->setVisible(false);
        }
        flashSpriteEnabled_ = false;
    } else {
        flashSpriteEnabled_ = true;
    }
    next->stopAllActions();
    next->setVisible(true);
    activeSpriteMode_ = mode;
}

void NPC::setWidthAndHeight() {
    if (!sprite()) return;
    setSpriteWidth(sprite()->textureRect().size.width);
    setSpriteHeight(sprite()->textureRect().size.height);
    setBaseWidthAndHeight();
}

void NPC::createEffectSprite(const std::string& effectName) {
    // The effect must have a first frame named effectName_001.png in the frame cache; otherwise
    // one line is logged and there is no effect sprite.
    CCSprite* effect = CCSprite::spriteWithSpriteFrameName(effectName + "_001.png");
    if (!effect) {
        platform::logLine("NPC: " + npcID_ + " has no effect frame " + effectName + "_001.png");
        return;
    }
    effectSprite_ = effect;
    effectSprite_->retain();
    effectSpriteAnim_ = ObjectAnimationManager::sharedState()->createEffectAnimation(effectName, effectSprite_);
    if (effectSpriteAnim_) effectSpriteAnim_->retain();
    effectSprite_->setVisible(false);
    // The effect goes into the batch for this NPC's sprite sheet, so that sheet must hold its
    // frames.
    if (PlayWorld* play = currentWorld()) play->placeIntoSpriteBatchNode(effectSprite_, 0, spriteSheet_, "NPC");
}

CGRect NPC::viewBoundingBox() {
    CCSpritePlus* body = sprite();
    CGSize size = CGSizeZero;
    // Animated sprites are measured by content size, others by texture rect. With no sprite the
    // box is an empty rectangle at the position.
    if (auto* animated = dynamic_cast<CCAnimatedSprite*>(body))
        size = animated->contentSize();
    else if (body)
        size = body->textureRect().size;
    return CGRectMake(position().x - size.width / 2, position().y - size.height / 2, size.width, size.height);
}

void NPC::moveToFlashParent() {
    // The additive flash batch is made on first use from the texture of the NPC's current batch.
    // It is made only when the parent container is a batch node and a play world with an action
    // layer exists.
    if (!flashBatch_) {
        PlayWorld* play = currentWorld();
        CCSpriteBatchNode* normal = dynamic_cast<CCSpriteBatchNode*>(parentContainer());
        if (play && play->actionLayer() && normal) {
            flashBatch_ = CCSpriteBatchNode::batchNodeWithTexture(normal->texture());
            play->actionLayer()->addChild(flashBatch_, kFlashZ);
            setFlashParent(flashBatch_);
            flashBatch_->setAddDrawMode(true);
        }
    }
    BaseGameEntity::moveToFlashParent();
    if (flashBatch_) flashBatch_->setVisible(true);
}

void NPC::moveToNormalParent() {
    BaseGameEntity::moveToNormalParent();
    // The flash batch is shared and only hidden, so it is reused next time.
    if (flashBatch_) flashBatch_->setVisible(false);
}

void NPC::setItemDropper(ItemDropper* dropper) {
    if (dropper == itemDropper_) return;
    if (dropper) dropper->retain();
    if (itemDropper_) itemDropper_->release();
    itemDropper_ = dropper;
}

void NPC::setImmunityForType(const std::string& type) {
    // Only the exact strings "Fire" and "Frost" are recognised; any other string means no
    // immunity.
    immunity_ = type == "Fire" ? kImmuneFire : type == "Frost" ? kImmuneFrost : kImmuneNone;
}

int NPC::stringToProjectileType(const std::string& type) {
    return type == "Fire" ? kDamageFire : type == "Frost" ? kDamageFrost : kDamagePlain;
}

void NPC::restoreColor() {
    if (sprite()) sprite()->setColor(ccColor3B{255, 255, 255});
}

void NPC::activateEtheral() {
    setEtheralMode(true);
    schedule(&NPC::etheralTimeUp, kEtherealSeconds);
}

// ---- transforms ----

void NPC::setPosition(CGPoint position) {
    SmartActor::setPosition(position);
    // The flash copy sits at the same point as the NPC; the trail is kept at its offset.
    if (flashSprite_) flashSprite_->setPosition(position);
    if (trailEffect_)
        trailEffect_->setPosition(CGPointMake(position.x + trailEffectOffset_.x, position.y + trailEffectOffset_.y));
}

void NPC::setScaleX(float scaleX) {
    SmartActor::setScaleX(scaleX);
    if (flashSprite_) flashSprite_->setScaleX(scaleX);
}

void NPC::setScaleY(float scaleY) {
    SmartActor::setScaleY(scaleY);
    if (flashSprite_) flashSprite_->setScaleY(scaleY);
}

void NPC::setScale(float scale) {
    SmartActor::setScale(scale);
    if (flashSprite_) flashSprite_->setScale(scale);
}

void NPC::setRotation(float rotation) {
    SmartActor::setRotation(rotation);
    if (flashSprite_) flashSprite_->setRotation(rotation);
}

void NPC::setColor(ccColor3B color) {
    // The active sprite is tinted first, then the node itself.
    if (sprite()) sprite()->setColor(color);
    SmartActor::setColor(color);
}

void NPC::applyTimeWarp(float value, float duration) {
    // A dead NPC ignores time warps; for a live one the animation speed follows the new warp.
    if (dead()) return;
    SmartActor::applyTimeWarp(value, duration);
    if (animManager_) animManager_->applyTimeWarp(timeWarp());
}

void NPC::groupCall(const std::string& groupID, bool wake) {
    // An empty ID or "0" means no group to call.
    if (groupID.empty() || groupID == "0") return;
    if (PlayWorld* play = currentWorld()) play->activateGroupID(groupID, 0, wake, false, kCallDirect);
}

// ---- damage ----

bool NPC::takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int damageType,
                             float extra) {
    // The part number is dropped; every part takes damage as the whole body.
    return takeDamage(source, pushX, pushY, damage, damageType, extra);
}

bool NPC::takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) {
    // The stomp test comes before the activation test. A stomp-proof NPC with a "duck" animation
    // ducks, idles indefinitely (timer -1) and freezes, and takes no damage either way.
    if (damageType == kDamagePlain && ignoreJumpDamage_) {
        // A stomp makes it duck instead, when it can.
        if (!animManager_ || animManager_->getPrio("duck") == NPCAnimationManager::kUnknownPrio) return false;
        setIdleTimer(-1);
        if (m_pStateMachine()) m_pStateMachine()->changeState(NPCIdleState::instance());
        resetAnimState();
        runAnimation("duck");
        freezeActor();
        return false;
    }
    if (!activated()) return false;
    // An unaware NPC that does not ignore the player starts chasing whoever hit it, unless its
    // brain is overridden.
    if (!brainOverride() && m_pActiveState() != kStateChase && !ignorePlayer_ && !awareOfPlayer_) activateChaseMode();
    const bool fire = damageType == kDamageFire || damageType == kDamageMeleeFire;
    const bool frost = damageType == kDamageFrost || damageType == kDamageMeleeFrost;
    // Element immunity blocks both the ranged and the melee form of that element, with an orange
    // outline for fire and a blue one for frost.
    if ((immunity_ == kImmuneFire && fire) || (immunity_ == kImmuneFrost && frost)) {
        showBlockedHit(immunity_ == kImmuneFire ? kOrangeOutline : kBlueOutline);
        return false;
    }
    const bool ranged = damageType == kDamageFire || damageType == kDamageFrost;
    const bool melee = damageType == kDamageMeleeFire || damageType == kDamageMeleeFrost;
    if ((immuneToRanged_ && ranged) || (immuneToMelee_ && melee)) {
        showBlockedHit(damageType == kDamageFire ? kOrangeOutline : kBlueOutline);
        return false;
    }
    // A source to the right or at the same x sets -1; bounceOffAndFade uses this value to fly away
    // from the hit.
    lastDamageDir_ = source.x >= position().x ? -1 : 1;
    setHealth(health() - damage);
    if (PlayWorld* play = currentWorld()) play->playSound(getHitSound_, this);
    if (useGetHitEffect_) restartAt(getHitEffect_, position());
    // Any health under 1 ends in death, e.g. health 3 hit for 3 gives 0.
    if (health() < 1) {
        NPCDeath();
        if (useDeathEffect_) {
            if (deathEffectDelay_ <= 0)
                playDeathEffect();
            else
                runAction(CCSequence::actions(CCDelayTime::actionWithDuration(deathEffectDelay_),
                                              CCCallFunc::actionWithTarget(this, &NPC::playDeathEffect)));
        }
    } else if (!dontReactToDamage_) {
        runAnimation("getHit");
    }
    // The push points away from the source: a source on the left gives +pushX.
    if (source.x < position().x)
        propellActor(pushX, pushY, false);
    else
        propellActor(-pushX, pushY, false);
    tintToDamage(damageType);
    tookDamage(damage);
    return true;
}

void NPC::tintToDamage(int damageType) { playFlashEffect(); }

void NPC::restartAt(CCParticleSystemQuadExtra* system, CGPoint at) {
    if (!system) return;
    system->setPosition(at);
    system->resetSystem();
}

// ---- death ----

void NPC::NPCDeath() {
    // The NPC stops being active before the trigger and the drops, so its group check counts it
    // out.
    stopAllActions();
    if (animManager_) animManager_->overridePrio();
    setActivated(false);
    deathCall();
    if (itemDropper_) itemDropper_->spawnItemsAtPosition(position());
    // An NPC that may not die drops its items and fires triggers, then recovers at once instead of
    // dying.
    if (dontDie())
        resetAttack();
    else
        killNPC();
}

void NPC::deathCall() {
    // The trigger fires only when this NPC has a call ID and no other enemy in its group is alive.
    if (callTriggerID_.empty() || callTriggerID_ == "0" || !checkIfMyGroupIsDead()) return;
    if (PlayWorld* play = currentWorld()) play->activateGroupID(callTriggerID_, 0, false, false, kCallDirect);
}

bool NPC::checkIfMyGroupIsDead() const {
    PlayWorld* play = currentWorld();
    CCArray* group = play ? play->getGroup(groupID()) : nullptr;
    // With no group found the NPC counts as the last one alive. Members that are the NPC itself,
    // not enemies, or already dead are skipped.
    if (!group) return true;
    for (uint32_t i = 0; i < group->count(); ++i) {
        auto* member = dynamic_cast<Actor*>(group->objectAtIndex(i));
        if (member && member->m_iID() != m_iID() && member->myType() == kEntityEnemy && !member->dead()) return false;
    }
    return true;
}

void NPC::killNPC() {
    setDead(true);
    setSleeping(true);
    freezeActor();
    runAnimation("death");
    // When the manager knows a "death" animation, that animation ends the death through
    // animationFinished and only the trail is stopped here. Otherwise the NPC bounces off or
    // finishes at once.
    if (animManager_ && animManager_->getPrio("death") != NPCAnimationManager::kUnknownPrio) {
        stopParticles(trailEffect_);
        return;
    }
    if (deathAnim_ == 1)
        bounceOffAndFade();
    else
        animationFinished("death");
}

void NPC::stopParticles(CCParticleSystemQuadExtra* system) {
    if (system) system->stopSystem();
}

void NPC::bounceOffAndFade() {
    setDead(true);
    setSleeping(true);
    // Leaving collision first stops the flying body from being hit or touched.
    if (PlayWorld* play = currentWorld()) play->unregisterFromCollision(this);
    stopAllActions();
    const float a = randomFloatBetween(50, 125);
    const float b = randomFloatBetween(75, 150);
    const float turns = randomFloatBetween(1, 2);
    const float d = float(lastDamageDir_);
    _ccBezierConfig arc;
    // Offsets are relative to the start point, e.g. a = 100, b = 100 and direction 1 gives an arc
    // to (100, -100) with controls at (50, 100) and (100, 0). It spins 1 to 2 turns over one
    // second, then quietDeactivate runs.
    arc.endPosition = CGPointMake(a * d, -b);
    arc.controlPoint_1 = CGPointMake(0.5f * a * d, b);
    arc.controlPoint_2 = CGPointMake(a * d, 0);
    runAction(CCSequence::actions(CCSpawn::actions(CCBezierBy::actionWithDuration(1.0f, arc),
                                                   CCRotateBy::actionWithDuration(1.0f, turns * 360)),
                                  CCCallFunc::actionWithTarget(this, &NPC::quietDeactivate)));
    // The fade runs on the sprite and lasts as long as the arc.
    if (sprite()) sprite()->runAction(CCFadeOut::actionWithDuration(1.0f));
}

void NPC::spinDebris(const std::string& frame, bool scaled, const DebrisPop* pop) {
    PlayWorld* play = currentWorld();
    // Only a BlockItem piece is handled; any other result, or no world, throws nothing.
    auto* piece = play ? dynamic_cast<BlockItem*>(play->playItemEffect(frame, position(), true)) : nullptr;
    if (!piece) return;
    // A batch draws only its own texture: the enemy's sheet (armour parts), the effects sheet (bones),
    // or, holding neither, the action layer, where the piece draws on its own.
    CCNode* holder = play->actionLayer();
    for (CCSpriteBatchNode* sheet : {dynamic_cast<CCSpriteBatchNode*>(parentContainer()),
                                     static_cast<CCSpriteBatchNode*>(play->effectsSheet())})
        if (sheet && sheet->texture() == piece->texture()) {
            holder = sheet;
            break;
        }
    piece->setParentContainer(holder);
    piece->setObjectZ(0);
    // Only an active piece is added to its parent at once.
    if (piece->activated()) piece->addToParent();
    // Armour pieces are scaled up by up to a quarter at random.
    if (scaled) piece->setScale(1 + 0.25f * float(randomUnitDraw()));
    // Without a pop the piece keeps the velocities from its own setup.
    if (pop) {
        piece->setXVelDefault(pop->xAround);
        piece->setXVelVar(pop->xSpread);
        piece->setYVelDefault(pop->yAround);
        piece->setYVelVar(pop->ySpread);
        piece->updateStartVelocity();
    }
    piece->setRotation(randomFloatBetween(0, 360));
    // Each piece spins forever at a random rate of up to one turn per second.
    piece->runAction(CCRepeatForever::actionWithAction(
        CCRotateBy::actionWithDuration(1.0f, randomFloatBetween(0, 360))));
}

NPC::Debris NPC::debrisOf(const std::string& kind) {
    // Matches exact kind names, except for armour, which is any kind whose name contains "Knight".
    if (kind == "Skeleton" || kind == "SkelelingCharger") return Debris::kBones;
    if (kind.find("Knight") != std::string::npos) return Debris::kArmour;
    if (kind == "ZombieBunny") return Debris::kZombie;
    return Debris::kNone;
}

std::string NPC::debrisFrame(const std::string& kind, int piece) {
    char frame[64];
    switch (debrisOf(kind)) {
        case Debris::kBones:
            // Piece numbers are padded to two digits, e.g. piece 3 gives Bone_03_001.png; armour
            // frames use the kind name and an unpadded number, such as K_p_3_001.png for kind K.
            std::snprintf(frame, sizeof frame, "Bone_%02d_001.png", piece);
            return frame;
        case Debris::kArmour:
            return kind + "_p_" + std::to_string(piece) + "_001.png";
        case Debris::kZombie:
            std::snprintf(frame, sizeof frame, "ZombiePart_%02d_001.png", piece);
            return frame;
        case Debris::kNone:
            break;
    }
    // Kinds without debris get an empty frame name.
    return {};
}

void NPC::playDeathEffect() {
    // Both death systems restart at the same offset point.
    const CGPoint at = CGPointMake(position().x + deathEffectOffset_.x, position().y + deathEffectOffset_.y);
    restartAt(deathEffect_, at);
    restartAt(deathEffect2_, at);
    static constexpr DebrisPop kArmourPop{0, 2, 2, 2}, kZombiePop{0, 4, 4, 3};
    const Debris debris = debrisOf(npcID_);
    if (debris == Debris::kNone) {
        randomFloatBetween(1, 5);  // the draw every death takes, so that recorded runs replay alike
        return;
    }
    const DebrisPop* pop = debris == Debris::kArmour ? &kArmourPop : debris == Debris::kZombie ? &kZombiePop : nullptr;
    // Each piece index is a random draw truncated to an integer, e.g. 3.7 gives piece 3. Only
    // armour pieces are rescaled, and bones get no pop.
    for (int piece = 0; piece < kDebrisPieces; ++piece)
        spinDebris(debrisFrame(npcID_, int(randomFloatBetween(1, 5))), debris == Debris::kArmour, pop);
}

void NPC::animationFinished(const std::string& name) {
    if (name == "death") {
        setDead(true);
        setSleeping(true);
        // The dying sprite drops from full to 150 opacity, blinks 12 times in 0.8 s and then
        // switches the NPC off. Without a sprite the NPC is switched off at once.
        if (CCSpritePlus* body = sprite())
            body->runAction(CCSequence::actions(CCActionTween::actionWithDuration(0.1f, "opacity", 255, 150),
                                                CCBlink::actionWithDuration(0.8f, 12),
                                                CCCallFunc::actionWithTarget(this, &NPC::quietDeactivate)));
        else
            quietDeactivate();
        return;
    }
    if (name == "attack") {
        attackFinished();
        // After an attack, any queued animation starts.
        if (animManager_) animManager_->runQueuedAnimation();
        return;
    }
    if (name == "duck") {
        duckFinished();
        return;
    }
    if (name == "spawn") {
        // When the spawn ends, the spawning type gives way to enemy, or actor when ignoring
        // damage, and the NPC enters its default state and animation.
        setMyType(ignoreDamage() ? kEntityActor : kEntityEnemy);
        awareOfPlayer_ = false;
        if (m_pStateMachine() && defaultState()) m_pStateMachine()->changeState(defaultState());
        resetAnimState();
        runAnimation(defaultAnimation_);
        return;
    }
    // Any other finished animation lets the queue continue.
    if (animManager_) animManager_->runQueuedAnimation();
}

void NPC::duckFinished() {
    unfreezeActor();
    // After a duck the NPC thaws and may attack again; it also marks its idle as finished.
    readyToAttack_ = true;
    setIdleFinished(true);
    if (animManager_) animManager_->runQueuedAnimation();
}

void NPC::resetAttack() {
    unfreezeActor();
    readyToAttack_ = true;
    dontReactToDamage_ = false;
}

// ---- spawn and aggro ----

void NPC::runFirstSpawn() {
    // Runs once per life of the NPC; resetObject clears the flag again.
    if (firstSpawn_) return;
    firstSpawn_ = true;
    groupCall(spawnCallTriggerID_, true);
    if (!playSpawn_) return;
    // The NPC is marked as spawning and idles without end (timer -1), hidden until its spawn
    // animation shows it.
    setMyType(kEntitySpawningEnemy);
    awareOfPlayer_ = true;
    setIdleTimer(-1);
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCIdleState::instance());
    setVisible(false);
    if (sprite()) sprite()->setVisible(false);
    if (spawnDelay_ != 0)
        runAction(CCSequence::actions(CCDelayTime::actionWithDuration(spawnDelay_),
                                      CCCallFunc::actionWithTarget(this, &NPC::playSpawnAnimation)));
    else
        playSpawnAnimation();
}

void NPC::playSpawnAnimation() {
    // A delayed spawn is dropped when the NPC was switched off meanwhile.
    if (!activated()) return;
    setVisible(true);
    if (sprite()) sprite()->setVisible(true);
    resetAnimState();
    runAnimation("spawn");
    // Without a "spawn" animation, the spawn finishes at once and a Cloud effect covers the NPC.
    // The cloud is scaled up only when shorter than the body, e.g. cloud 20 and body 60 gives
    // scale 3.
    if (!animManager_ || animManager_->getPrio("spawn") == NPCAnimationManager::kUnknownPrio) {
        animationFinished("spawn");
        PlayWorld* play = currentWorld();
        if (CCSprite* cloud = play ? play->playEffect("Cloud", position()) : nullptr) {
            const float cloudHeight = cloud->textureRect().size.height;
            const float bodyHeight = sprite() ? sprite()->textureRect().size.height : 0;
            if (cloudHeight > 0 && cloudHeight < bodyHeight) cloud->setScale(bodyHeight / cloudHeight);
        }
    }
    if (useSpawnEffect_) {
        if (spawnEffectDelay_ <= 0)
            playSpawnEffect();
        else
            runAction(CCSequence::actions(CCDelayTime::actionWithDuration(spawnEffectDelay_),
                                          CCCallFunc::actionWithTarget(this, &NPC::playSpawnEffect)));
    }
}

void NPC::playSpawnEffect() {
    // Shown here, since activation shows only the hit and death systems and restarts the trail.
    if (!spawnEffect_) return;
    spawnEffect_->setVisible(true);
    restartAt(spawnEffect_, CGPointMake(position().x + spawnEffectOffset_.x, position().y + spawnEffectOffset_.y));
}

void NPC::runFirstAggro() {
    if (firstAggro_) return;
    // The aggro trigger fires on the first aggro only, until resetObject clears the flag.
    firstAggro_ = true;
    groupCall(aggroCallTriggerID_, true);
}

bool attackCheckDue(float& counter, float delta, bool ready) {
    constexpr float kCheckEvery = 10;
    // The counter keeps adding delta while the NPC is not ready, so an attack can follow soon
    // after it becomes ready. With delta 1 the counter reaches 11 by the eleventh call and the
    // twelfth call returns true.
    if (!ready || counter <= kCheckEvery) {
        counter += delta;
        return false;
    }
    counter = 0;
    return true;
}

}  // namespace glimward
