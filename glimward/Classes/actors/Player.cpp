/*
 * Plays the hero. init builds frost and fire body sprites with additive auras, particle emitters
 * and a ground shadow. pushButton, switchedDirTo and releaseButton turn input codes into key flags
 * and into run, jump, dodge, stance and push or pull actions. Each update advances effects in
 * warped time. It then lets the state machine move him under a brain override, or else applies
 * keyed acceleration, the friction fade and the horizontal step, and always ends in mainJump for
 * rising and falling. The flags onGround_, canJump_ and isJumping_ and the Actor locks are shared
 * by all of these.
 */
#include "Player.h"

#include <GLES/gl.h>

#include <cmath>

#include "Block.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "nodes/CCLayer.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpritePlus.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "MovableBlock.h"
#include "PlayWorld.h"
#include "PlayerAnimationManager.h"
#include "PlayerEffectsManager.h"
#include "StateMachine.h"
#include "AIBrain.h"
#include "NPCStates.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// The standing collision box is 28 by 80; a roll shrinks it to 40 high.
constexpr float kBaseWidth = 28, kBaseHeight = 80, kRollHeight = 40;
// Keys add 0.3 per frame up to a speed of 3. The cap is tested before adding, so 2.9 becomes 3.2,
// and update's fade then brings it back toward 3.
constexpr float kRunLimit = 3, kRunAcceleration = 0.3f;
// A jump starts at 6 and keeps that speed while the key is held, for up to 12 of accumulated frame
// factor.
constexpr float kJumpVelocity = 6, kJumpExtension = 12;
constexpr float kFallLimit = -7, kBounceFallLimit = -16;
constexpr float kDodgeSeconds = 0.4f, kDodgeSpin = 400;
// Push and pull contact is probed only on every sixth update.
constexpr int kControlCheckFrames = 5;
constexpr int kShadowZ = 99;
constexpr const char* kFrostSheet = "Frost_Main_Character_spritesheet_01.plist";
constexpr const char* kFireSheet = "Fire_Main_Character_spritesheet_01.plist";

// A body or light sprite from a cached frame; an empty sprite (one log line) when the frame is missing.
CCSpritePlus* spriteFromFrame(const std::string& frameName) {
    // The sprite comes from new and is not autoreleased here. The body sprites and the shadow keep
    // this reference until the destructor; the auras drop it right after addChild.
    auto* sprite = new CCSpritePlus();
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) platform::logLine("Player: no frame " + frameName + "; the sprite stays empty");
    if (!(frame ? sprite->initWithSpriteFrame(frame) : sprite->init())) sprite->init();
    return sprite;
}

// Retains the emitter so the player holds it independently of the layer. It is added to the layer
// when there is one and stopped, so nothing emits until an effect starts it. Null when the file
// cannot be loaded, which callers test.
CCParticleSystemQuadExtra* emitterInto(PlayWorld* layer, const std::string& file, int positionType) {
    CCParticleSystemQuadExtra* emitter = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!emitter) return nullptr;
    emitter->retain();
    if (layer) layer->addParticleSystem(emitter, "P1");
    emitter->stopSystem();
    emitter->setPositionType(static_cast<tCCPositionType>(positionType));
    return emitter;
}

}  // namespace

// Without a play layer the emitters and the shadow are built but not added to any layer.
Player* Player::node() { return playerWithPlayLayer(nullptr); }

Player* Player::playerWithPlayLayer(PlayLayer* layer) {
    auto* player = new Player();
    // The layer is set before init because createEmitters and createShadow look it up.
    player->setPlayLayer(layer);
    return ccAutoreleased(player, player->init());
}

bool Player::init() {
    if (!Actor::init()) return false;
    setCollisionSize(kBaseWidth, kBaseHeight);

    GameManager* game = GameManager::sharedState();
    projectileSwitcherFire_ = projectileSwitcherFrost_ = 0;
    maxBulletDuration_ = 0.6f;
    bulletCooldown_ = 0.4f;
    immuneToDamage_ = false;
    setSpeed(3.0f);
    totalLives_ = game->playerDefaultLives();

    setMBrain(AIBrain::brainWithOwner(this));
    // While brainOverride is on, update hands movement to this state machine; it and the default
    // state start idle.
    auto* machine = new StateMachine();
    machine->initWithType(this);
    setM_pStateMachine(machine);
    machine->release();
    setDefaultState(NPCIdleState::instance());
    machine->setM_pCurrentState(NPCIdleState::instance());

    fireStanceUnlocked_ = game->fireStance_unlocked();
    meleeUnlocked_ = game->melee_unlocked();
    melee3Unlocked_ = game->melee3_unlocked();
    melee3Unlocked_ = true;

    setMyType(kEntityPlayer);
    setHealth(game->playerHealth());
    // This gives enough pooled shots for every bullet alive at once plus one: ceil(0.6 / 0.4) + 1
    // = 2 + 1 = 3.
    maxProjectiles_ = static_cast<int>(std::ceil(maxBulletDuration_ / bulletCooldown_)) + 1;
    projectileContainerFire_ = new CCArray();
    projectileContainerFire_->initWithCapacity(static_cast<uint32_t>(maxProjectiles_));
    projectileContainerFrost_ = new CCArray();
    projectileContainerFrost_->initWithCapacity(static_cast<uint32_t>(maxProjectiles_));

    // Frost from the start matches the visible frost sprite and what activateObject reports to
    // stance-sensitive blocks.
    stance_ = "Frost";
    createSprites();
    // The animation manager is a shared instance, so it is retained and pointed at this player.
    // The destructor detaches it only if it still points here.
    animManager_ = PlayerAnimationManager::instance();
    animManager_->retain();
    animManager_->setPlayer(this);
    effectsManager_ = new PlayerEffectsManager();
    effectsManager_->initEffectsManager(this);
    createEmitters();
    createShadow();
    return true;
}

void Player::createSprites() {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kFrostSheet);
    frames->addSpriteFramesWithFile(kFireSheet);
    // Frost is drawn above fire and becomes sprite(); fire starts hidden.
    frostSprite_ = spriteFromFrame("Frost_Run_Anim_001.png");
    fireSprite_ = spriteFromFrame("Fire_Run_Anim_001.png");
    fireSprite_->setVisible(false);
    addChild(fireSprite_, 0);
    addChild(frostSprite_, 1);
    // Additive blending makes the auras brighten whatever lies under them.
    const ccBlendFunc additive{GL_SRC_ALPHA, GL_ONE};
    auraFire_ = spriteFromFrame("light_r.png");
    auraFrost_ = spriteFromFrame("light_b.png");
    for (CCSpritePlus* aura : {auraFire_, auraFrost_}) {
        aura->setBlendFunc(additive);
        aura->setScaleX(1.6f);
        aura->setScaleY(1.92f);
        aura->setVisible(false);
    }
    addChild(auraFire_, -1);
    addChild(auraFrost_, -2);
    // After addChild the player's node tree holds the auras, so the creation reference is dropped
    // and the destructor leaves them alone.
    auraFire_->release();
    auraFrost_->release();
    setSprite(frostSprite_);
}

void Player::createEmitters() {
    PlayWorld* layer = playWorld();
    fireEmitter_ = emitterInto(layer, "fireParticle.plist", kCCPositionTypeRelative);
    frostEmitter_ = emitterInto(layer, "frostParticle.plist", kCCPositionTypeRelative);
    timeWarpEffect_ = emitterInto(layer, "TimeWarp_Effect.plist", kCCPositionTypeGrouped);
    // The time-warp effect ignores the global warp from the start; setGlobalTimeWarpImmune changes
    // only the two stance emitters.
    if (timeWarpEffect_) timeWarpEffect_->setGlobalTimeWarpImmune(true);
}

void Player::createShadow() {
    shadowTest_ = spriteFromFrame("character_shadow.png");
    shadowTest_->setOpacity(130);
    shadowTest_->setScale(1.0f);
    // The shadow sits half the collision height below the position. It goes into the action layer,
    // not under the player, so the dodge spin and flips do not turn it.
    shadowTest_->setPosition(CGPointMake(position().x, position().y - spriteHeight() / 2));
    shadowTest_->setVisible(false);
    if (playWorld() && playWorld()->actionLayer()) playWorld()->actionLayer()->addChild(shadowTest_, kShadowZ);
}

// The shadow and the emitters live in the layer, so each is taken out of it before the held
// reference is released.
Player::~Player() {
    if (shadowTest_) {
        shadowTest_->removeFromParentAndCleanup(true);
        shadowTest_->release();
    }
    for (CCParticleSystemQuadExtra* emitter : {fireEmitter_, frostEmitter_, timeWarpEffect_}) {
        if (!emitter) continue;
        emitter->removeFromParentAndCleanup(true);
        emitter->release();
    }
    if (frostSprite_) frostSprite_->release();
    if (fireSprite_) fireSprite_->release();
    if (projectileContainerFire_) projectileContainerFire_->release();
    if (projectileContainerFrost_) projectileContainerFrost_->release();
    if (effectsManager_) effectsManager_->release();
    if (animManager_) {
        if (animManager_->player() == this) animManager_->setPlayer(nullptr);
        animManager_->release();
    }
}

// Base and current sizes are set together, so a roll and its end switch the box in one step.
void Player::setCollisionSize(float width, float height) {
    setBaseSpriteWidth(width);
    setSpriteWidth(width);
    setBaseSpriteHeight(height);
    setSpriteHeight(height);
    setBaseWidthAndHeight();
}

void Player::playSound(const std::string& name) {
    if (playWorld()) playWorld()->playSound(name, this);
}

// ---- input ----

void Player::storeDirection() { lastDir_ = getDirection(); }

// Any code other than kInputRight counts as left. While locked, only the key flags change, and
// queueRun_ makes runInput restart the run animation once he can move.
void Player::switchedDirTo(int code) {
    const bool right = code == kInputRight;
    rightKeyDown_ = right;
    leftKeyDown_ = !right;
    if (isLocked()) {
        queueRun_ = true;
        return;
    }
    // A direction change drops any push or pull speed; a pull also restores a 5-point gap to its
    // block.
    if (isPushing_ || isPullingLeft_ || isPullingRight_) setXVelocity(0);
    animManager_->finishAnimation("push");
    isPushing_ = false;
    if ((isPullingLeft_ || isPullingRight_) && pulledBlock_) {
        offsetPlayerX(pulledBlock_, 5);
        animManager_->runAnimation("pull");
    }
    animManager_->resetAndRunAnimation("run");
}

void Player::pushButton(int code) {
    // Jump and dodge cancel a melee swing before the lock test, so they work even while the swing
    // holds him.
    if ((code == kInputJump || code == kInputDodgeLeft || code == kInputDodgeRight) && meleeOnCooldown_) {
        animManager_->resetAnimState();
        abortMelee();
    }
    if (isLocked()) {
        // An attack pressed during a swing is remembered in attackKeyPressed_, and the stance may
        // still change during a dodge or a swing.
        if (code == kInputAttack && meleeOnCooldown_) attackKeyPressed_ = true;
        if (code == kInputStance && fireStanceUnlocked_ && (dodgeOnCooldown_ || meleeOnCooldown_)) switchStance();
        return;
    }
    switch (code) {
        case kInputDirection:
            if (onGround_) {
                animManager_->resetAndRunAnimation("run");
                effectsManager_->startDustEmitter();
            }
            break;
        case kInputJump:
            // Only the flag is set here; mainJump starts the jump if canJump_ allows it. Pushing
            // and pulling end at once.
            upKeyDown_ = true;
            isPushing_ = isPullingLeft_ = isPullingRight_ = false;
            break;
        case kInputAttack: attack(); break;
        case kInputStance:
            if (fireStanceUnlocked_) switchStance();
            break;
        case kInputFaceRight: sprite()->setFlipX(false); break;
        case kInputFaceLeft: sprite()->setFlipX(true); break;
        case kInputDodgeLeft:
        case kInputDodgeRight: dodge(code); break;
        default: break;
    }
}

void Player::releaseButton(int code) {
    switch (code) {
        case kInputDirection: releaseDirection(); break;
        case kInputJump: upKeyDown_ = upKeyHeldDown_ = false; break;
        case kInputAttack:
            attackKeyDown_ = false;
            // A pull lasts only while the attack key is held, so releasing it ends both pull
            // directions.
            if (isPullingLeft_ || isPullingRight_) animManager_->finishAnimation("pull");
            isPullingLeft_ = isPullingRight_ = false;
            break;
        default: break;
    }
}

void Player::releaseDirection() {
    // While the brain drives him, releasing the direction changes nothing.
    if (brainOverride()) return;
    if (isPushing_) {
        // Leaving a push steps him 2 points clear of the block.
        if (pushedBlock_) offsetPlayerX(pushedBlock_, 2);
        animManager_->finishAnimation("push");
        isPushing_ = false;
    }
    const bool groundNear = playWorld() && playWorld()->willCollide(getControlRect(kRectGround), false);
    // He idles when ground lies just below or he falls no faster than 1. If he is airborne and not
    // rising in a jump, he takes the fall pose instead.
    if (onGround_ && (groundNear || yVelocity() > -1)) {
        animManager_->runAnimation("idle1");
        stopRunAnimation();
    } else if (!onGround_ && !isJumping_) {
        animManager_->runAnimation("jump_fall");
        stopRunAnimation();
    }
    leftKeyDown_ = rightKeyDown_ = false;
    effectsManager_->stopDustEmitter();
}

// ---- the frame ----

void Player::update(float seconds) {
    // dt is the frame factor for movement. The warped seconds, scaled by his own and the global
    // time warp unless he is immune, drive only the effects manager.
    const float dt = getDeltaValue(seconds);
    float warped = seconds;
    if (!timeWarpImmune()) warped *= timeWarpValue();
    if (!globalTimeWarpImmune()) warped *= globalTimeWarp();
    // Dropping more than one body height below zero kills him.
    if (position().y < -spriteHeight()) playerDeath();
    updateShadow();
    if (fireEmitter_) fireEmitter_->setPosition(position());
    if (frostEmitter_) frostEmitter_->setPosition(position());
    effectsManager_->update(warped);
    updateAuras(dt);
    if (isPullingLeft_ || isPullingRight_) checkPull();
    if (isPushing_) checkPush();
    if (brainOverride()) {
        if (m_pStateMachine()) m_pStateMachine()->update(dt);
    } else {
        runInput(dt);
        const float f = friction();
        if (fadeVelocity() || f != 1 || std::fabs(xVelocity()) > kRunLimit) {
            // Each frame takes off 5% of the speed times the frame factor and friction: 10 at dt 1
            // and friction 1 becomes 9.5. Below 1.5 the launch fade ends, leaving runInput to stop
            // or steer him.
            setXVelocity(xVelocity() + xVelocity() * -0.05f * dt * f);
            if (std::fabs(xVelocity()) < 1.5f) setFadeVelocity(false);
        }
        moveHorizontally(dt);
    }
    mainJump(dt);
}

void Player::checkPull() {
    // The counter must pass 5 before a probe and then restarts, so checks fall on every sixth
    // frame.
    if (++pullControlCounter_ <= kControlCheckFrames) return;
    pullControlCounter_ = 0;
    CGRect r = rect();
    const float dir = getDirection();
    // The probe is his box moved two thirds of a width toward his facing, over the middle half of
    // his height. Losing the block ends the pull as if the attack key were released.
    const CGRect probe =
        CGRectMake(r.origin.x + spriteWidth() / 1.5f * dir, r.origin.y + r.size.height / 4, r.size.width, r.size.height / 2);
    if (!pulledBlock_ || !CGRectIntersectsRect(probe, pulledBlock_->rect())) releaseButton(kInputAttack);
}

void Player::checkPush() {
    if (++pushControlCounter_ <= kControlCheckFrames) return;
    pushControlCounter_ = 0;
    CGRect probe = rect();
    // A push stays on only while a box 2 points ahead still touches the pushed block.
    probe.origin.x += 2 * getDirection();
    if (!pushedBlock_ || !CGRectIntersectsRect(probe, pushedBlock_->rect())) {
        animManager_->finishAnimation("push");
        isPushing_ = false;
    }
}

void Player::runInput(float dt) {
    const float f = friction();
    // While locked, keys neither accelerate nor stop him, so a dodge launch is not steered.
    if (isLocked()) return;
    if (leftKeyDown_ || rightKeyDown_) {
        if (queueRun_) {
            animManager_->resetAndRunAnimation("run");
            queueRun_ = false;
        }
        if (leftKeyDown_ && xVelocity() > -kRunLimit) {
            setXVelocity(xVelocity() - dt * kRunAcceleration * f);
        } else if (rightKeyDown_ && xVelocity() < kRunLimit) {
            setXVelocity(xVelocity() + dt * kRunAcceleration * f);
        }
        // He faces left exactly when the left key is down.
        sprite()->setFlipX(leftKeyDown_);
    } else if (!fadeVelocity() && f == 1) {
        // With no key, no fade and normal friction he stops at once; on ground with other
        // friction, or while fading, the speed is left to update's fade.
        setXVelocity(0);
    }
}

void Player::moveHorizontally(float dt) {
    const float f = friction();
    // Only the ordinary lock stops him here, not a freeze, so the velocity a dodge puts in still
    // carries him.
    if (!fadeVelocity() && f == 1 && locked()) {
        setXVelocity(0);
        return;
    }
    float step = dt * xVelocity() * scale();
    // The level's ends hold him: he stops where the camera can no longer show him.
    if (playWorld()) {
        const CGRect body = rect();
        step = stepInsideRoom(step, body.origin.x, body.origin.x + body.size.width, playWorld()->heroRoom());
    }
    const bool pulling = (isPullingLeft_ && leftKeyDown_) || (isPullingRight_ && rightKeyDown_);
    if (pulling && pulledBlock_) {
        // While pulling, player and block each move half the step, and he is turned back toward
        // the block.
        setPosition(CGPointMake(position().x + step * 0.5f, position().y));
        pulledBlock_->activatePushEffect();
        pulledBlock_->setPosition(CGPointMake(pulledBlock_->position().x + step * 0.5f, pulledBlock_->position().y));
        sprite()->setFlipX(!isPullingLeft_);
        return;
    }
    setPosition(CGPointMake(position().x + step, position().y));
    // A pushed block moves half his step, and only when checkForCollisionWithMovable reports
    // nothing for that step.
    if (isPushing_ && pushedBlock_ && !pushedBlock_->checkForCollisionWithMovable(step)) {
        pushedBlock_->activatePushEffect();
        pushedBlock_->setPosition(CGPointMake(pushedBlock_->position().x + step * 0.5f, pushedBlock_->position().y));
    }
}

void Player::mainJump(float dt) {
    const float s = scale();
    // A jump needs the key flag, canJump_ and no lock of either kind; it lifts him half a step at
    // once.
    if (upKeyDown_ && canJump_ && !isLocked()) {
        isJumping_ = true;
        canJump_ = onGround_ = false;
        setYVelocity(kJumpVelocity);
        jumpHeight_ = 0;
        upKeyHeldDown_ = true;
        effectsManager_->stopDustEmitter();
        setPosition(CGPointMake(position().x, position().y + dt * yVelocity() * s * 0.5f));
        animManager_->resetAnimState();
        animManager_->runAnimation("jump_up");
        breakSticky();
        return;
    }
    if (isJumping_) {
        // When the rise is spent the jump ends, and the fall branch takes over from the next
        // frame.
        if (yVelocity() <= 0) {
            isJumping_ = upKeyDown_ = upKeyHeldDown_ = false;
            isFalling_ = true;
            return;
        }
        if (yVelocity() <= 2) animManager_->runAnimation("jump");
        // Holding the key keeps full speed while jumpHeight_ adds the frame factor up to 12. At dt
        // 1 that is 12 frames at 6, or 72 points times scale, before gravity starts to slow him.
        if (upKeyHeldDown_ && jumpHeight_ < kJumpExtension) {
            jumpHeight_ += dt;
        } else {
            setYVelocity(yVelocity() - dt * gravity());
        }
        setPosition(CGPointMake(position().x, position().y + dt * yVelocity() * s));
        return;
    }
    // canJump_ is cleared on every frame outside a jump, so a jump can start only if something
    // sets it again before mainJump runs.
    canJump_ = false;
    // Falls use half gravity. With a gravity of 1 and dt 1 the speed drops 0.5 a frame, reaching
    // -3 after 6 frames and the -7 cap after 14.
    const float g = dt * gravity() * 0.5f;
    setYVelocity(std::fmax(yVelocity() - g, kFallLimit));
    specialYVelocity_ = std::fmax(specialYVelocity_ - g, kBounceFallLimit);
    if (yVelocity() <= -3) {
        effectsManager_->stopDustEmitter();
        // checkedFall_ keeps the fall-pose check to once until the flag is cleared.
        if (!checkedFall_) {
            checkedFall_ = true;
            checkFallAnimation();
            if (!skipFallAnim_) animManager_->runAnimation("jump_fall");
        }
        // Only a fall that has reached the cap earns a smoke landing.
        if (yVelocity() <= kFallLimit) showSmokeLanding_ = true;
    }
    if (yVelocity() <= -5) isFalling_ = true;
    // While he is locked to a y, applySticky places him and the fall step is skipped, though the
    // velocities above still change.
    if (lockedToY()) {
        applySticky();
        return;
    }
    setPosition(CGPointMake(position().x, position().y + dt * yVelocity() * s));
}

// The fall pose is skipped when ground is close below.
void Player::checkFallAnimation() {
    skipFallAnim_ = playWorld() && playWorld()->willCollide(getControlRect(kRectGround), false);
}

CGRect Player::getControlRect(int kind) {
    return controlRectFor(kind, rect(), position().x, getDirection(), spriteWidth());
}

// Facing is read from the sprite: -1 when flipped (facing left), 1 otherwise or with no sprite.
float Player::getDirection() const { return sprite() && sprite()->flipX() ? -1.0f : 1.0f; }

// ---- dodge ----

void Player::dodge(int code) {
    if (dodgeOnCooldown_) return;
    const bool left = code == kInputDodgeLeft;
    if (onGround_) {
        // Actor's freeze is called directly, not Player::freezeActor, so the velocity and key
        // flags are not wiped before the launch.
        Actor::freezeActor();
        ItemManager* items = GameManager::sharedState()->itemManager();
        const bool boots = items && items->playerHasItem("kItemQuickBoots");
        // dodgeForce gets the quick boots' rank only when the boots are owned.
        propellActor(dodgeForce(left, boots, boots ? items->getRankForItem("kItemQuickBoots") : 0), 0, 0);
        if (boots)
            runAction(CCSequence::actionOne(
                CCDelayTime::actionWithDuration(0.1f),
                CCCallFunc::actionWithTarget(effectsManager_, &PlayerEffectsManager::ghostTrailRoll)));
        dodging_ = dodgeOnCooldown_ = true;
        isJumping_ = upKeyDown_ = upKeyHeldDown_ = false;
        setYVelocity(0);
        // The spin is 400 degrees over 0.4 s, signed by direction. The tag lets dodgeFinished stop
        // it early.
        rotValue_ = left ? -kDodgeSpin : kDodgeSpin;
        CCAction* spin = CCSequence::actionOne(CCRotateBy::actionWithDuration(kDodgeSeconds, rotValue_),
                                               CCCallFunc::actionWithTarget(this, &Player::dodgeFinished));
        spin->setTag(kTagPlayerDodge);
        runAction(spin);
        animManager_->resetAnimState();
        animManager_->runAnimation("toRoll");
        // The height is halved from 80 to 40 and he is lowered by 20, half the difference. For a
        // box centred on the position, this keeps the lower edge in place; dodgeFinished reverses
        // both.
        setCollisionSize(kBaseWidth, kRollHeight);
        setPosition(CGPointMake(position().x, position().y - 20));
        return;
    }
    ItemManager* items = GameManager::sharedState()->itemManager();
    // Airborne dodges need wings.
    if (!items || !items->playerHasItem("kItemWings")) return;
    Actor::freezeActor();
    propellActor(left ? -10.0f : 10.0f, 0, 0);
    dodging_ = isJumping_ = dodgeOnCooldown_ = true;
    upKeyDown_ = upKeyHeldDown_ = false;
    setYVelocity(0);
    // With the modifier at 0, gravity() returns 0. isJumping_ with zero speed ends the jump on the
    // next frame, and the fall branch then adds nothing until airDashFinished restores the
    // modifier.
    setGravityModifier(0);
    rotValue_ = left ? -kDodgeSpin : kDodgeSpin;
    CCAction* dash = CCSequence::actionOne(CCDelayTime::actionWithDuration(kDodgeSeconds),
                                           CCCallFunc::actionWithTarget(this, &Player::airDashFinished));
    dash->setTag(kTagPlayerDodge);
    runAction(dash);
}

void Player::dodgeFinished() {
    stopActionByTag(kTagPlayerDodge);
    unfreezeActor();
    dodgeOnCooldown_ = dodging_ = false;
    // Ending the fade hands the speed back to runInput, which zeroes it unless a key is held.
    setFadeVelocity(false);
    animManager_->finishAnimation("roll");
    animManager_->runAnimation("fromRoll");
    setCollisionSize(kBaseWidth, kBaseHeight);
    setPosition(CGPointMake(position().x, position().y + 20));
    setRotation(0);
}

void Player::airDashFinished() {
    stopActionByTag(kTagPlayerDodge);
    unfreezeActor();
    dodgeOnCooldown_ = dodging_ = false;
    // The dash never changed the height, but the box is reset the same way as after a roll.
    resetGravityModifier();
    setCollisionSize(kBaseWidth, kBaseHeight);
}

void Player::executeRollAnim() {
    animManager_->resetAnimState();
    animManager_->runAnimation("roll");
}

void Player::animationFinished(const std::string& name) {
    // The roll animation follows the entry animation.
    if (name == "toRoll") executeRollAnim();
}

// ---- push and pull ----

void Player::offsetPlayerX(Block* block, float distance) {
    if (!block) return;
    const CGRect mine = rect(), theirs = block->rect();
    // A block centre at or right of his x means the block is on his right. If the gap between
    // edges is under distance, he steps away by the shortfall: a gap of 1 with a distance of 5
    // moves him 4 left.
    if (theirs.origin.x + theirs.size.width / 2 >= position().x) {
        const float gap = theirs.origin.x - (mine.origin.x + mine.size.width);
        if (gap < distance) setPosition(CGPointMake(position().x - (distance - gap), position().y));
    } else {
        const float gap = mine.origin.x - (theirs.origin.x + theirs.size.width);
        if (gap < distance) setPosition(CGPointMake(position().x + (distance - gap), position().y));
    }
}

void Player::checkIfPushable(MovableBlock* block) {
    // Switching to another block nudges the old one 1 point ahead and him 1 back, so they
    // separate.
    if (isPushing_ && pushedBlock_ && pushedBlock_ != block) {
        const float dir = getDirection();
        pushedBlock_->setPosition(CGPointMake(pushedBlock_->position().x + dir, pushedBlock_->position().y));
        setPosition(CGPointMake(position().x - dir, position().y));
    }
    isPushing_ = true;
    pushedBlock_ = block;
    animManager_->runAnimation("push");
}

MovableBlock* Player::lookForPullable() {
    CCArray* blocks = playWorld() ? playWorld()->movingBlocks() : nullptr;
    if (!blocks) return nullptr;
    const CGRect probe = getControlRect(kRectPull);
    for (uint32_t i = 0; i < blocks->count(); ++i) {
        // dynamic_cast skips entries that are not MovableBlocks; the first one of movable type
        // touching the pull probe is returned.
        auto* block = dynamic_cast<MovableBlock*>(static_cast<Block*>(blocks->objectAtIndex(i)));
        if (block && block->type() == kBlockMovable && CGRectIntersectsRect(probe, block->rect())) return block;
    }
    return nullptr;
}

void Player::startPull(MovableBlock* block) {
    // A pull moves him away from the block he faces: facing left, the block is on his left and is
    // pulled right.
    if (getDirection() < 0) {
        isPullingRight_ = true;
    } else {
        isPullingLeft_ = true;
    }
    pulledBlock_ = block;
    if (!isPushing_) {
        offsetPlayerX(block, 5);
        animManager_->runAnimation("pull");
    }
}

// ---- other operations ----

void Player::actorPropelled() {
    // Reached through propellActor's lift. Marking him as jumping lets mainJump's rise branch
    // carry the flight and keeps a new jump from starting.
    isJumping_ = true;
    effectsManager_->stopDustEmitter();
    canJump_ = onGround_ = false;
    animManager_->runAnimation("jump_up");
}

void Player::freezeActor() {
    // Freezing also drops his speed and ends any run, as if the direction key were released.
    setXVelocity(0);
    Actor::freezeActor();
    releaseButton(kInputDirection);
}

void Player::unlockActor() {
    Actor::unlockActor();
    // A run held through the lock resumes once it ends.
    if (onGround_ && (leftKeyDown_ || rightKeyDown_)) animManager_->resetAndRunAnimation("run");
}

void Player::applyTimeWarp(float value, float duration) {
    SmartActor::applyTimeWarp(value, duration);
    // The animations follow the same warp value as his movement.
    animManager_->applyTimeWarp(value);
}

void Player::updateTimeWarp(float value) {
    SmartActor::updateTimeWarp(value);
    animManager_->applyTimeWarp(value);
}

void Player::setGlobalTimeWarpImmune(bool immune) {
    SmartActor::setGlobalTimeWarpImmune(immune);
    // The stance emitters and pooled shots follow his global immunity; the time-warp effect stays
    // immune.
    for (CCParticleSystemQuadExtra* emitter : {fireEmitter_, frostEmitter_})
        if (emitter) emitter->setGlobalTimeWarpImmune(immune);
    for (CCArray* pool : {projectileContainerFire_, projectileContainerFrost_})
        for (uint32_t i = 0; pool && i < pool->count(); ++i)
            static_cast<CCNode*>(pool->objectAtIndex(i))->setGlobalTimeWarpImmune(immune);
}

void Player::activateGhostTrail() {
    effectsManager_->ghostTrail();
    if (timeWarpEffect_) {
        timeWarpEffect_->setPosition(position());
        timeWarpEffect_->resetSystem();
    }
}

void Player::playFootsteps() {
    effectsManager_->startDustEmitter();
    effectsManager_->playFootsteps();
}

void Player::stopFootsteps() {
    if (isLocked()) effectsManager_->stopDustEmitter();
    effectsManager_->stopFootsteps();
}

void Player::setM_pActiveState(int state) {
    // Entering idle or goto also starts the matching animation before the base class records the
    // state.
    if (state == kStateIdle) animManager_->runAnimation("idle1");
    if (state == kStateGoto) animManager_->runAnimation("run");
    SmartActor::setM_pActiveState(state);
}

void Player::brainShuttingDown() {
    setXVelocity(0);
    unfreezeActor();
    animManager_->resetAnimState();
    animManager_->runQueuedAnimation();
    // waitingForCallback_ makes enterPlayerFinished fire once each time the flag is set.
    if (waitingForCallback_) {
        waitingForCallback_ = false;
        if (playWorld()) playWorld()->enterPlayerFinished();
    }
}

// An x equal to his own makes him face left.
void Player::turnTowardsPosition(float x) { sprite()->setFlipX(x <= position().x); }

void Player::tintObject(uint32_t color) { BaseGameEntity::tintObject(color); }

void Player::setColor(ccColor3B color) {
    SmartActor::setColor(color);
    // Every CCSprite child, the bodies and the auras, takes the colour. The shadow lives in the
    // layer, so it is coloured separately.
    if (CCArray* kids = children())
        for (uint32_t i = 0; i < kids->count(); ++i)
            if (auto* rgba = dynamic_cast<CCSprite*>(kids->objectAtIndex(i))) rgba->setColor(color);
    if (shadowTest_) shadowTest_->setColor(color);
}

void Player::setScale(float scale) { SmartActor::setScale(scale); }

std::string Player::activeAnimation() const { return animManager_->activeAnimation(); }

void Player::resetAnimState() { animManager_->resetAnimState(); }

void Player::runAnimation(const std::string& name) { animManager_->runAnimation(name); }

void Player::activateObject(int callType) {
    animManager_->runAnimation("idle1");
    setActivated(true);
    if (PlayWorld* layer = playWorld()) {
        layer->registerForCollision(this);
        // Stance-sensitive blocks are told the current stance each time he is activated.
        layer->updateStanceSensitiveBlocks(stance_ == "Frost" ? kElementFrost : kElementFire);
    }
    // Scheduling again is harmless, and a player first activated while running needs it.
    scheduleUpdate();
    // This resumes what deactivateObject paused.
    if (isRunning()) resumeSchedulerAndActions();
}

void Player::deactivateObject(int callType) {
    // Actions are stopped, not paused, so activateObject resumes only the scheduler.
    stopAllActions();
    pauseSchedulerAndActions();
    setActivated(false);
    if (playWorld()) playWorld()->unregisterFromCollision(this);
}

}  // namespace glimward
