// PlayLayer: the item manager's calls into the level in play.
#include "CCCircleAlert.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "NPC.h"
#include "PlayLayer.h"
#include "Player.h"
#include "WeatherManager.h"

namespace glimward {

void PlayLayer::connectItemHooks() {
    // With no item manager, no hook is set. The lambdas capture this, so they are valid only while
    // this layer lives. disconnectItemHooks clears them.
    ItemManager* items = GameManager::sharedState()->itemManager();
    if (!items) return;
    ItemHooks& hooks = items->hooks();
    // Read at call time: the player and the HUD are this layer's for as long as the hooks are set.
    hooks.playerHealth = [this] { return player_ ? player_->health() : 0; };
    hooks.updatePlayerHealth = [this](int health) {
        if (player_) player_->updatePlayerHealth(health);
    };
    hooks.setFirestance_unlocked = [this](bool on) {
        if (player_) player_->setFirestance_unlocked(on);
    };
    hooks.setMelee_unlocked = [this](bool on) {
        if (player_) player_->setMelee_unlocked(on);
    };
    hooks.setMelee3_unlocked = [this](bool on) {
        if (player_) player_->setMelee3_unlocked(on);
    };
    hooks.activateGhostTrail = [this] {
        if (player_) player_->activateGhostTrail();
    };
    hooks.setGlobalTimeWarpImmune = [this](bool immune) {
        if (player_) player_->setGlobalTimeWarpImmune(immune);
    };
    hooks.updateTimeWarp = [this](float factor) {
        if (player_) player_->updateTimeWarp(factor);
    };
    hooks.playerPosition = [this] { return player_ ? player_->position() : CGPointZero; };
    hooks.playerStance = [this] { return player_ ? player_->stance() : std::string(); };
    hooks.updateQuickSlots = [this] {
        if (controlLayer_) controlLayer_->updateQuickSlots();
    };
    hooks.showFireShield = [this] {
        if (controlLayer_) controlLayer_->showFireShield();
    };
    hooks.pickupHeartpiece = [this](int count) {
        if (controlLayer_) controlLayer_->pickupHeartpiece(count);
    };
    hooks.checkForItemSensitiveActivation = [this](const std::string& item) { checkForItemSensitiveActivation(item); };
    hooks.getAllActiveNPCs = [this] { return getAllActiveNPCs()->getNSArray(); };
    // The NPC hooks capture nothing. They cast the object given to them, so a non-NPC gets the
    // origin as position and takes no damage.
    hooks.npcPosition = [](NSObject* npc) {
        NPC* enemy = dynamic_cast<NPC*>(npc);
        return enemy ? enemy->position() : CGPointZero;
    };
    hooks.npcTakeDamage = [](NSObject* npc, CGPoint origin, float pushX, float pushY, int damage, int type, float f) {
        if (NPC* enemy = dynamic_cast<NPC*>(npc)) enemy->takeDamage(origin, pushX, pushY, damage, type, f);
    };
    // Melee hits are routed through this layer's own playMeleeHit.
    hooks.playMeleeHit = [this](int type, CGPoint position, int value) { playMeleeHit(type, position, value); };
    // These two find the level in play when called, so they outlive this layer unchanged.
    hooks.lightningFlash = [] {
        if (WeatherManager* weather = GameManager::sharedState()->weatherManager()) weather->lightningFlash();
    };
    hooks.addCircleAlert = [](float startR, float endR, float duration, CGPoint position, ccColor3B color, int z) {
        // The ring goes on the action layer of whatever play layer GameManager holds at call time.
        // If there is none, no ring is placed.
        PlayLayer* layer = GameManager::sharedState()->playLayer();
        if (layer) CCCircleAlert::placeAlert(layer->actionLayer(), startR, endR, duration, position, color, z);
    };
}

void PlayLayer::disconnectItemHooks() {
    ItemManager* items = GameManager::sharedState()->itemManager();
    if (!items) return;
    ItemHooks& hooks = items->hooks();
    // The weather flash and the ring are not this layer's to clear.
    auto lightningFlash = hooks.lightningFlash;
    auto addCircleAlert = hooks.addCircleAlert;
    hooks = ItemHooks();
    hooks.lightningFlash = lightningFlash;
    hooks.addCircleAlert = addCircleAlert;
}

}  // namespace glimward
