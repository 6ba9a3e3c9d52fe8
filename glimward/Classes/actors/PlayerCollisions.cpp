// The hero's side of the collision pass: side, head and landing reactions, landing on a surface
// line, the landing itself, the bounce off a stomped enemy, and the ground shadow.
#include <cmath>

#include "Block.h"
#include "sprites/CCSprite.h"
#include "DummyObject.h"
#include "MovableBlock.h"
#include "PlayWorld.h"
#include "Player.h"
#include "PlayerAnimationManager.h"
#include "PlayerEffectsManager.h"

namespace glimward {

namespace {

// A block whose top rises more than this above the hero's bottom edge counts as a wall, so it
// stops the hero sideways even on the ground; lower blocks only do so while the hero is jumping.
constexpr float kWallHeight = 10;
constexpr float kHeadBumpVelocity = -0.7f;
// Drops below the hero's rect, each multiplied by the hero's scale, tried nearest first when
// looking for ground under an airborne hero.
constexpr float kShadowProbes[] = {50, 100, 150};

}  // namespace

// The side is chosen by comparing block edges with the hero's centre, in a fixed order: left,
// right, underside, top, then any leftover overlap. Example: block minX 200, centre x 190 and hero
// width 40 give the left case, and the hero is placed at 180, flush with the block.
int Player::collisionReact(float frameFactor, Block* block) {
    if (!block) return kSideNone;
    playerRect_ = rect();
    const CGRect b = block->rect();
    const float minX = b.origin.x, maxX = b.origin.x + b.size.width;
    const float minY = b.origin.y, maxY = b.origin.y + b.size.height;
    const CGPoint c = position();
    const float w2 = playerRect_.size.width / 2, h2 = playerRect_.size.height / 2;
    const bool wall = maxY - playerRect_.origin.y > kWallHeight;
    // An etheral hero that was not just hurt passes through undersides and tops; after damage
    // (tookDamage_) it still bumps its head and lands.
    const bool hurtEthereal = etheralMode() && !tookDamage_;

    if (minX >= c.x && (wall || isJumping_)) {
        setPosition(CGPointMake(minX - w2, c.y));
        auto* movable = block->type() == kBlockMovable ? dynamic_cast<MovableBlock*>(block) : nullptr;
        // Pushing needs ground and the key toward the block; any other side contact stops the hero
        // and marks the side as hit.
        if (movable && onGround_ && rightKeyDown_) {
            checkIfPushable(movable);
        } else {
            setHitSide(true);
            setXVelocity(0);
        }
        // Backing into a block while pulling moves the pulled block 5 away and releases the attack
        // input.
        if (isPullingRight_ && pulledBlock_) {
            pulledBlock_->setPosition(CGPointMake(pulledBlock_->position().x - 5, pulledBlock_->position().y));
            releaseButton(kInputAttack);
        }
        return kSideLeft;
    }
    if (maxX <= c.x && (wall || isJumping_)) {
        setPosition(CGPointMake(maxX + w2, c.y));
        auto* movable = block->type() == kBlockMovable ? dynamic_cast<MovableBlock*>(block) : nullptr;
        if (movable && onGround_ && leftKeyDown_) {
            checkIfPushable(movable);
        } else {
            setHitSide(true);
            setXVelocity(0);
        }
        if (isPullingLeft_ && pulledBlock_) {
            pulledBlock_->setPosition(CGPointMake(pulledBlock_->position().x + 5, pulledBlock_->position().y));
            releaseButton(kInputAttack);
        }
        return kSideRight;
    }
    if (minY >= c.y) {
        if (hurtEthereal) return kSideNone;
        setHitBottom(true);
        setYVelocity(kHeadBumpVelocity);
        if (isJumping_) {
            isJumping_ = false;
            animManager_->runAnimation("jump_fall");
            handleLanding_ = true;
            upKeyDown_ = false;
        }
        // hitBottom was just set, so this really asks whether the hero already stood on ground in
        // this pass; squeezed between floor and ceiling, the hero turns etheral instead of being
        // pushed down.
        if (hitBottom() && hitTop()) {
            activateEtheral();
        } else {
            setPosition(CGPointMake(c.x, minY - h2 - 2));
        }
        return kSideBelow;
    }
    if (isJumping_) return kSideNone;
    if (maxY < c.y) {
        if (hurtEthereal) return kSideNone;
        // Only the first top contact in a pass reports kSideTop; a later one returns kSideNone.
        const bool supported = hitTop();
        setHitTop(true);
        if (hitBottom()) {
            activateEtheral();
        } else {
            setPosition(CGPointMake(c.x, maxY + h2));
        }
        effectsManager_->touchedGround(block->mType());
        hitGround();
        return supported ? kSideNone : kSideTop;
    }
    // Leftover overlap pushes the hero out on the nearer side. Example: a block at 100 that is 60
    // wide has its centre at 130, so a hero at x 120 goes to 100 minus half its width.
    if (etheralMode()) return kSideNone;
    const float blockCentre = minX + b.size.width / 2;
    setPosition(CGPointMake(c.x < blockCentre ? minX - w2 : maxX + w2, c.y));
    return kSideNone;
}

// Lands on a surface line when its y is above the hero's bottom plus 1 minus frameFactor; with
// flag set, a rising hero passes up through it. Example: bottom 50 and frameFactor 1 need a top
// above 50.
bool Player::collideWithGround(float frameFactor, float top, bool flag, BaseGameEntity* ground) {
    playerRect_ = rect();
    const float bottom = playerRect_.origin.y;
    if (!(top > bottom + 1 - frameFactor) || (flag && yVelocity() > 0)) return false;
    setHitTop(true);
    setPosition(CGPointMake(position().x, top + playerRect_.size.height / 2));
    setLockedToY(false);
    if (auto* block = dynamic_cast<Block*>(ground)) effectsManager_->touchedGround(block->mType());
    hitGround();
    return true;
}

// Compares against the rect cached by the last collisionReact or collideWithGround call.
bool Player::willCollideWithGround(float y) { return y > playerRect_.origin.y; }

void Player::hitGround() {
    if (yVelocity() < 0) {
        setYVelocity(0);
        specialYVelocity_ = 0;
    }
    bounceCounter_ = 0;
    onGround_ = canJump_ = true;
    // Landing effects follow only a fall or a head bump (handleLanding_); plain ground contact
    // stops here.
    if (!isFalling_ && !handleLanding_) return;
    if (leftKeyDown_ || rightKeyDown_) {
        effectsManager_->startDustEmitter();
    } else if (friction() == 1) {
        setXVelocity(0);
    }
    skipFallAnim_ = checkedFall_ = handleLanding_ = false;
    setFadeVelocity(false);
    runLandingAnimation();
    landingSoundIndex_ = nextLandingSound(landingSoundIndex_);
    playSound("Land" + std::to_string(landingSoundIndex_) + ".caf");
    effectsManager_->playLandingEffect();
    showSmokeLanding_ = false;
}

void Player::runLandingAnimation() {
    animManager_->finishAnimation("jump");
    animManager_->finishAnimation("jump_fall");
    animManager_->finishAnimation("jump_up");
    if ((leftKeyDown_ || rightKeyDown_) && !isLocked()) animManager_->resetAndRunAnimation("run");
    isFalling_ = false;
}

void Player::stopRunAnimation() { animManager_->finishAnimation("run"); }

void Player::bounceOnEnemy(bool) {
    // Half the stored special Y velocity is kept, and the upward push grows with its size.
    // Example: v −14 gives a push of 14 / 4.6667 + 9 = 12 and leaves −7.
    const float v = specialYVelocity_;
    specialYVelocity_ = v / 2;
    propellActor(0, std::fabs(v) / 4.6666665f + 9, 0);
    ++bounceCounter_;
}

bool Player::groundBelow(CGRect probe) { return playWorld() && playWorld()->willCollide(probe, false); }

void Player::updateShadow() {
    if (!shadowTest_) return;
    const CGRect r = rect();
    const float s = scale();
    const float bottom = r.origin.y;
    // Grounded and not falling fast: the shadow sits 1 under the feet at the hero's scale and
    // opacity 130.
    if (onGround_ && yVelocity() > -1) {
        shadowTest_->setVisible(true);
        shadowTest_->setOpacity(130);
        shadowTest_->setScale(s);
        shadowTest_->setPosition(CGPointMake(position().x, bottom - 1));
        return;
    }
    bool found = false;
    for (float drop : kShadowProbes) {
        CGRect probe = r;
        probe.origin.y -= drop * s;
        if (groundBelow(probe)) {
            found = true;
            break;
        }
    }
    if (!found) {
        shadowTest_->setVisible(false);
        return;
    }
    DummyObject* dummy = playWorld()->collisionDummy();
    // The higher of the dummy's last block and line collision y counts as the ground. Example:
    // bottom 200 and ground 150 put the shadow at 149; distance 51 at scale 1 gives size 0.755 and
    // opacity 77.
    const float ground = std::fmax(dummy->lastBlockYCollision(), dummy->lastYCollision());
    const float ys = ground - 1;
    const ShadowLook look = shadowLookFor(bottom - ys, s);
    shadowTest_->setPosition(CGPointMake(position().x, ys));
    shadowTest_->setScale(look.scale);
    shadowTest_->setOpacity(static_cast<uint8_t>(std::lround(look.opacity)));
    shadowTest_->setVisible(true);
}

}  // namespace glimward
