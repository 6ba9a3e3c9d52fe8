/*
 * Runs a checkpoint block. Init builds five stone sprites as children, a beam sprite placed in the
 * play world's action layer, and two stopped particle systems, all dark or hidden until woken. A
 * direct activation goes to activateCheckpoint, which moves the player's respawn here, wakes the
 * visuals and saves. loadObject wakes them at once for a checkpoint already passed in the save.
 * Both paths set hasBeenActivated_ and the skip-reset flag; after that, resetObject leaves the
 * checkpoint awake, and activate or deactivate only show or hide what is already running, and
 * resume or pause it.
 */
#include "BlockCheckpoint.h"

#include <GLES/gl.h>

#include <cstdio>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "nodes/CCLayer.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "LevelGodray.h"
#include "LevelLabelShow.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// One stone's local start position and its eased rise (seconds, then points up), followed by the
// half-period and depth of its endless bob.
struct StoneMove {
    CGPoint position;
    float riseTime, riseBy, hoverTime, hoverBy;
};
// Indexed by stone number minus one; the positions are in the checkpoint's own coordinates because
// the stones are its children.
constexpr StoneMove kStoneMoves[BlockCheckpoint::kStones] = {
    {{33, 41}, 2.2f, 12, 2.0f, 5}, {{19, 30}, 1.0f, 12, 1.2f, 5}, {{15, 27}, 1.4f, 14, 1.5f, 5},
    {{38, 25}, 1.8f, 14, 1.3f, 8}, {{46, 28}, 2.0f, 12, 1.4f, 6},
};
// The rate given to every CCEaseInOut in this file.
constexpr float kEaseRate = 2.0f;
constexpr float kBeamHeight = 250.0f;
constexpr uint8_t kBeamOpacity = 160;
constexpr float kBeamGrowSeconds = 0.5f;
// Points added above the checkpoint's bottom edge when placing the respawned player.
constexpr float kRespawnLift = 5.0f;
// Seconds the particle systems are stepped forward on waking, so they appear already emitting.
constexpr float kParticleHeadStart = 0.1f;

// Returns an autoreleased sprite for a cached frame, or null after one log line when the frame is
// not cached; callers skip whatever needs the missing sprite.
CCSprite* frameSprite(const std::string& name) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) {
        platform::logLine("Checkpoint: no frame " + name);
        return nullptr;
    }
    return CCSprite::spriteWithSpriteFrame(frame);
}

}  // namespace

BlockCheckpoint* BlockCheckpoint::createCheckpointWithFrame(const std::string& frameName, const std::string& callGroupID,
                                                            int z) {
    auto* checkpoint = new BlockCheckpoint();
    return ccAutoreleased(checkpoint, checkpoint->initCheckpointWithFrame(frameName, callGroupID, z));
}

// The stones stop their actions before the retained rise and hover actions are released; the rise
// sequence ends in a block that captures this. The beam sits in the action layer rather than under
// this node, so its actions are stopped here too.
BlockCheckpoint::~BlockCheckpoint() {
    for (int i = 0; i < kStones; ++i) {
        if (stones_[i]) stones_[i]->stopAllActions();
        if (stoneLights_[i]) stoneLights_[i]->stopAllActions();
        if (riseActions_[i]) riseActions_[i]->release();
        if (hoverActions_[i]) hoverActions_[i]->release();
    }
    if (shineParticle_) shineParticle_->release();
    if (sparkleParticle_) sparkleParticle_->release();
    if (godraySprite_) {
        godraySprite_->stopAllActions();
        godraySprite_->release();
    }
}

bool BlockCheckpoint::initCheckpointWithFrame(const std::string& frameName, const std::string& callGroupID, int z) {
    if (!initWithSpriteFrameName(frameName)) return false;
    callGroupID_ = callGroupID;
    z_ = z;
    setType(kBlockCheckpoint);
    setupStones();
    // The checkpoint picture's size, used to size the beam and the shine's spread.
    const CGSize own = textureRect().size;
    godraySprite_ = frameSprite("shine_circleStrong_half.png");
    if (godraySprite_) {
        godraySprite_->retain();
        const CGSize beam = godraySprite_->textureRect().size;
        // Each checkpoint keeps its own width: one shared value would give every beam the last one's.
        beamFullScaleX_ = beam.width > 0 ? 2 * own.width / beam.width : 0;
        // Anchoring at the bottom middle makes the beam grow upward from its foot and widen about
        // its centre.
        godraySprite_->setAnchorPoint(CGPointMake(0.5f, 0));
        // The full width is twice the checkpoint's. A 60-wide checkpoint with a 40-wide beam frame
        // gets beamFullScaleX_ 3, a beam 120 wide. Until waking, the x scale stays 0.
        godraySprite_->setScaleX(0);
        // The height is fixed at 250 points whatever the frame: a 125-high frame gets y scale 2. A
        // zero-high frame gets scale 0 rather than a division by zero.
        godraySprite_->setScaleY(beam.height > 0 ? kBeamHeight / beam.height : 0);
        godraySprite_->setOpacity(0);
        godraySprite_->setColor(ccColor3B{255, 255, 0});
        // Additive blending weighted by the frame's alpha makes the yellow beam lighten whatever
        // is behind it.
        godraySprite_->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
        godraySprite_->setVisible(false);
        // Placed one z below this block in the action layer so the beam draws behind it. Without a
        // play world the beam exists but is never shown.
        if (playWorld() && playWorld()->actionLayer()) playWorld()->actionLayer()->addChild(godraySprite_, z - 1);
    }
    // Both systems are loaded the same way. One that fails to load stays null, and every later use
    // checks for that.
    for (auto [slot, file] : {std::pair{&shineParticle_, "shineMedium.plist"}, {&sparkleParticle_, "checkpointSparkle.plist"}}) {
        *slot = CCParticleSystemQuadExtra::particleWithFile(file);
        if (!*slot) continue;
        (*slot)->retain();
        (*slot)->setPositionType(kCCPositionTypeGrouped);
        (*slot)->stopSystem();
        // Each system is registered with the play world, then left stopped and hidden until the
        // checkpoint wakes.
        if (playWorld()) playWorld()->addParticleSystem(*slot, "P2");
        (*slot)->setVisible(false);
    }
    if (shineParticle_) {
        // The shine spawns across half the width and the full height around its emitter at the
        // checkpoint's top.
        shineParticle_->setPosVar(CGPointMake(own.width / 2, own.height));
        // 200/255 is about 0.78, a light grey.
        const float grey = 200.0f / 255;
        // A start alpha of 0 makes shine particles begin transparent.
        shineParticle_->setStartColor(ccColor4F{grey, grey, grey, 0});
    }
    hasBeenActivated_ = false;
    return true;
}

void BlockCheckpoint::setupStones() {
    // n is 1-based to match the frame names: stone 3 loads checkpoint_stone_03_off.png and
    // checkpoint_stone_03.png.
    for (int n = 1; n <= kStones; ++n) {
        const StoneMove& move = kStoneMoves[n - 1];
        char name[40];
        std::snprintf(name, sizeof name, "checkpoint_stone_%02d_off.png", n);
        CCSprite* dark = frameSprite(name);
        // A missing dark frame leaves that stone's slots null and skips its light and actions; the
        // other stones still build.
        if (!dark) continue;
        dark->setPosition(move.position);
        addChild(dark, -1);
        stones_[n - 1] = dark;
        std::snprintf(name, sizeof name, "checkpoint_stone_%02d.png", n);
        if (CCSprite* lit = frameSprite(name)) {
            // The lit copy sits centred inside its dark stone and moves with it, starting
            // transparent and hidden until the fade-in.
            lit->setPosition(CGPointMake(dark->contentSize().width / 2, dark->contentSize().height / 2));
            lit->setOpacity(0);
            lit->setVisible(false);
            dark->addChild(lit, 1);
            stoneLights_[n - 1] = lit;
        }
        // The rise ends by starting that stone's hover, so each stone bobs only after its own
        // rise; stone 1 rises 12 points over 2.2 s.
        riseActions_[n - 1] = CCSequence::actionOne(
            CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(move.riseTime, CGPointMake(0, move.riseBy)), kEaseRate),
            CCCallBlock::actionWithBlock([this, n] { runHoverAnimation(n); }));
        // Retained so the same actions can run again after a reset stops them.
        riseActions_[n - 1]->retain();
        CCActionInterval* down =
            CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(move.hoverTime, CGPointMake(0, -move.hoverBy)), kEaseRate);
        // Each bob cycle sinks hoverBy points, then makes the reverse move back up, so the stone
        // swings between its risen height and hoverBy below it; stone 4 dips 8 points over 1.3 s
        // each way.
        hoverActions_[n - 1] = CCRepeatForever::actionWithAction(CCSequence::actionOne(down, down->reverse()));
        hoverActions_[n - 1]->retain();
    }
}

void BlockCheckpoint::setPosition(CGPoint position) {
    Block::setPosition(position);
    // The beam is not a child, so it is moved by hand to the checkpoint's bottom edge, nudged by
    // small fixed offsets.
    if (godraySprite_) godraySprite_->setPosition(CGPointMake(position.x + 3, position.y - contentSize().height / 2 + 2));
    // Both particle systems emit from the top centre of the picture.
    const CGPoint top = CGPointMake(position.x, position.y + textureRect().size.height / 2);
    if (shineParticle_) shineParticle_->setPosition(top);
    if (sparkleParticle_) sparkleParticle_->setPosition(top);
}

CGRect BlockCheckpoint::boundingBox() {
    return godraySprite_ ? godrayBox(godraySprite_, beamFullScaleX_, position().x) : Block::boundingBox();
}

CGRect BlockCheckpoint::viewBoundingBox() {
    // The engine's boundingBox is not virtual: the turned case would take the picture's box.
    if (rotation() == 0 || !godraySprite_) return Block::viewBoundingBox();
    return boundingBox();
}

void BlockCheckpoint::calculateViewBoundingBox() {
    if (godraySprite_) {
        setViewBoundingBox(boundingBox());
    } else {
        Block::calculateViewBoundingBox();
    }
}

CGPoint BlockCheckpoint::respawnPoint() const {
    Player* player = GameManager::sharedState()->playerPointer();
    const float half = player ? player->rect().size.height / 2 : 0;
    // Bottom edge plus half the player's height plus 5 puts the player's centre just above the
    // base. A checkpoint at y 100 with an 80-high picture and a 50-high player gives 60 + 25 + 5 =
    // 90. With no player the half height is 0.
    return CGPointMake(position().x, position().y - textureRect().size.height / 2 + half + kRespawnLift);
}

void BlockCheckpoint::activateCheckpoint() {
    // The group is called on the first direct activation only, even for a checkpoint woken from
    // the save, and no reset clears this flag.
    if (!firstCollision_) {
        firstCollision_ = true;
        if (playWorld()) playWorld()->activateGroupID(callGroupID_, kGroupActivate, true, false, kCallDirect);
    }
    // Everything below runs once; setSkipReset then makes later resets keep this state.
    if (hasBeenActivated_) return;
    if (Player* player = GameManager::sharedState()->playerPointer()) {
        player->setSpawnPosition(respawnPoint());
        // The stance at the touch is stored as a flag that is true unless the stance is "Frost".
        player->setLastStance(player->stance() != "Frost");
    }
    setSkipReset(true);
    hasBeenActivated_ = true;
    // An invisible checkpoint still takes the respawn but plays no show and is not saved.
    if (invisible()) return;
    runCheckpointAnimation();
    showCheckpointText();
    saveObject();
    if (godraySprite_) {
        godraySprite_->setVisible(true);
        godraySprite_->setOpacity(0);
        godraySprite_->setScaleX(0);
        // The beam fades to opacity 160 and widens to its full x scale over 0.5 s, keeping its y
        // scale so only the width animates.
        godraySprite_->runAction(CCFadeTo::actionWithDuration(kBeamGrowSeconds, kBeamOpacity));
        godraySprite_->runAction(CCScaleTo::actionWithDuration(kBeamGrowSeconds, beamFullScaleX_, godraySprite_->scaleY()));
    }
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_}) {
        if (!system) continue;
        system->setVisible(true);
        system->resetSystem();
        // Reset restarts emission, and the 0.1 s step makes the first particles show without
        // waiting.
        system->update(kParticleHeadStart);
    }
}

void BlockCheckpoint::runCheckpointAnimation() {
    for (int i = 0; i < kStones; ++i) {
        if (stoneLights_[i]) {
            stoneLights_[i]->setVisible(true);
            stoneLights_[i]->runAction(CCFadeIn::actionWithDuration(1.0f));
        }
        // A stone without a rise action stays where it is.
        if (stones_[i] && riseActions_[i]) stones_[i]->runAction(riseActions_[i]);
    }
}

void BlockCheckpoint::runHoverAnimation(int stone) {
    // stone is 1-based, as captured by the rise sequence; out-of-range numbers or empty slots do
    // nothing.
    if (stone < 1 || stone > kStones || !stones_[stone - 1] || !hoverActions_[stone - 1]) return;
    stones_[stone - 1]->runAction(hoverActions_[stone - 1]);
}

void BlockCheckpoint::resetCheckpointAnimation() {
    if (godraySprite_) {
        godraySprite_->stopAllActions();
        godraySprite_->setOpacity(0);
        godraySprite_->setVisible(false);
    }
    for (int i = 0; i < kStones; ++i) {
        if (stoneLights_[i]) {
            stoneLights_[i]->setVisible(false);
            stoneLights_[i]->stopAllActions();
            stoneLights_[i]->setOpacity(0);
        }
        if (stones_[i]) {
            stones_[i]->stopAllActions();
            // The rise and bob are relative moves, so each stone goes back to its table position;
            // otherwise the next rise would start from wherever it stopped.
            stones_[i]->setPosition(kStoneMoves[i].position);
        }
    }
}

void BlockCheckpoint::showCheckpointText() {
    if (!playWorld()) return;
    showLevelLabel(playWorld(), "Checkpoint", position());
}

void BlockCheckpoint::saveObject() {
    Block::saveObject();
    GameManager::sharedState()->passedCheckpoint(p_uID());
}

void BlockCheckpoint::loadObject() {
    // A checkpoint passed in the save wakes at once: the stones rise again and the beam appears at
    // full size without growing. No text is shown, no group is called and nothing is saved.
    hasBeenActivated_ = true;
    setSkipReset(true);
    runCheckpointAnimation();
    showBeamAtFullWidth();
    // Deactivating right away hides the beam and particles and pauses the stones until the block
    // is activated.
    deactivateObject(kCallDirect);
    if (!GameManager::sharedState()->isLastCheckpoint(p_uID())) return;
    // Only the last passed checkpoint sets where the player starts.
    if (Player* player = GameManager::sharedState()->playerPointer()) player->setStartPosition(respawnPoint());
}

void BlockCheckpoint::showBeamAtFullWidth() {
    // Visibility is left to showAwakeVisuals.
    if (!godraySprite_) return;
    godraySprite_->setScaleX(beamFullScaleX_);
    godraySprite_->setOpacity(kBeamOpacity);
}

void BlockCheckpoint::activateObject(int callType) {
    Block::activateObject(callType);
    // Only a direct call counts as the player's touch; group calls just activate the block.
    if (callType == kCallDirect) activateCheckpoint();
    // On any activation, a woken checkpoint that is not invisible shows its beam and particles
    // again and resumes its stones, undoing hideAwakeVisuals.
    if (hasBeenActivated_ && !invisible()) showAwakeVisuals();
}

void BlockCheckpoint::deactivateObject(int callType) {
    Block::deactivateObject(callType);
    if (hasBeenActivated_) hideAwakeVisuals();
}

void BlockCheckpoint::showAwakeVisuals() {
    if (godraySprite_) godraySprite_->setVisible(true);
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_}) {
        if (!system) continue;
        system->resumeSystem();
        system->setVisible(true);
    }
    for (int i = 0; i < kStones; ++i) {
        if (stones_[i]) stones_[i]->resumeSchedulerAndActions();
        if (stoneLights_[i]) stoneLights_[i]->resumeSchedulerAndActions();
    }
}

void BlockCheckpoint::hideAwakeVisuals() {
    if (godraySprite_) godraySprite_->setVisible(false);
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_}) {
        if (!system) continue;
        system->stopSystem();
        system->setVisible(false);
    }
    for (int i = 0; i < kStones; ++i) {
        // Pausing keeps the stones' rise and bob mid-motion, so waking resumes them from the same
        // point.
        if (stones_[i]) stones_[i]->pauseSchedulerAndActions();
        if (stoneLights_[i]) stoneLights_[i]->pauseSchedulerAndActions();
    }
}

void BlockCheckpoint::resetObject() {
    // Once woken, the skip-reset flag is set, so a reset returns here and the checkpoint stays
    // awake.
    if (skipReset()) return;
    hasBeenActivated_ = false;
    for (CCParticleSystemQuadExtra* system : {shineParticle_, sparkleParticle_})
        if (system) system->stopSystem();
    Block::resetObject();
    // After the base reset, the stones and beam go back to dark and hidden.
    resetCheckpointAnimation();
}

}  // namespace glimward
