#pragma once
// Every call the item manager makes into the level in play, in one table. The play layer fills it
// while a level runs and empties it at its teardown; an empty hook is skipped (a getter answers
// 0, false, nothing), as a call on no object would be.
#include <functional>
#include <string>
#include <vector>

#include "base/CGGeometry.h"
#include "base/ccTypes.h"

namespace glimward {

class NSObject;

struct ItemHooks {
    // ---- the player ----
    std::function<int()> playerHealth;
    // Sets it, capped at the slot's maximum, and redraws the hearts.
    std::function<void(int health)> updatePlayerHealth;
    std::function<void(bool unlocked)> setFirestance_unlocked;
    std::function<void(bool unlocked)> setMelee_unlocked;
    std::function<void(bool unlocked)> setMelee3_unlocked;
    std::function<void()> activateGhostTrail;
    std::function<void(bool immune)> setGlobalTimeWarpImmune;
    std::function<void(float factor)> updateTimeWarp;
    std::function<CGPoint()> playerPosition;
    // "Fire" or "Frost".
    std::function<std::string()> playerStance;

    // ---- the control layer ----
    std::function<void()> updateQuickSlots;
    std::function<void()> showFireShield;
    std::function<void(int count)> pickupHeartpiece;

    // ---- the play layer ----
    std::function<void(const std::string& itemID)> checkForItemSensitiveActivation;
    // The enemies in play, in the play layer's order.
    std::function<std::vector<NSObject*>()> getAllActiveNPCs;
    std::function<CGPoint(NSObject* npc)> npcPosition;
    std::function<void(NSObject* npc, CGPoint origin, float pushX, float pushY, int damage, int damageType,
                       float frameFactor)>
        npcTakeDamage;
    std::function<void(int damageType, CGPoint position, int customValue)> playMeleeHit;
    // A ring growing from startRadius to endRadius over duration in the action layer at z, removed
    // when it has grown.
    std::function<void(float startRadius, float endRadius, float duration, CGPoint position, ccColor3B color,
                       int z)>
        addCircleAlert;

    // ---- the weather ----
    std::function<void()> lightningFlash;
};

}  // namespace glimward
