#include "Actor.h"

#include "ccCreate.h"

namespace glimward {

Actor* Actor::node() {
    Actor* actor = new Actor();
    return ccAutoreleased(actor, actor->init());
}

bool Actor::init() {
    if (!BaseGameEntity::init()) return false;
    setMyType(kEntityActor);
    return true;
}

}  // namespace glimward
