/*
 * Builds a statue block with an off frame, a retained on frame, a yellow additive light beam in
 * the action layer and two retained particle systems, all hidden until it is found. activateStatue
 * registers the find once, tweens the beam open and starts the particles. activateObject and
 * deactivateObject only show or hide these visuals, and only for a statue already found.
 * setPosition keeps the beam and particles placed at the statue, and viewBoundingBox uses the
 * beam's box.
 */
#include "BlockStatue.h"

#include <GLES/gl.h>

#include "actions/CCActionTween.h"
#include "nodes/CCLayer.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "LevelGodray.h"
#include "LevelLabelShow.h"
#include "LevelParticles.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr float kBeamHeight = 250.0f;
constexpr uint8_t kBeamOpacity = 120;
constexpr float kBeamGrowSeconds = 0.5f;
constexpr float kParticlesBelow = 30.0f;
constexpr float kParticleHeadStart = 0.1f;

}  // namespace

BlockStatue* BlockStatue::createStatueWithID(const std::string& uniqueID, int z) {
    auto* statue = new BlockStatue();
    return ccAutoreleased(statue, statue->initStatueWithID(uniqueID, z));
}

BlockStatue::~BlockStatue() {
    // Releases each retained piece; the beam's actions are stopped before its release.
    if (onFrame_) onFrame_->release();
    releaseLevelParticles(shineParticle_);
    releaseLevelParticles(sparkleParticle_);
    if (godraySprite_) {
        godraySprite_->stopAllActions();
        godraySprite_->release();
    }
}

bool BlockStatue::initStatueWithID(const std::string& uniqueID, int z) {
    if (!initWithSpriteFrameName("morvaneStatue_off.png")) return false;
    uniqueID_ = uniqueID;
    z_ = z;
    setType(kBlockStatue);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    onFrame_ = frames->spriteFrameByName("morvaneStatue.png");
    if (onFrame_) onFrame_->retain();
    const CGSize own = textureRect().size;
    if (CCSpriteFrame* beam = frames->spriteFrameByName("shine_circleStrong_half.png")) {
        godraySprite_ = CCSprite::spriteWithSpriteFrame(beam);
        godraySprite_->retain();
        // The full width is twice the statue's width: a 40-point statue on a 20-point beam frame
        // gives a scale of 4.
        const CGSize size = godraySprite_->textureRect().size;
        // Each statue keeps its own width: one shared value would give every beam the last one's.
        beamFullScaleX_ = size.width > 0 ? 2 * own.width / size.width : 0;
        // Anchored at its bottom centre, so the beam rises from the point setPosition gives it.
        godraySprite_->setAnchorPoint(CGPointMake(0.5f, 0));
        // Scales the beam to kBeamHeight: a 125-point frame gives 2, and a zero-height frame gives
        // 0 instead of a division by zero.
        godraySprite_->setScaleY(size.height > 0 ? kBeamHeight / size.height : 0);
        godraySprite_->setColor(ccColor3B{255, 255, 0});
        // Additive blending brightens whatever lies under the beam.
        godraySprite_->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
        godraySprite_->setVisible(false);
        godraySprite_->setOpacity(0);
        // z - 1 draws the beam just below the statue's z; without a play world or action layer the
        // beam never joins the scene.
        if (playWorld() && playWorld()->actionLayer()) playWorld()->actionLayer()->addChild(godraySprite_, z - 1);
    }
    shineParticle_ = retainedLevelParticles(playWorld(), "shineMedium.plist", kCCPositionTypeGrouped, "P2");
    sparkleParticle_ = retainedLevelParticles(playWorld(), "checkpointSparkle.plist", kCCPositionTypeGrouped, "P2");
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_})
        if (system) system->setVisible(false);
    if (shineParticle_) {
        // Particles spread over half the statue's width and its full height.
        shineParticle_->setPosVar(CGPointMake(own.width / 2, own.height));
        const float grey = 200.0f / 255;
        shineParticle_->setStartColor(ccColor4F{grey, grey, grey, 0});
    }
    hasBeenActivated_ = false;
    // A statue found earlier starts lit, with the beam at full opacity and width at once instead
    // of through the tween.
    if (GameManager::sharedState()->isEventRegistered(uniqueID_)) {
        setSkipReset(true);
        if (onFrame_) setDisplayFrame(onFrame_);
        if (godraySprite_) {
            godraySprite_->setVisible(true);
            godraySprite_->setOpacity(kBeamOpacity);
            godraySprite_->setScaleX(beamFullScaleX_);
        }
        hasBeenActivated_ = true;
    }
    return true;
}

void BlockStatue::setPosition(CGPoint position) {
    Block::setPosition(position);
    // Places the beam's base half the statue's height below its position and 3 points to the
    // right; the particles sit 30 points below the position.
    if (godraySprite_) godraySprite_->setPosition(CGPointMake(position.x + 3, position.y - contentSize().height / 2));
    const CGPoint below = CGPointMake(position.x, position.y - kParticlesBelow);
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_})
        if (system) system->setPosition(below);
}

void BlockStatue::activateStatue() {
    // Only the first touch counts; later calls on a found statue do nothing.
    if (hasBeenActivated_) return;
    if (playWorld()) playWorld()->playSound("OOT_Secret.caf", this);
    GameManager::sharedState()->registerTower(uniqueID_);
    setSkipReset(true);
    showStatueText();
    if (onFrame_) setDisplayFrame(onFrame_);
    if (godraySprite_) {
        godraySprite_->setVisible(true);
        // Opacity and width grow together over half a second, from 0 to 120 and from 0 to this
        // statue's full x scale.
        godraySprite_->runAction(CCActionTween::actionWithDuration(kBeamGrowSeconds, "opacity", 0, kBeamOpacity));
        godraySprite_->runAction(CCActionTween::actionWithDuration(kBeamGrowSeconds, "scaleX", 0, beamFullScaleX_));
    }
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_}) {
        if (!system) continue;
        system->setVisible(true);
        // Restarts each system and advances it by 0.1 s, so particles show on the first frame.
        system->resetSystem();
        system->update(kParticleHeadStart);
    }
    hasBeenActivated_ = true;
}

void BlockStatue::showStatueText() {
    if (!playWorld()) return;
    showLevelLabel(playWorld(), "Statue", CGPointMake(position().x, position().y - kParticlesBelow));
}

void BlockStatue::showFoundVisuals(bool shown) {
    if (godraySprite_) godraySprite_->setVisible(shown);
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_}) {
        if (!system) continue;
        // Shown systems resume and hidden ones stop, so a found statue that leaves and re-enters
        // the view shows them again.
        if (shown) {
            system->resumeSystem();
        } else {
            system->stopSystem();
        }
        system->setVisible(shown);
    }
}

void BlockStatue::activateObject(int callType) {
    Block::activateObject(callType);
    // Only a found statue has visuals to show.
    if (hasBeenActivated_) showFoundVisuals(true);
}

void BlockStatue::deactivateObject(int callType) {
    Block::deactivateObject(callType);
    if (hasBeenActivated_) showFoundVisuals(false);
}

// Runs a direct deactivation, which hides the found visuals; hasBeenActivated_ stays set.
void BlockStatue::resetObject() { deactivateObject(kCallDirect); }

CGRect BlockStatue::viewBoundingBox() {
    if (!godraySprite_) return Block::viewBoundingBox();
    // Uses the beam's box at full width around the statue's x, whatever the beam's current scale.
    return godrayBox(godraySprite_, beamFullScaleX_, position().x);
}

}  // namespace glimward
