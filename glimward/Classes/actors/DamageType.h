#pragma once
// Damage types passed with every hit, shared by the hero, enemies, shots and traps.

namespace glimward {

enum DamageType {
    kDamageFire = 0,
    kDamageFrost = 1,
    kDamageMeleeFire = 2,
    kDamageMeleeFrost = 3,
    kDamageMagic = 4,
    kDamagePlain = 5,
    kDamageUnavoidable = 6,
};

}  // namespace glimward
