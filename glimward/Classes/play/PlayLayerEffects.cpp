// PlayLayer: one-shot effects, melee hit particles, the spotlight, sounds scaled by their distance
// from the view, and the level music.
#include <cmath>

#include "BlockItem.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "particles/CCParticleSystem.h"
#include "sprites/CCSprite.h"
#include "CCSpriteSheetPlus.h"
#include "GameSoundManager.h"
#include "LevelSource.h"
#include "LightBatchNode.h"
#include "MVSpotLight.h"
#include "ObjectAnimationManager.h"
#include "PlayLayer.h"
#include "PlayRules.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace glimward {

namespace {

// Plays short sprite effects, pooled melee hit particles, the spotlight layer, positional sounds
// and the level music. playMeleeHit runs meleeParticles and playEffect, then scales and rotates
// the sprite playEffect returns. playSound and playLoopedSound both get their gain from
// getSoundVolumeForObject, which reads the camera position, the half screen sizes and the zoom.
// The spotlight calls do nothing until setupSpotlightSystem has created spotlightLayer_.
constexpr float kDefHitScale = 0.9f;
constexpr int kSpotlightZ = 996;

// random() x 2^-30 - 1: uniform in [-1, 1).
float randomSigned() { return static_cast<float>(platform::random()) / 1073741824.0f - 1.0f; }

}  // namespace

CCSprite* PlayLayer::playEffect(const std::string& effectName, CGPoint position) {
    // Returns null when the name is empty or there is no effects sheet, so callers must check the
    // result, as playMeleeHit does.
    if (effectName.empty() || !effectsSheet_) return nullptr;
    // Only the first frame is loaded here: "def_hit" becomes "def_hit_001.png".
    CCSprite* effect = CCSprite::spriteWithSpriteFrameName(effectName + "_001.png");
    if (!effect) return nullptr;
    effect->setPosition(position);
    if (effectName == "def_hit") effect->setScale(kDefHitScale);
    effectsSheet_->addChild(effect);
    // An effect without frames has no animation: its sprite goes at the next frame.
    CCFiniteTimeAction* animation = ObjectAnimationManager::sharedState()->getAnimationForType(effectName);
    // The sequence removes the sprite once the animation or the zero delay ends, so a caller must
    // use the returned pointer right away.
    effect->runAction(CCSequence::actionOne(animation ? animation : CCDelayTime::actionWithDuration(0),
                                            CCCallFunc::actionWithTarget(effect, &CCNode::removeMeAndCleanup)));
    return effect;
}

void PlayLayer::meleeParticles(int damageType, CGPoint position) {
    // Only types 0 to 3 play: 1 and 3 use the frost pool, 0 and 2 use the fire pool.
    if (damageType < 0 || damageType > 3) return;
    const bool frost = damageType == 1 || damageType == 3;
    CCArray* pool = frost ? frostParticleContainer_ : fireParticleContainer_;
    int& index = frost ? frostHitIdx_ : fireHitIdx_;
    if (!pool || pool->count() == 0) return;
    // Resets an index that is out of range for the current pool size before it is used.
    if (index >= static_cast<int>(pool->count())) index = 0;
    CCParticleSystem* system = static_cast<CCParticleSystem*>(pool->objectAtIndex(static_cast<uint32_t>(index)));
    // Cycles through the pool: with 3 systems, index 2 is used and the next index becomes 0.
    // Restarting an existing system means at most pool-size bursts can show at once.
    index = (index + 1) % static_cast<int>(pool->count());
    system->setPosition(position);
    system->resetSystem();
}

void PlayLayer::playMeleeHit(int damageType, CGPoint position, int strength) {
    meleeParticles(damageType, position);
    // Each offset falls in [-10, 10), so the effect lands within 10 points of the hit on each
    // axis.
    const float dx = randomSigned() * 10.0f;
    const float dy = randomSigned() * 10.0f;
    const MeleeBurst burst = meleeBurstFor(damageType, strength);
    CCSprite* sprite = playEffect(burst.effect, CGPointMake(position.x + dx, position.y + dy));
    // Gives a rotation in [0, 360). It is drawn before the null check, so the generator advances
    // the same amount whether or not a sprite was made.
    const float rotation = static_cast<float>(platform::random()) / 2147483648.0f * 360.0f;
    if (!sprite) return;
    // A burst scale of 1.0 leaves the scale playEffect set, such as kDefHitScale for "def_hit".
    if (burst.scale != 1.0f) sprite->setScale(burst.scale);
    sprite->setRotation(rotation);
}

BaseGameEntity* PlayLayer::playItemEffect(const std::string& itemName, CGPoint position, bool add) {
    BlockEffectItem* item = BlockEffectItem::createBlockEffectItem(itemName, kItemAnimBounce);
    if (!item) return nullptr;
    item->setPlayLayer(this);
    item->setPosition(position);
    addToSection(item, true);
    if (!add && itemSheet_) itemSheet_->addChild(item, 0);
    return item;
}

void PlayLayer::setupSpotlightSystem() {
    // Sets the flag before creating the layer, so a failed initWithParent is not retried on a
    // later call.
    if (spotlightEnabled_) return;
    spotlightEnabled_ = true;
    spotlightLayer_ = MVSpotLight::initWithParent(this, kSpotlightZ);
    if (!spotlightLayer_) return;
    LightBatchNode* lights = spotlightLayer_->lightBatchNode();
    lightBatchNode_ = lights;
    lights->enableBoundsCheckWithRect(&screenRect_);
    playerLight_ = CCSprite::spriteWithSpriteFrameName("shine_circleStrong.png");
    if (!playerLight_) return;
    playerLight_->setScaleX(0.9f);
    playerLight_->setScaleY(1.2f);
    lights->addChild(playerLight_);
}

void PlayLayer::activateSpotlightSystemWithOpacity(float opacity, bool fade) {
    // The opacity is truncated to an int: 127.9 becomes 127.
    if (spotlightLayer_) spotlightLayer_->activateSpotlightSystemWithOpacity(static_cast<int>(opacity), fade);
}

void PlayLayer::deactivateSpotlightSystem(bool fade) {
    if (spotlightLayer_) spotlightLayer_->deactivateSpotlightSystem(fade);
}

// ---- sounds ----

float PlayLayer::getSoundVolumeForObject(BaseGameEntity* source) const {
    // The centre is the camera position plus half the screen. A camera at (100, 50) with a 480x320
    // screen gives (340, 210).
    const CGPoint centre = CGPointMake(cameraPos_.x + screenWidthHalf_, cameraPos_.y + screenHeightHalf_);
    // A null source is measured from the origin.
    const CGPoint at = source ? source->position() : CGPointZero;
    const float distance = std::hypot(at.x - centre.x, at.y - centre.y);
    return soundGainAtDistance(distance, zoomValue_);
}

void PlayLayer::playSound(const std::string& fileName, BaseGameEntity* source) {
    if (fileName.empty() || !soundEngine_ || !LevelSource::isBundleName(fileName)) return;
    const float gain = getSoundVolumeForObject(source);
    // A gain of zero or less plays nothing. Otherwise the effect plays at pitch 1 and pan 0.
    if (gain > 0) soundEngine_->playEffect(fileName, 1.0f, 0.0f, gain);
}

void PlayLayer::playLoopedSound(const std::string& fileName, const std::string& loopID, float volume,
                                BaseGameEntity* caller) {
    if (fileName.empty() || !LevelSource::isBundleName(fileName)) return;
    GameSoundManager* sounds = GameSoundManager::sharedManager();
    const float gain = volume * getSoundVolumeForObject(caller);
    if (gain < 0) sounds->stopLoopedSound(loopID, false);
    // A loop already playing under loopID only has its volume changed, so fileName is ignored for
    // it.
    if (sounds->isLoopedSoundPlaying(loopID)) {
        sounds->updateLoopedVolume(loopID, gain);
    } else {
        sounds->playLoopedSound(fileName, loopID, 0, gain, false, false, false);
    }
}

void PlayLayer::preloadSound(const std::string& fileName) {
    if (fileName.empty()) return;
    if (!LevelSource::isBundleName(fileName)) {
        platform::logLine("PlayLayer: sound \"" + fileName + "\" is not a bundle name; not loaded");
        return;
    }
    if (soundEngine_) soundEngine_->preloadEffect(fileName);
}

void PlayLayer::pauseBGMusic(bool fade) {
    // Both flags must be set. Otherwise the music is left as it is.
    if (useBGMusic_ && BGMusicOn_) GameSoundManager::sharedManager()->fadeOutMusic(fade);
}

void PlayLayer::resumeBGMusic(bool fade) {
    if (useBGMusic_ && BGMusicOn_) GameSoundManager::sharedManager()->fadeInMusic(fade);
}

}  // namespace glimward
