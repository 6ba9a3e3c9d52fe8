/*
 * Runs a breakable block. Init reads its frame, immunity, health, group and particle files from
 * the level dictionary, and prepares up to three damage frames, a flash overlay sprite and an
 * optional item dropper. takeDamage drives the rest: it filters out immune hits, lowers health and
 * picks the damage frame from the remaining share. It then either flashes and sparks, or breaks
 * the block. Breaking calls the group, leaves collision, fades out, turns the ON state on and
 * drops items. resetObject restores health, frame and opacity unless the skip-reset flag is set.
 */
#include "BlockDestructable.h"

#include <GLES/gl.h>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ItemDropper.h"
#include "LevelParticles.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kFlashStrength = 0.3f;
constexpr float kFlashSeconds = 0.3f;
constexpr float kBreakFadeSeconds = 0.2f;
// Tag of the overlay's hide sequence, so a new hit can cancel a pending hide.
constexpr int kTagFlashOverlay = 1;
constexpr const char* kStagedSuffix = "_0.png";
constexpr const char* kFrostPot = "frost_pot_small";

// Hit codes: the fire and frost projectiles, then the fire- and frost-stance swings.
enum HitCode { kHitFireShot = 0, kHitFrostShot = 1, kHitFireSwing = 2, kHitFrostSwing = 3 };

// Each damage frame is retained for the block's life and released through releaseFrame, which also
// nulls the slot so a second setup starts clean.
CCSpriteFrame* retainedFrame(const std::string& name) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (frame) frame->retain();
    return frame;
}

void releaseFrame(CCSpriteFrame*& frame) {
    if (frame) frame->release();
    frame = nullptr;
}

// Immunity 0 blocks both fire hit codes and immunity 1 both frost ones; immuneToRanged blocks the
// two shots whatever their element. For example, immunity 1 against a fire swing (code 2) is not
// immune, and any other immunity value leaves only the ranged check.
bool immuneTo(int immunity, bool immuneToRanged, int code) {
    if (immunity == kHitFireShot && (code == kHitFireShot || code == kHitFireSwing)) return true;
    if (immunity == kHitFrostShot && (code == kHitFrostShot || code == kHitFrostSwing)) return true;
    return immuneToRanged && (code == kHitFireShot || code == kHitFrostShot);
}

}  // namespace

BlockDestructable* BlockDestructable::createDestructable(const platform::PlistValue& dict) {
    auto* block = new BlockDestructable();
    return ccAutoreleased(block, block->initDestructable(dict));
}

BlockDestructable::~BlockDestructable() {
    releaseFrame(frame1_);
    releaseFrame(frame2_);
    releaseFrame(frame3_);
    releaseLevelParticles(hitParticle01_);
    releaseLevelParticles(hitParticle02_);
    releaseLevelParticles(destroyParticle_);
    if (flashSprite_) {
        flashSprite_->stopAllActions();
        flashSprite_->release();
    }
    if (itemDropper_) itemDropper_->release();
}

bool BlockDestructable::initDestructable(const platform::PlistValue& dict) {
    const std::string frameName = levelString(dict, "texture");
    if (!initWithSpriteFrameName(frameName)) return false;
    setType(kBlockDestructible);
    setMyType(kEntityDestructible);
    setupFramesFromName(frameName);
    // The frost-pot effects are set before the level's particle names, so dictionary names that
    // are non-empty and not "0" replace them.
    setupEffectsFromName(frameName);
    const std::string damageType = levelString(dict, "damageType");
    immunity_ = PlayWorld::getDamageTypeFromString(&damageType);
    immuneToRanged_ = levelBool(dict, "immuneToRanged");
    health_ = startHealth_ = levelInt(dict, "health");
    callGroupID_ = levelString(dict, "switchGroupID");
    setupParticleEffectsHit(levelString(dict, "hitParticle"), levelString(dict, "destroyParticle"));
    // Without a first frame there is no overlay, and every flash is skipped.
    if (CCSpriteFrame* frame = frame1_) {
        flashSprite_ = CCSprite::spriteWithSpriteFrame(frame);
        flashSprite_->retain();
        flashSprite_->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
        flashSprite_->setVisible(false);
        setFlashStrength(kFlashStrength);
    }
    if (const platform::PlistValue* drops = dict.find("dropItem"); drops && drops->isDict())
        setItemDropper(ItemDropper::createItemDropper(*drops));
    updateImage();
    return true;
}

void BlockDestructable::setupFramesFromName(const std::string& frameName) {
    releaseFrame(frame1_);
    releaseFrame(frame2_);
    releaseFrame(frame3_);
    frame1_ = retainedFrame(frameName);
    // A name such as rock_0.png yields rock_1.png and rock_2.png as the two damaged stages. A name
    // without "_0.png" keeps just the one frame.
    const size_t staged = frameName.find(kStagedSuffix);
    hasFrames_ = false;
    if (staged == std::string::npos) return;
    const std::string base = frameName.substr(0, staged);
    frame2_ = retainedFrame(base + "_1.png");
    frame3_ = retainedFrame(base + "_2.png");
    // All three frames must exist for staging; otherwise updateImage and shownStage treat the
    // block as having one frame.
    hasFrames_ = frame1_ && frame2_ && frame3_;
    if (!hasFrames_) platform::logLine("BlockDestructable: " + base + " lacks its damage frames; it shows one");
}

void BlockDestructable::setupEffectsFromName(const std::string& frameName) {
    if (frameName.find(kFrostPot) == std::string::npos) return;
    setupParticleEffectsHit("0", "frost_Pot_Destroy.plist");
    destroySound_ = "pot_shatter.caf";
}

void BlockDestructable::setupParticleEffectsHit(const std::string& hitFile, const std::string& destroyFile) {
    // An empty name or "0" keeps the current particles; the frost pot passes "0" so that it sets
    // only its destroy effect.
    if (!hitFile.empty() && hitFile != "0") {
        releaseLevelParticles(hitParticle01_);
        releaseLevelParticles(hitParticle02_);
        // Two instances of the same hit effect, so that hits can alternate between them.
        hitParticle01_ = retainedLevelParticles(playWorld(), hitFile, kCCPositionTypeGrouped, "P1");
        hitParticle02_ = retainedLevelParticles(playWorld(), hitFile, kCCPositionTypeGrouped, "P1");
        useHit_ = hitParticle01_ && hitParticle02_;
        hitParticle_ = hitParticle01_;
        hitAlternator_ = false;
    }
    if (!destroyFile.empty() && destroyFile != "0") {
        releaseLevelParticles(destroyParticle_);
        destroyParticle_ = retainedLevelParticles(playWorld(), destroyFile, kCCPositionTypeGrouped, "P1");
        useDestroy_ = destroyParticle_ != nullptr;
    }
}

void BlockDestructable::setItemDropper(ItemDropper* dropper) {
    // Retaining the new dropper before releasing the old keeps it alive when the same one is set
    // again.
    if (dropper) dropper->retain();
    if (itemDropper_) itemDropper_->release();
    itemDropper_ = dropper;
}

// ---- hits ----

bool BlockDestructable::takeDamage(int damage, int damageCode, CGPoint hitPoint) {
    // An immune hit does nothing, not even the flash, and reports no damage.
    if (immuneTo(immunity_, immuneToRanged_, damageCode)) return false;
    playFlashEffect();
    health_ -= damage;
    updateImage();
    // Every other hit returns true, whether it wounds or breaks the block.
    if (health_ > 0) {
        flashImage();
        if (useHit_ && hitParticle_) {
            hitParticle_->stopSystem();
            hitParticle_->setPosition(hitPoint);
            hitParticle_->resetSystem();
            // The next hit sparks from the other instance, so a quick second hit does not cut the first.
            hitAlternator_ = !hitAlternator_;
            hitParticle_ = hitAlternator_ ? hitParticle02_ : hitParticle01_;
        }
        return true;
    }
    if (useDestroy_ && destroyParticle_) {
        destroyParticle_->stopSystem();
        const CGRect box = rect();
        // The debris spreads a quarter of the block's size each way around its centre.
        destroyParticle_->setPosVar(CGPointMake(box.size.width / 4, box.size.height / 4));
        destroyParticle_->setPosition(position());
        destroyParticle_->resetSystem();
    }
    destroyBlock();
    return true;
}

int BlockDestructable::shownStage() const {
    if (!hasFrames_) return 1;
    if (isFrameDisplayed(frame3_)) return 3;
    return isFrameDisplayed(frame2_) ? 2 : 1;
}

void BlockDestructable::updateImage() {
    // Without a start health there is no share of it to show (and nothing to divide by).
    if (!hasFrames_ || startHealth_ <= 0) return;
    const float share = static_cast<float>(health_) / static_cast<float>(startHealth_);
    // The share is remaining health over start health. With a start health of 9, health 6 gives
    // 0.67 (first frame), 3 gives 0.333 (still the second frame, being above 0.33) and 2 gives
    // 0.22 (third frame). Zero or negative health shows the third.
    CCSpriteFrame* frame = share <= 0.33f ? frame3_ : share <= 0.66f ? frame2_ : frame1_;
    // Skipping an unchanged frame avoids resetting the overlay's frame on every hit.
    if (!isFrameDisplayed(frame)) setDisplayFrame(frame);
}

void BlockDestructable::flashImage() {
    if (!flashSprite_) return;
    // Cancelling the earlier hide means a quick second hit restarts the full 0.3 s flash, instead
    // of ending when the first one would.
    flashSprite_->stopActionByTag(kTagFlashOverlay);
    flashSprite_->setVisible(true);
    CCFiniteTimeAction* hide = CCSequence::actionOne(CCDelayTime::actionWithDuration(kFlashSeconds), CCHide::action());
    hide->setTag(kTagFlashOverlay);
    flashSprite_->runAction(hide);
}

void BlockDestructable::setFlashStrength(float strength) {
    if (!flashSprite_) return;
    // 0.3 × 255 truncates to 76. With one-one blending, the overlay adds its tinted frame to what
    // lies below, brightening the block.
    const auto grey = static_cast<uint8_t>(strength * 255);
    flashSprite_->setColor(ccColor3B{grey, grey, grey});
}

void BlockDestructable::destroyBlock() {
    PlayWorld* layer = playWorld();
    if (layer && !destroySound_.empty()) layer->playSound(destroySound_, this);
    if (layer) {
        layer->activateGroupID(callGroupID_, kGroupActivate, true, false, kCallDirect);
        layer->unregisterFromCollision(this);
    }
    setSleeping(true);
    // The fade leaves opacity at 0; resetObject restores it.
    runAction(CCFadeOut::actionWithDuration(kBreakFadeSeconds));
    // A broken block counts as on for the group controllers.
    setONState(true);
    // Items drop at the block's centre.
    if (itemDropper_) itemDropper_->spawnItemsAtPosition(position());
}

// ---- life cycle ----

void BlockDestructable::showParticles(bool shown) {
    // Systems whose file failed to load or was never given are left alone.
    for (CCParticleSystemQuadExtra* system : {useHit_ ? hitParticle01_ : nullptr, useHit_ ? hitParticle02_ : nullptr,
                                              useDestroy_ ? destroyParticle_ : nullptr})
        if (system) system->setVisible(shown);
}

void BlockDestructable::activateObject(int callType) {
    // A broken block is sleeping, so it is not registered again.
    if (!sleeping() && playWorld()) playWorld()->registerForCollision(this);
    showParticles(true);
    Block::activateObject(callType);
}

void BlockDestructable::deactivateObject(int callType) {
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    showParticles(false);
    Block::deactivateObject(callType);
}

void BlockDestructable::resetObject() {
    // With the skip-reset flag set, the block keeps its health, frame and broken state.
    if (skipReset()) return;
    if (itemDropper_) itemDropper_->resetObject();
    setSleeping(false);
    health_ = startHealth_;
    setONState(false);
    updateImage();
    Block::resetObject();
    // Restores the opacity that the break fade removed; an invisible block stays faded.
    if (!invisible()) setOpacity(static_cast<uint8_t>(baseOpacity()));
}

// ---- the flash overlay follows ----

void BlockDestructable::setDisplayFrame(CCSpriteFrame* frame) {
    // The overlay always shows the same frame as the block, so a flash covers the current damage
    // stage.
    Block::setDisplayFrame(frame);
    if (flashSprite_ && frame) flashSprite_->setDisplayFrame(frame);
}

void BlockDestructable::setPosition(CGPoint position) {
    Block::setPosition(position);
    // The overlay is matched by hand on each transform; each setter below copies its value the
    // same way.
    if (flashSprite_) flashSprite_->setPosition(position);
}

void BlockDestructable::setScale(float scale) {
    Block::setScale(scale);
    if (flashSprite_) flashSprite_->setScale(scale);
}

void BlockDestructable::setScaleX(float scaleX) {
    Block::setScaleX(scaleX);
    if (flashSprite_) flashSprite_->setScaleX(scaleX);
}

void BlockDestructable::setScaleY(float scaleY) {
    Block::setScaleY(scaleY);
    if (flashSprite_) flashSprite_->setScaleY(scaleY);
}

void BlockDestructable::setFlipX(bool flipX) {
    Block::setFlipX(flipX);
    if (flashSprite_) flashSprite_->setFlipX(flipX);
}

void BlockDestructable::setFlipY(bool flipY) {
    Block::setFlipY(flipY);
    if (flashSprite_) flashSprite_->setFlipY(flipY);
}

void BlockDestructable::setRotation(float rotation) {
    Block::setRotation(rotation);
    if (flashSprite_) flashSprite_->setRotation(rotation);
    // Only the hit instance due to fire next and the destroy effect get the rotation.
    for (CCParticleSystemQuadExtra* system : {hitParticle_, destroyParticle_})
        if (system) system->setRotation(rotation);
}

}  // namespace glimward
