// PlayLayer: questions actors and blocks ask about the level between passes, answered over the
// 3 x 3 sections around the place asked about with the one collision probe.
#include "Actor.h"
#include "Block.h"
#include "CurvedBlock.h"
#include "PlayLayer.h"
#include "SwitchBlock.h"

namespace glimward {

namespace {

// Points on the edges count as inside.
bool rectContainsPoint(CGRect rect, CGPoint point) {
    return point.x >= rect.origin.x && point.x <= rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y <= rect.origin.y + rect.size.height;
}

CGPoint centreOf(CGRect rect) {
    return CGPointMake(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

// A null object is the empty rectangle at (0, 0).
CGRect rectOf(BaseGameEntity* object) { return object ? object->rect() : CGRectZero; }
CGPoint positionOf(BaseGameEntity* object) { return object ? object->position() : CGPointZero; }

// Block types that never block a rectangle: checkpoints, rolling and damaging blocks, disabled blocks,
// triggers, switches, items, info texts, buttons, containers, statues and waves.
bool isSolidBlockType(int type) {
    switch (type) {
        case kBlockCheckpoint:
        case kBlockRolling:
        case kBlockDamaging:
        case kBlockDisabled:
        case kBlockTrigger:
        case kBlockSwitch:
        case kBlockItem:
        case kBlockInfoText:
        case kBlockButton:
        case kBlockContainer:
        case kBlockStatue:
        case kBlockWave:
            return false;
        default:
            return true;
    }
}

}  // namespace

// Null objects and trigger entities never collide. Entities that are not blocks, such as actors,
// always do, and blocks depend on their type.
bool PlayLayer::isCollidable(BaseGameEntity* object) const {
    if (!object || object->myType() == kEntityTrigger) return false;
    const Block* block = dynamic_cast<const Block*>(object);
    return !block || isSolidBlockType(block->type());
}

template <class Visit>
static void forWindowAround(int section, const SectionGrid& grid, const std::vector<CCArray*>& sections, Visit visit) {
    for (int row = -1; row <= 1; ++row) {
        for (int col = -1; col <= 1; ++col) {
            // For example, with countX 10 and section 15, the window is 4 to 6, 14 to 16 and 24 to
            // 26. Indices outside 0 to total-1 are skipped. A visit that returns true ends the
            // whole walk.
            const long long index = static_cast<long long>(section) + col + static_cast<long long>(row) * grid.countX;
            if (index < 0 || index >= grid.total) continue;
            CCArray* list = sections[static_cast<size_t>(index)];
            // The count is re-read every step: a reaction may re-file blocks.
            for (uint32_t i = 0; i < list->count(); ++i)
                if (visit(static_cast<BaseGameEntity*>(list->objectAtIndex(i)))) return;
        }
    }
}

bool PlayLayer::willCollide(CGRect rect, bool full, bool ignorePassable, bool ignoreCurved) {
    if (!collisionDummy_ || sections_.empty()) return false;
    // One shared probe stands in for the rectangle. Its y-collision records are zeroed first, so
    // what it reports reflects only this query.
    DummyObject* probe = collisionDummy_;
    probe->updateRect(rect);
    probe->setLastYCollision(0);
    probe->setLastBlockYCollision(0);
    bool found = false;
    forWindowAround(sectionForPos(centreOf(rect)), grid_, sections_, [&](BaseGameEntity* other) {
        // The collided flag is reset for every candidate, so a curve test reads only its own
        // result.
        probe->setCollided(false);
        if (other->sleeping() || !isCollidable(other)) return false;
        if (!CGRectIntersectsRect(other->rect(), rect)) return false;
        Block* block = dynamic_cast<Block*>(other);
        if (ignorePassable && block && block->passable()) return false;
        if (block && block->type() == kBlockCurved) {
            if (ignoreCurved) return false;
            // Only where the curve itself meets the probe.
            if (auto* curve = dynamic_cast<CurvedBlock*>(block)) curve->checkCurveCollision(1.0f, probe);
            if (!probe->collided()) return false;
        } else {
            probe->collisionReact(1.0f, block);
        }
        found = true;
        // With full false, the walk stops at the first hit. With full true, it continues so the
        // probe reacts to every solid object in the window.
        return !full;
    });
    return found;
}

BaseGameEntity* PlayLayer::pointCollisionTest(CGPoint point) {
    BaseGameEntity* hit = nullptr;
    if (sections_.empty()) return nullptr;
    // This returns the first awake, collidable object whose rectangle contains the point, in
    // window order, or null.
    forWindowAround(sectionForPos(point), grid_, sections_, [&](BaseGameEntity* other) {
        if (other->sleeping() || !isCollidable(other)) return false;
        if (!rectContainsPoint(other->rect(), point)) return false;
        hit = other;
        return true;
    });
    return hit;
}

bool PlayLayer::willHitEnemy(CGRect rect) {
    for (CCArray* registry : {collisionReg_, collisionRegSpecial_}) {
        if (!registry) continue;
        for (uint32_t i = 0; i < registry->count(); ++i) {
            BaseGameEntity* object = static_cast<BaseGameEntity*>(registry->objectAtIndex(i));
            // In the main registry, only enemies count. Any active object in the special registry
            // counts.
            if (registry == collisionReg_ && object->myType() != kEntityEnemy) continue;
            if (object->isActive() && CGRectIntersectsRect(object->rect(), rect)) return true;
        }
    }
    return false;
}

BaseGameEntity* PlayLayer::lookForContainer(CGRect rect) {
    if (!collisionRegInteract_) return nullptr;
    for (uint32_t i = 0; i < collisionRegInteract_->count(); ++i) {
        BaseGameEntity* object = static_cast<BaseGameEntity*>(collisionRegInteract_->objectAtIndex(i));
        // This returns the first active interactable object that overlaps the rectangle, in
        // registry order.
        if (object->isActive() && CGRectIntersectsRect(object->rect(), rect)) return object;
    }
    return nullptr;
}

bool PlayLayer::swingAttack(Actor* attacker, CGRect rect, int targetType, float pushX, float pushY, int damage,
                            int damageType, float timeWarpValue, float timeWarpDuration, float propelX, float propelY,
                            int hitEffectValue) {
    bool result = false;
    const CGPoint from = positionOf(attacker);
    if (!collisionReg_) return false;
    for (uint32_t i = 0; i < collisionReg_->count(); ++i) {
        BaseGameEntity* object = static_cast<BaseGameEntity*>(collisionReg_->objectAtIndex(i));
        Actor* target = dynamic_cast<Actor*>(object);
        if (!target || !target->isActive() || target->myType() != targetType) continue;
        if (!CGRectIntersectsRect(rectOf(target), rect)) continue;
        // The target holds a reference across the damage and effect calls, so it stays valid until
        // release even if those calls drop it elsewhere.
        target->retain();
        // Effects appear at the target's x but at the attacker's height.
        const CGPoint at = CGPointMake(target->position().x, from.y);
        const bool hit = target->takeDamage(from, pushX, pushY, damage, damageType, 0);
        // The melee hit effect plays for every overlapping target, even when takeDamage reports no
        // hit.
        playMeleeHit(damageType, at, hitEffectValue);
        if (hit) {
            playEffect("def_hit", at);
            target->applyTimeWarp(timeWarpValue, timeWarpDuration);
            // Targets are pushed away from the attacker. With the attacker at x 100 and the target
            // at x 80, the direction is -1, so the horizontal push is -propelX.
            const float direction = target->position().x < from.x ? -1.0f : 1.0f;
            target->propellActor(propelX * direction, propelY, 0);
            result = true;
        }
        target->release();
    }
    // Destructibles and switches in the special registry are struck in a second pass. Other object
    // types there are ignored. The result is true if anything in either pass was hit.
    if (!collisionRegSpecial_) return result;
    for (uint32_t i = 0; i < collisionRegSpecial_->count(); ++i) {
        BaseGameEntity* object = static_cast<BaseGameEntity*>(collisionRegSpecial_->objectAtIndex(i));
        if (!object->isActive() || !CGRectIntersectsRect(object->rect(), rect)) continue;
        const CGPoint at = CGPointMake(object->position().x, from.y);
        if (object->myType() == kEntityDestructible) {
            object->retain();
            hitBreakable(object, damage, damageType, object->position());
            object->release();
            playEffect("def_hit", at);
            result = true;
        } else if (object->myType() == kEntitySwitch) {
            if (auto* lever = dynamic_cast<SwitchBlock*>(object)) lever->activateSwitch(damageType);
            playEffect("def_hit", at);
            playMeleeHit(damageType, at, hitEffectValue);
            result = true;
        }
    }
    return result;
}

}  // namespace glimward
