/*
 * A probe rectangle: the caller places it over a region, and ground and blocks call its collision
 * hooks as they would for an actor. The caller then reads collided and the highest heights found.
 * These hooks only ever raise the two heights, so a probe reused for a new region needs them reset
 * through the setters first.
 */
#include "DummyObject.h"

#include "Block.h"
#include "base/ccCreate.h"

namespace glimward {

DummyObject* DummyObject::dummyWithRect(CGRect rect) {
    DummyObject* probe = new DummyObject();
    return ccAutoreleased(probe, probe->initWithRect(rect));
}

bool DummyObject::initWithRect(CGRect rect) {
    if (!BaseGameEntity::init()) return false;
    setMyType(kEntityHitRect);
    type_ = 0;
    passable_ = false;
    updateRect(rect);
    return true;
}

void DummyObject::updateRect(CGRect rect) {
    rect_ = rect;
    // The position is kept at the rectangle's centre.
    setPosition(CGPointMake(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
}

bool DummyObject::collideWithGround(float frameFactor, float y, bool noFall, BaseGameEntity* ground) {
    const float bottom = rect_.origin.y;
    const float top = rect_.origin.y + rect_.size.height;
    // Only a y below the top edge and above anything seen before is recorded.
    if (y > lastYCollision_ && y < top) lastYCollision_ = y;
    // A 10-unit band under the bottom edge also counts as contact. With bottom 50 and top 80, y 45
    // collides while y 35 does not.
    if (y > bottom - 10 && y < top) {
        collided_ = true;
        return true;
    }
    // Above the band without noFall the answer is y > bottom. With bottom 50 and top 80, y 85
    // collides only without noFall.
    collided_ = noFall ? false : y > bottom;
    return collided_;
}

int DummyObject::collisionReact(float frameFactor, Block* block) {
    if (block) {
        const float blockTop = block->position().y + block->rect().size.height / 2;
        const float probeTop = rect_.origin.y + rect_.size.height;
        // A solid block's top always counts; a passable block's top counts only below the probe's
        // upper edge.
        if (blockTop > lastBlockYCollision_ && (!block->passable() || blockTop < probeTop))
            lastBlockYCollision_ = blockTop;
    }
    collided_ = true;
    return 1;
}

}  // namespace glimward
