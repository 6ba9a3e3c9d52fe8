// PlayLayer: what the screen and the HUD show when the player picks up a coin or a firefly.
#include "CCParticleSystemQuadExtra.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "PlayLayer.h"
#include "PlayRules.h"
#include "Player.h"
#include "audio/SimpleAudioEngine.h"

namespace glimward {

namespace {

constexpr float kCoinSoundGain = 0.7f;

}  // namespace

// Sparkles come from a round-robin pool. With 4 systems and the counter at 3, system 3 is reused
// and the counter wraps to 0.
void PlayLayer::pickupCoinAtPosition(CGPoint position, const std::string& type) {
    if (coinEffectContainer_ && coinEffectContainer_->count() > 0) {
        const int pool = static_cast<int>(coinEffectContainer_->count());
        // This resets a counter left beyond the pool if the pool has shrunk since the last pickup.
        if (coinEffectCounter_ >= pool) coinEffectCounter_ = 0;
        auto* system = static_cast<CCParticleSystem*>(coinEffectContainer_->objectAtIndex(uint32_t(coinEffectCounter_)));
        coinEffectCounter_ = (coinEffectCounter_ + 1) % pool;
        const ccColor4F colour = coinSparkleColour(type);
        system->setStartColor(colour);
        system->setEndColor(colour);
        system->setPosition(position);
        system->resetSystem();
    }
    if (soundEngine_) soundEngine_->playEffect("gem01.caf", 1.0f, 0.0f, kCoinSoundGain);
    if (controlLayer_) controlLayer_->incremenGoldByOne();
    // The timer restarts on every pickup, even when there is no effect pool or HUD.
    coinTimeCounter_ = 0;
}

void PlayLayer::pickupFirefly() {
    GameManager* game = GameManager::sharedState();
    // The new total is computed from the manager's count and then stored back, so the HUD and the
    // manager show the same number.
    const int collected = game->collectedFireflies() + 1;
    playSound("fireflyPickup.caf", player_);
    game->setCollectedFireflies(collected);
    if (controlLayer_) controlLayer_->updateFireflies(collected);
}

}  // namespace glimward
