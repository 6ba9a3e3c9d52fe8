#include "Projectile.h"

#include "PlayLayer.h"
#include "ccCreate.h"

namespace glimward {

Projectile* Projectile::node() {
    Projectile* projectile = new Projectile();
    return ccAutoreleased(projectile, projectile->init());
}

bool Projectile::init() {
    if (!Actor::init()) return false;
    setMyType(kEntityProjectile);
    return true;
}

void Projectile::deactivateObject(int ending) {
    lastEnding_ = ending;
    setActivated(false);
    setSleeping(true);
    if (playLayer()) playLayer()->unregisterFromCollision(this);
}

}  // namespace glimward
