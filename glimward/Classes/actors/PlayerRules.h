#pragma once
// The hero's numbers as plain functions: the swing table, which stance absorbs which damage, the
// control rectangles, the dodge force, the ground shadow and the landing sound.
#include "base/CGGeometry.h"
#include "DamageType.h"

namespace glimward {

// Control rectangles of getControlRect.
enum ControlRectKind { kRectGround = 0, kRectMelee = 1, kRectMeleeAir = 2, kRectPull = 3, kRectAirAttackGround = 4 };

// One swing of the melee combo: hit 0 is the air strike, 1 to 3 the ground hits.
struct SwingValues {
    int damage;
    float knockBackMin, knockBackMax;  // enemy knock-back x, uniform between the two
    float hitStop;                     // time warp of the hit
};
SwingValues swingValuesFor(int hit);

// Fire absorbs fire and fire melee, Frost frost and frost melee; nothing else is absorbed.
bool stanceAbsorbs(bool fireStance, int damageType);

// Health after a hit: every hit costs at least 1, never below 0.
int healthAfterHit(int health, int damage);

// kind: ControlRectKind; collision is the collision rectangle, x the player's centre, direction +1
// or -1, spriteWidth the collision width. An unknown kind answers the collision rectangle.
CGRect controlRectFor(int kind, CGRect collision, float x, float direction, float spriteWidth);

// The roll's launch: 10 to the side, quick boots of rank r multiply by 1 + 0.5 r.
float dodgeForce(bool left, bool quickBoots, int bootsRank);

// The shadow in the air, its feet distance above the ground it falls to.
struct ShadowLook {
    float scale;
    float opacity;
};
ShadowLook shadowLookFor(float distance, float playerScale);

// 1 -> 2, 2 -> 1 (and anything below 2 -> 2).
inline int nextLandingSound(int index) { return index < 2 ? 2 : 1; }

}  // namespace glimward
