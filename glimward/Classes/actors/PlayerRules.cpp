/*
 * Pure rules used by the player code: values for each melee hit, which damage a stance absorbs,
 * health after a hit, probe rectangles, dodge force and the ground shadow's look. None of these
 * functions keeps state.
 */
#include "PlayerRules.h"

#include <algorithm>

namespace glimward {

SwingValues swingValuesFor(int hit) {
    switch (hit) {
        case 1: return {1, 0, 2, 0.7f};
        case 2: return {1, 1, 3, 0.7f};
        case 3: return {2, 3, 5, 0.4f};
        default: return {1, 0, 0, 0.7f};
    }
}

bool stanceAbsorbs(bool fireStance, int damageType) {
    if (fireStance) return damageType == kDamageFire || damageType == kDamageMeleeFire;
    return damageType == kDamageFrost || damageType == kDamageMeleeFrost;
}

// Every hit costs at least 1 and health never drops below 0: damage 0 on health 3 gives 2.
int healthAfterHit(int health, int damage) { return std::max(0, health - std::max(damage, 1)); }

CGRect controlRectFor(int kind, CGRect r, float x, float direction, float spriteWidth) {
    const float w = r.size.width, h = r.size.height;
    switch (kind) {
        case kRectGround: return CGRectMake(r.origin.x + w / 4, r.origin.y - 40, w / 2, 50);
        // A box 100 wide that starts at x and reaches ahead in the facing direction, as tall as
        // the hero.
        case kRectMelee: return CGRectMake(direction > 0 ? x : x - 100, r.origin.y, 100, h);
        case kRectMeleeAir: return CGRectMake(direction > 0 ? x : x - 100, r.origin.y - 30, 100, h + 30);
        case kRectPull:
            return CGRectMake(r.origin.x + spriteWidth / 1.5f * direction, r.origin.y + h / 4, w, h / 2);
        case kRectAirAttackGround: return CGRectMake(r.origin.x + w / 2, r.origin.y - 30, w * 0.1f, h);
        default: return r;
    }
}

float dodgeForce(bool left, bool quickBoots, int bootsRank) {
    float force = left ? -10.0f : 10.0f;
    // Each boots rank adds half the base force: rank 2 gives ±20.
    if (quickBoots) force *= 1 + 0.5f * static_cast<float>(bootsRank);
    return force;
}

ShadowLook shadowLookFor(float distance, float playerScale) {
    const float m = 1 - distance * playerScale / 125;
    return {playerScale * std::max(0.4f, 0.4f + 0.6f * m), std::max(0.0f, 130 * m)};
}

}  // namespace glimward
