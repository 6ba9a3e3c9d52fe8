/*
 * Drives the player's ground effects from landings and per-frame updates. touchedGround records
 * the material and switches the dust emitter and footsteps; update keeps the dust under the player
 * and times the footstep sounds; playLandingEffect bursts one of two emitters. Emitters are loaded
 * once by initEffectsManager into a retained map keyed by name. Ghost trails are created here, and
 * the running one is tracked through the delegate callback, which clears ghostEffect_ when that
 * trail ends.
 */
#include "PlayerEffectsManager.h"

#include <cmath>
#include <cstdio>

#include "Actor.h"
#include "CCParticleSystemQuadExtra.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "PlayWorld.h"
#include "platform/Random.h"

namespace glimward {

namespace {

constexpr const char* kKinds[] = {"snow", "grass", "grass2", "dirt", "dust"};
constexpr float kStepSeconds = 0.32f;
constexpr float kFirstStepTimer = 0.22f;  // the first step sounds 0.1 s after the start
constexpr float kStepGain = 0.03f;

constexpr float kTrailInterval = 0.1f, kTrailFade = 0.7f, kTrailSeconds = 8.0f;
constexpr float kRollInterval = 0.03f, kRollFade = 0.4f, kRollSeconds = 0.3f;

enum Material { kMaterialWood = 2, kMaterialGrass = 3, kMaterialSnow = 4, kMaterialGrass2 = 5 };

const char* footstepPrefix(int material) {
    switch (material) {
        case kMaterialWood: return "footstep_wood";
        case kMaterialGrass:
        case kMaterialGrass2: return "footstep_grass";
        case kMaterialSnow: return "footstep_snow";
        default: return "footstep_dirt";
    }
}

// Example: kind "grass" with second true gives "landgrass1".
std::string landingKey(const std::string& kind, bool second) { return "land" + kind + (second ? "1" : "0"); }

}  // namespace

bool PlayerEffectsManager::initEffectsManager(Actor* player) {
    player_ = player;
    for (const char* kind : kKinds) {
        // Each kind yields three keys, for example "dustsnow", "landsnow0" and "landsnow1"; five
        // kinds make fifteen emitters.
        addEmitterWithFile("dustEffect_" + std::string(kind) + ".plist", "dust" + std::string(kind));
        for (bool second : {false, true})
            addEmitterWithFile("landingEffect_" + std::string(kind) + ".plist", landingKey(kind, second));
    }
    return true;
}

PlayerEffectsManager::~PlayerEffectsManager() {
    // A trail can outlive this manager in the play layer; clearing its delegate stops it calling
    // back into a destroyed manager.
    if (ghostEffect_) ghostEffect_->setDelegate(nullptr);
    for (auto& entry : effectsContainer_) entry.second->release();
}

void PlayerEffectsManager::addEmitterWithFile(const std::string& file, const std::string& key) {
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) return;
    // Added to the "P1" batch before being stopped; without a play world the emitter is only kept
    // in the map.
    if (PlayWorld* layer = GameManager::sharedState()->playWorld()) layer->addParticleSystem(system, "P1");
    system->retain();
    auto [at, added] = effectsContainer_.emplace(key, system);
    // A repeated key replaces the old emitter, whose retain is given back.
    if (!added) {
        at->second->release();
        at->second = system;
    }
    system->stopSystem();
    system->setPositionType(kCCPositionTypeRelative);
}

CCParticleSystemQuadExtra* PlayerEffectsManager::emitter(const std::string& key) const {
    auto at = effectsContainer_.find(key);
    return at == effectsContainer_.end() ? nullptr : at->second;
}

// ---- ground ----

void PlayerEffectsManager::touchedGround(int material) {
    if (material == touchedMaterial_) return;
    touchedMaterial_ = material;
    // Switches running dust to the new material's emitter; stopped dust stays stopped.
    if (dustActive_) startDustEmitter();
    // Footsteps start only during the run animation; otherwise they keep their current state.
    if (player_ && player_->activeAnimation() == "run") playFootsteps();
}

std::string PlayerEffectsManager::emitterForType(int material) {
    switch (material) {
        case kMaterialGrass: return "grass";
        case kMaterialSnow: return "snow";
        case kMaterialGrass2: return "grass2";
        default: return "dirt";
    }
}

void PlayerEffectsManager::startDustEmitter() {
    const std::string kind = emitterForType(touchedMaterial_);
    // The same kind already running is left as is, so repeated calls do not restart it.
    if (dustActive_ && kind == activeDustType_) return;
    if (dustActive_) stopDustEmitter();
    dustEmitter_ = emitter("dust" + kind);
    activeDustType_ = kind;
    dustActive_ = true;
    if (dustEmitter_) dustEmitter_->resumeSystem();
}

void PlayerEffectsManager::stopDustEmitter() {
    dustActive_ = false;
    if (dustEmitter_) dustEmitter_->stopSystem();
    dustEmitter_ = nullptr;
}

void PlayerEffectsManager::positionDustEmitter() {
    if (!dustActive_ || !dustEmitter_ || !player_) return;
    const CGPoint at = player_->position();
    // Half the sprite height below the player's position, at the feet.
    dustEmitter_->setPosition(CGPointMake(at.x, at.y - player_->spriteHeight() / 2));
}

void PlayerEffectsManager::playLandingEffect() {
    CCParticleSystemQuadExtra* landing = emitter(landingKey(emitterForType(touchedMaterial_), landingEmitterChanger_));
    // Flips even when the emitter or the player is missing, so the alternation never stalls.
    landingEmitterChanger_ = !landingEmitterChanger_;
    if (!landing || !player_) return;
    const CGPoint at = player_->position();
    landing->setPosition(CGPointMake(at.x, at.y - player_->rect().size.height / 2));
    landing->resetSystem();
}

// ---- footsteps ----

void PlayerEffectsManager::update(float seconds) {
    positionDustEmitter();
    if (!footstepsActive_) return;
    stepTimer_ += seconds;
    if (stepTimer_ >= kStepSeconds) {
        // Reset to zero rather than reduced by 0.32, so any overshoot within a frame is dropped.
        stepTimer_ = 0;
        footstepSound();
    }
}

void PlayerEffectsManager::playFootsteps() {
    if (footstepsActive_) return;
    footstepsActive_ = true;
    stepTimer_ = kFirstStepTimer;
}

void PlayerEffectsManager::stopFootsteps() {
    footstepsActive_ = false;
    stepTimer_ = 0;
}

std::string PlayerEffectsManager::typeToSound(int material) {
    int take;
    // 1, 2 or 3, the middle one twice as often.
    do {
        // Rerolled until it differs from lastStep_, which starts at 0, so the first step may be
        // any take.
        take = static_cast<int>(std::roundf(static_cast<float>(platform::random() / 2147483648.0 * 2))) + 1;
    } while (take == lastStep_);
    lastStep_ = take;
    char file[48];
    // Example: material 3 and take 2 give "footstep_grass_02.caf".
    std::snprintf(file, sizeof file, "%s_%02d.caf", footstepPrefix(material), take);
    return file;
}

unsigned PlayerEffectsManager::footstepSound() {
    return GameSoundManager::sharedManager()->playEffect(typeToSound(touchedMaterial_), 1.0f, 0.0f, kStepGain);
}

// ---- ghost trails ----

CCSprite* PlayerEffectsManager::playerSprite() const {
    if (!player_) return nullptr;
    // The player's own sprite when it has one, otherwise the player itself as a sprite.
    return player_->sprite() ? static_cast<CCSprite*>(player_->sprite()) : player_;
}

void PlayerEffectsManager::runTrail(float interval, float fadeTime, float duration) {
    PlayWorld* layer = GameManager::sharedState()->playWorld();
    if (!player_ || !layer) return;
    GhostTrailEffect* trail = GhostTrailEffect::createTrailEffect();
    trail->setDelegate(this);
    trail->setPosTarget(player_);
    trail->doBlendAdditive();
    ghostEffect_ = trail;
    trail->runWithTarget(playerSprite(), interval, fadeTime, duration);
    layer->worldNode()->addChild(trail);
}

void PlayerEffectsManager::ghostTrail() {
    // stopTrail tells this manager first, which clears ghostEffect_ before the new trail is set.
    if (ghostEffect_) ghostEffect_->stopTrail();
    runTrail(kTrailInterval, kTrailFade, kTrailSeconds);
}

void PlayerEffectsManager::ghostTrailRoll() {
    if (ghostEffect_) return;
    runTrail(kRollInterval, kRollFade, kRollSeconds);
}

void PlayerEffectsManager::updateGhostTarget() {
    if (ghostEffect_) ghostEffect_->setTarget(playerSprite());
}

void PlayerEffectsManager::ghostTrailFinished(GhostTrailEffect* trail) {
    // Only the tracked trail clears it, so a different trail ending leaves the tracked one
    // recorded.
    if (trail == ghostEffect_) ghostEffect_ = nullptr;
}

}  // namespace glimward
