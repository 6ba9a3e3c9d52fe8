// PlayLayer: the collision registries and the once-per-frame collision pass.
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>

#include "ActionButton.h"
#include "Block.h"
#include "BlockButton.h"
#include "BlockBouncy.h"
#include "BlockCheckpoint.h"
#include "BlockCombinationLock.h"
#include "BlockDestructable.h"
#include "BlockStatue.h"
#include "BlockWave.h"
#include "BlockItem.h"
#include "BlockLaserExtender.h"
#include "BlockLaserReciever.h"
#include "BlockTextArea.h"
#include "CurvedBlock.h"
#include "LaserBeam.h"
#include "MovableBlock.h"
#include "NPC.h"
#include "PlayLayer.h"
#include "PlayRules.h"
#include "Player.h"
#include "Projectile.h"
#include "SwitchBlock.h"
#include "TeleportTrigger.h"
#include "TrapFalling.h"
#include "Trigger.h"
#include "TriggerInfoText.h"
#include "TriggerMovableDespawner.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// How much of the solid reaction applies once the mover came to rest on the block's top.
enum class Landing { kFrictionAndSticky, kStickyOnly, kNothing };

// Damage a stomp deals to a jumpable enemy.
constexpr int kStompDamage = 1;
// Damage type passed both for a stomp and for the player's touch damage.
constexpr int kTouchDamageType = 5;

// Length from which a section list or the moving-block list is searched through an index instead
// of walked; setIndexedSectionLength stores it and the walks read it with relaxed loads.
std::atomic<uint32_t> g_indexedSectionLength{PlayLayer::kIndexedSectionLength};

// Objects of a registry, each held, so that none can go while it is being visited.
struct Snapshot {
    // Each object is copied into the reused storage and retained, so a reaction that drops an
    // object from the registry neither shifts the walk nor frees an object still to be visited;
    // objects added during the walk wait for the next pass.
    explicit Snapshot(CCArray* registry, std::vector<BaseGameEntity*>* storage) : objects(storage) {
        objects->clear();
        if (!registry) return;
        for (uint32_t i = 0; i < registry->count(); ++i) {
            objects->push_back(static_cast<BaseGameEntity*>(registry->objectAtIndex(i)));
            objects->back()->retain();
        }
    }
    // Gives back each hold taken in the constructor and empties the storage for its next use.
    ~Snapshot() {
        for (BaseGameEntity* object : *objects) object->release();
        objects->clear();
    }
    // The storage is owned by the caller and cleared on entry and exit, so two live snapshots must
    // not share it.
    std::vector<BaseGameEntity*>* objects;
};

}  // namespace

// ---- registries ----

CCArray* PlayLayer::registryFor(const BaseGameEntity* object) const {
    // Containers, switches with destructibles, and projectiles with beams each get their own
    // registry, and every other type goes to the general one; checkCollisions walks only the
    // general and projectile registries.
    switch (object->myType()) {
        case kEntityContainer:
            return collisionRegInteract_;
        case kEntitySwitch:
        case kEntityDestructible:
            return collisionRegSpecial_;
        case kEntityProjectile:
        case kEntityLaserBeam:
            return collisionRegProj_;
        default:
            return collisionReg_;
    }
}

void PlayLayer::registerForCollision(BaseGameEntity* object) {
    if (!object) return;
    CCArray* registry = registryFor(object);
    // No duplicates are added, and a registry not created yet takes nothing.
    if (registry && !registry->containsObject(object)) registry->addObject(object);
}

void PlayLayer::unregisterFromCollision(BaseGameEntity* object) {
    if (!object) return;
    if (CCArray* registry = registryFor(object)) registry->removeObject(object);
}

void PlayLayer::registerToBeRemoved(BaseGameEntity* object) {
    // Removal is deferred: the object is deactivated at the start of the next checkCollisions, not
    // here.
    if (object && toBeRemoved_) toBeRemoved_->addObject(object);
}

void PlayLayer::registerForPeriodicUpdate(Block* block) {
    if (block && periodicBlocks_ && !periodicBlocks_->containsObject(block)) periodicBlocks_->addObject(block);
}

void PlayLayer::unregisterFromPeriodicUpdate(Block* block) {
    if (block && periodicBlocks_) periodicBlocks_->removeObject(block);
}

void PlayLayer::addMovableBlock(Block* block) {
    if (block && movingBlocks_ && !movingBlocks_->containsObject(block)) {
        movingBlocks_->addObject(block);
        // A new block makes the index stale, so movingBlockMeets rebuilds it on its next indexed
        // query.
        movingIndexed_ = false;
    }
}

void PlayLayer::removeMovableBlock(Block* block) {
    if (block && movingBlocks_) movingBlocks_->removeObject(block);
    // The index is marked stale even when the block is null or was not in the list.
    movingIndexed_ = false;
}

// Riders ask this every frame: a long list is asked through its index, as a crowd of crates does.
bool PlayLayer::movingBlockMeets(CGRect box, const Block* except, const Block* alsoExcept) {
    // Blocks except and alsoExcept never count. With a threshold of 16, a list of 15 is scanned in
    // full and one of 16 is asked through movingIndex_, rebuilt only when marked stale.
    if (!movingBlocks_) return false;
    auto meets = [&](uint32_t i) {
        auto* other = static_cast<Block*>(movingBlocks_->objectAtIndex(i));
        return other != except && other != alsoExcept && CGRectIntersectsRect(box, other->rect());
    };
    if (movingBlocks_->count() < g_indexedSectionLength.load(std::memory_order_relaxed)) {
        for (uint32_t i = 0; i < movingBlocks_->count(); ++i)
            if (meets(i)) return true;
        return false;
    }
    if (!movingIndexed_) {
        movingIndex_.clear();
        addToIndex(&movingIndex_, movingBlocks_);
        movingIndex_.finish();
        movingIndexed_ = true;
    }
    movingIndex_.begin(box, 0);
    // The index only offers candidates; meets tests each against its real rect, so an offered
    // block that no longer overlaps does not count.
    for (uint32_t at = 0; movingIndex_.next(&at);)
        if (meets(at)) return true;
    return false;
}

void PlayLayer::addStanceSensitiveBlock(Block* block) {
    if (block && stanceSensitiveBlocks_ && !stanceSensitiveBlocks_->containsObject(block))
        stanceSensitiveBlocks_->addObject(block);
}

void PlayLayer::removeStanceSensitiveBlock(Block* block) {
    if (block && stanceSensitiveBlocks_) stanceSensitiveBlocks_->removeObject(block);
}

void PlayLayer::updateStanceSensitiveBlocks(int stance) {
    // The stance is stored before the check so it is recorded even without a registry.
    activePlayerStance_ = stance;
    if (!stanceSensitiveBlocks_) return;
    for (uint32_t i = 0; i < stanceSensitiveBlocks_->count(); ++i)
        static_cast<Block*>(stanceSensitiveBlocks_->objectAtIndex(i))->updateStanceSensitive();
}

bool PlayLayer::isEntity(BaseGameEntity* object) const { return object && object->myType() == kEntityPlayer; }

// Only enemies of the general registry are collected; without that registry the result is an empty
// array rather than null.
CCArray* PlayLayer::getAllActiveNPCs() const {
    CCArray* enemies = CCArray::array();
    if (!collisionReg_) return enemies;
    for (uint32_t i = 0; i < collisionReg_->count(); ++i) {
        BaseGameEntity* object = static_cast<BaseGameEntity*>(collisionReg_->objectAtIndex(i));
        if (object->myType() == kEntityEnemy) enemies->addObject(object);
    }
    return enemies;
}

// ---- the pass ----

void PlayLayer::checkCollisions(float frameFactor) {
    if (!collisionReg_) return;
    // Deferred removals are done before any object is walked; a projectile passes its own
    // deactivate() value and every other object 0.
    for (uint32_t i = 0; i < toBeRemoved_->count(); ++i) {
        BaseGameEntity* object = static_cast<BaseGameEntity*>(toBeRemoved_->objectAtIndex(i));
        Projectile* projectile = object->myType() == kEntityProjectile ? dynamic_cast<Projectile*>(object) : nullptr;
        object->deactivateObject(projectile ? projectile->deactivate() : 0);
    }
    toBeRemoved_->removeAllObjects();

    // These flags start fresh each frame and reactions change them: touching an info text clears
    // deactivateInfoText_, and a stomp sets playerPropelled_ so that other enemies touched in the
    // same frame do no harm.
    deactivateInfoText_ = true;
    deactivateButton_ = true;
    playerPropelled_ = false;

    // While set, crowded sections are walked through indexes and moves and list changes keep those
    // indexes current; endIndexedPass ends it.
    indexingPass_ = true;
    {
        Snapshot movers(collisionReg_, &generalWalk_);
        for (BaseGameEntity* object : *movers.objects) {
            targetPointer_ = object;
            collisionCheckObject(object, frameFactor);
            object->saveLastPosition();
        }
    }
    {
        Snapshot shots(collisionRegProj_, &projectileWalk_);
        for (BaseGameEntity* object : *shots.objects) {
            targetPointer_ = object;
            // A projectile is first tested against actors, then walked against blocks like any
            // mover.
            if (Projectile* projectile = dynamic_cast<Projectile*>(object)) handleProjectileCollision(projectile);
            collisionCheckObject(object, frameFactor);
            object->saveLastPosition();
        }
    }
    targetPointer_ = nullptr;
    endIndexedPass();

    // The action button fades when nothing kept it this frame or a dialog is open; the info text
    // fades unless touched this frame or running on its timer.
    if (actionButton_ && actionButton_->buttonActive() && (deactivateButton_ || dialogActive_))
        actionButton_->fadeActionButton();
    if (activeInfoText_ && deactivateInfoText_ && !activeInfoText_->onTimer()) fadeOutInfoText(true);
    for (uint32_t i = 0; i < periodicBlocks_->count(); ++i)
        static_cast<Block*>(periodicBlocks_->objectAtIndex(i))->periodicUpdate();
}

// Hit flags are reset before this frame's blocks set them again. Each section of the window is
// found as section + col + row * countX: with countX 40, section 85, col -1 and row 1 that is 124;
// indexes outside the grid are skipped.
void PlayLayer::collisionCheckObject(BaseGameEntity* object, float frameFactor) {
    if (!object) return;
    targetRect_ = object->rect();
    const int section = sectionForPos(object->position());
    object->setHitSide(false);
    if (Actor* actor = dynamic_cast<Actor*>(object)) {
        actor->setHitBottom(false);
        actor->setHitTop(false);
    } else if (auto* movable = dynamic_cast<MovableBlock*>(object)) {
        movable->setHitBottom(false);
        movable->setHitTop(false);
    }
    // Only enemies and actors touch the player here.
    if (object->myType() == kEntityEnemy || object->myType() == kEntityActor) actorTouch(object, targetRect_);

    LaserBeam* beam = object->myType() == kEntityLaserBeam ? dynamic_cast<LaserBeam*>(object) : nullptr;
    // A beam gets a window sized by its sprite width and direction; any other object gets the
    // default window.
    const SectionWindow window = beam ? laserCollisionWindow(beam->spriteWidth(), beam->laserDirection()) : SectionWindow();
    // A beam cut during the pass is tested at its new length from then on.
    const CGRect fixedRect = targetRect_;
    // Any other mover keeps the box it had before its reactions, even when a reaction moves it.
    const CGRect& rect = beam ? targetRect_ : fixedRect;
    const uint32_t indexedLength = g_indexedSectionLength.load(std::memory_order_relaxed);
    for (int row = window.rowsB; row <= window.rowsT; ++row) {
        for (int col = window.colsL; col <= window.colsR; ++col) {
            const long long index = static_cast<long long>(section) + col + static_cast<long long>(row) * grid_.countX;
            if (index < 0 || index >= grid_.total) continue;
            CCArray* list = sections_[static_cast<size_t>(index)];
            // A beam's box may change during its walk; it and walks within a walk go object by object.
            if (!beam && indexingPass_ && !walkingIndex_ && list->count() >= indexedLength) {
                walkIndexedSection(static_cast<int>(index), list, object, rect, frameFactor);
            } else {
                walkSectionList(list, 0, list->count(), object, beam, rect, frameFactor);
            }
        }
    }
}

void PlayLayer::setIndexedSectionLength(uint32_t length) {
    g_indexedSectionLength.store(length, std::memory_order_relaxed);
}

void PlayLayer::walkSectionList(CCArray* list, uint32_t from, uint32_t count, BaseGameEntity* object,
                                LaserBeam* beam, const CGRect& rect, float frameFactor) {
    // Both bounds are checked each step: objects appended during the walk are not met, and a list
    // that shrinks ends the walk early.
    for (uint32_t i = from; i < count && i < list->count(); ++i)
        meetSectionObject(object, beam, static_cast<BaseGameEntity*>(list->objectAtIndex(i)), rect, frameFactor);
}

// Only the objects the index offers are met, in list order; an object that a reaction moves is
// offered from where it is then, and when a reaction changes the list the rest is walked object by
// object, as the plain walk would go on from there.
void PlayLayer::walkIndexedSection(int section, CCArray* list, BaseGameEntity* object, const CGRect& rect,
                                   float frameFactor) {
    // count is fixed at entry, so a position offered at or past it ends the walk. The loop also
    // stops once a reaction invalidates the index; from is then one past the last object met, so
    // after positions 3 and 7 the plain walk resumes at 8.
    const uint32_t count = list->count();
    uint32_t from = 0;
    SectionIndex* index = sectionIndex(section);
    // walkingIndex_ sends a walk started from within a reaction down the plain path, away from
    // this index.
    walkingIndex_ = true;
    index->begin(rect, 0);
    for (uint32_t at = 0; index->valid() && index->next(&at) && at < count;) {
        from = at + 1;
        meetSectionObject(object, nullptr, static_cast<BaseGameEntity*>(list->objectAtIndex(at)), rect, frameFactor);
    }
    walkingIndex_ = false;
    if (!index->valid()) walkSectionList(list, from, count, object, nullptr, rect, frameFactor);
}

void PlayLayer::meetSectionObject(BaseGameEntity* object, LaserBeam* beam, BaseGameEntity* other, const CGRect& rect,
                                  float frameFactor) {
    // Inactive objects, non-blocks, player-exclusive blocks met by anything but the player and
    // blocks outside the box are passed over; the block is held during its reaction so the
    // reaction cannot free it.
    if (!other->isActive()) return;
    Block* block = dynamic_cast<Block*>(other);
    if (!block) return;
    if (block->playerExclusive() && object != player_) return;
    if (!CGRectIntersectsRect(rect, block->rect())) return;
    block->retain();
    if (beam) {
        laserMeetsBlock(beam, block, frameFactor);
    } else {
        collideWithBlock(object, block, frameFactor);
    }
    block->release();
}

// ---- the pass's index of crowded sections ----

SectionIndex* PlayLayer::sectionIndex(int section) {
    // sectionIndexOf_ maps a section to its slot, -1 when it has none this pass. Slots come from a
    // pool kept across passes and grown by one when all are in use; a new slot or an invalidated
    // index is rebuilt from the section's list, a valid one is returned as it is.
    int32_t& slot = sectionIndexOf_[static_cast<size_t>(section)];
    if (slot < 0) {
        if (sectionIndexesUsed_ == sectionIndexes_.size())
            sectionIndexes_.push_back(std::make_unique<SectionIndex>(&entityRect));
        slot = static_cast<int32_t>(sectionIndexesUsed_++);
        indexedSections_.push_back(section);
    } else if (sectionIndexes_[static_cast<size_t>(slot)]->valid()) {
        return sectionIndexes_[static_cast<size_t>(slot)].get();
    }
    SectionIndex* index = sectionIndexes_[static_cast<size_t>(slot)].get();
    index->clear();
    addToIndex(index, sections_[static_cast<size_t>(section)]);
    index->finish();
    return index;
}

void PlayLayer::addToIndex(SectionIndex* index, CCArray* list) {
    for (uint32_t i = 0; i < list->count(); ++i) {
        BaseGameEntity* other = static_cast<BaseGameEntity*>(list->objectAtIndex(i));
        // Objects without a plain rect go in through addUntracked instead of by box.
        if (other->hasPlainRect()) {
            index->add(other, other->rect());
        } else {
            index->addUntracked(other);
        }
    }
}

// Each movable block meets every object its box overlaps in every frame its section is in view; a
// short one may also come to lie in every other movable block of its column.
uint64_t PlayLayer::moverOverlaps(uint64_t cap) const {
    // Every object of every section is indexed by box in add order, which matches filed, so at !=
    // position leaves the block itself out.
    SectionIndex index(&entityRect);
    index.clear();
    struct Filed {
        CGRect box;
        bool movable;
    };
    std::vector<Filed> filed;
    for (CCArray* list : sections_)
        for (uint32_t i = 0; i < list->count(); ++i) {
            BaseGameEntity* object = static_cast<BaseGameEntity*>(list->objectAtIndex(i));
            filed.push_back({object->rect(), dynamic_cast<MovableBlock*>(object) != nullptr});
            index.add(object, filed.back().box);
        }
    index.finish();
    uint64_t overlaps = 0;
    for (uint32_t position = 0; position < filed.size(); ++position) {
        if (!filed[position].movable) continue;
        const CGRect box = filed[position].box;
        // Negative sizes count by their extent: origin x 10 with width -4 gives left 6 and width
        // 4.
        const float width = std::fabs(box.size.width), height = std::fabs(box.size.height);
        // A short block with a real area is tested against its whole column, counting every other
        // movable block in it and any other object it overlaps; all other movables count only what
        // their box overlaps.
        if (!(width > 0 && height > 0 && height < MovableBlock::kShortestKeptApart)) {
            index.begin(box, 0);
            for (uint32_t at = 0; index.next(&at);) overlaps += at != position ? 1 : 0;
        } else {
            const float left = std::min(box.origin.x, box.origin.x + box.size.width);
            // The strip starts at -FLT_MAX/2 with height FLT_MAX, so it spans the column without
            // its top overflowing to infinity.
            index.begin(CGRectMake(left, -FLT_MAX / 2, width, FLT_MAX), 0);
            for (uint32_t at = 0; index.next(&at);)
                if (at != position && (filed[at].movable || CGRectIntersectsRect(box, filed[at].box))) ++overlaps;
        }
        // Counting stops as soon as the total reaches cap, which is then returned.
        if (overlaps >= cap) return cap;
    }
    return overlaps;
}

CGRect PlayLayer::entityRect(const void* entity) {
    // The indexes read an object's current rect through this, so a moved object is offered from
    // where it now is.
    return static_cast<BaseGameEntity*>(const_cast<void*>(entity))->rect();
}

void PlayLayer::sectionObjectMoved(BaseGameEntity* object) {
    if (!object) return;
    // movingIndex_ hears of every move once built; section indexes only during the pass, and only
    // the one of the object's current section.
    if (movingIndexed_) movingIndex_.moved(object);
    if (!indexingPass_) return;
    const int32_t section = object->currentSection();
    if (section < 0 || static_cast<size_t>(section) >= sectionIndexOf_.size()) return;
    if (const int32_t slot = sectionIndexOf_[static_cast<size_t>(section)]; slot >= 0)
        sectionIndexes_[static_cast<size_t>(slot)]->moved(object);
}

void PlayLayer::sectionListChanged(int index) {
    // A changed list invalidates its index: walkIndexedSection finishes that walk object by
    // object, and sectionIndex rebuilds the index on its next use.
    if (!indexingPass_ || index < 0 || static_cast<size_t>(index) >= sectionIndexOf_.size()) return;
    if (const int32_t slot = sectionIndexOf_[static_cast<size_t>(index)]; slot >= 0)
        sectionIndexes_[static_cast<size_t>(slot)]->invalidate();
}

void PlayLayer::endIndexedPass() {
    // Slots go back to the pool; each index object is kept but rebuilt before its next use, since
    // a section without a slot always rebuilds.
    indexingPass_ = false;
    for (const int section : indexedSections_) sectionIndexOf_[static_cast<size_t>(section)] = -1;
    indexedSections_.clear();
    sectionIndexesUsed_ = 0;
}

void PlayLayer::actorTouch(BaseGameEntity* object, CGRect rect) {
    Actor* actor = dynamic_cast<Actor*>(object);
    // Only a living actor that overlaps the player acts.
    if (!actor || actor->dead() || !player_ || !CGRectIntersectsRect(rect, player_->rect())) return;
    const bool enemy = object->myType() == kEntityEnemy;
    // Stomp test: player y 100 and height 30 give feet at 90; enemy y 70 and box height 30 give
    // its top at 85; 90 > 85 stomps a jumpable enemy unless the player is jumping.
    const float playerFeet = player_->position().y - player_->rect().size.height / 3;
    const float enemyTop = object->position().y + rect.size.height / 2;
    if (enemy && actor->jumpable() && playerFeet > enemyTop && !player_->isJumping()) {
        actor->takeDamage(player_->position(), 0, 0, kStompDamage, kTouchDamageType, 0);
        // The bounce is told whether the player already bounced off an enemy this frame.
        player_->bounceOnEnemy(playerPropelled_);
        playerPropelled_ = true;
        return;
    }
    if (enemy && playerPropelled_) return;
    // An actor that handles the meeting itself deals no touch damage; otherwise the player takes 1
    // damage from the actor's position, and an NPC of type 1 starts its attack cooldown.
    if (actor->handleActorCollision(player_)) return;
    player_->takeDamage(object->position(), 6.0f, 6.0f, 1, kTouchDamageType, 0);
    NPC* npc = enemy ? dynamic_cast<NPC*>(object) : nullptr;
    if (npc && npc->npcType() == 1) npc->attackedPlayerCooldown();
}

// The solid reaction: the mover is pushed out of the block; resting on its top takes the block's
// friction and, on a moving block, rides it. Movable blocks resolve their contacts like actors.
static int solidReaction(BaseGameEntity* object, Actor* actor, Block* block, float frameFactor, Landing landing) {
    // Only actors and movable blocks react; anything else returns kSideNone. Landing on the top
    // takes the friction only with kFrictionAndSticky, and the ride on a block whose m_pID is
    // nonzero with kFrictionAndSticky or kStickyOnly; kNothing takes neither.
    int side = kSideNone;
    if (actor) {
        side = actor->collisionReact(frameFactor, block);
    } else if (auto* movable = dynamic_cast<MovableBlock*>(object)) {
        side = movable->collisionReact(frameFactor, block);
    } else {
        return kSideNone;
    }
    if (side == kSideTop && landing != Landing::kNothing) {
        if (landing == Landing::kFrictionAndSticky) object->setFriction(block->blockFriction());
        if (block->m_pID() != 0) block->stickyBlock(object);
    }
    return side;
}

void PlayLayer::collideWithBlock(BaseGameEntity* object, Block* block, float frameFactor) {
    Actor* actor = dynamic_cast<Actor*>(object);
    const bool isPlayer = object == player_;
    Projectile* projectile = object->myType() == kEntityProjectile ? dynamic_cast<Projectile*>(object) : nullptr;
    switch (block->type()) {
        case kBlockSolid:
        case kBlockMovable:
        case kBlockMoving:
        case kBlockShaky:
            // A passable block is a one-way platform: its top is compared with the bottom of the
            // walked mover's box, and a catch lands the mover with the block's friction and ride.
            if (!block->passable()) {
                solidReaction(object, actor, block, frameFactor, Landing::kFrictionAndSticky);
            } else if (actor || dynamic_cast<MovableBlock*>(object)) {
                const float top = block->position().y + block->rect().size.height / 2;
                const float bottom = object->position().y - targetRect_.size.height / 2;
                if (oneWayPlatformCatches(top, bottom, frameFactor) &&
                    object->collideWithGround(frameFactor, top, true, block)) {
                    object->setFriction(block->blockFriction());
                    if (block->m_pID() != 0) block->stickyBlock(object);
                }
            }
            break;
        case kBlockRolling:
        case kBlockDamaging:
            // Damage goes only to the player, and not in etheral mode.
            if (isPlayer && !player_->etheralMode())
                player_->takeDamage(block->position(), 4.0f, 4.0f, block->damage(), block->dmgType(), frameFactor);
            break;
        case kBlockBouncy:
            // A bouncy block is solid to everyone but gives no friction or ride; only the player
            // landing on its top is propelled.
            if (solidReaction(object, actor, block, frameFactor, Landing::kNothing) == kSideTop && isPlayer) {
                auto* bouncy = dynamic_cast<BlockBouncy*>(block);
                if (!bouncy) break;
                actor->propellActor(bouncy->bounceX(), bouncy->bounceY(), 0);
                bouncy->playBounceAnimation();
            }
            break;
        case kBlockLaserExtender:
            solidReaction(object, actor, block, frameFactor, Landing::kStickyOnly);
            break;
        case kBlockDestructible:
        case kBlockCombinationLock:
            // A projectile breaks it when aimed at enemies or when the block reacts to more than
            // the player; otherwise the block is solid.
            if (projectile && (projectile->projTarget() == kProjTargetEnemies || !block->onlyReactToPlayer())) {
                hitBreakable(block, projectile->damage(), projectile->projType(), projectile->position());
                projectile->collisionReact(frameFactor, block);
            } else {
                solidReaction(object, actor, block, frameFactor, Landing::kStickyOnly);
            }
            break;
        case kBlockCurved:
            if (auto* curve = dynamic_cast<CurvedBlock*>(block)) {
                curve->checkCurveCollision(frameFactor, object);
            }
            break;
        case kBlockSwitch:
            if (projectile && (projectile->projTarget() == kProjTargetEnemies || !block->onlyReactToPlayer())) {
                if (auto* lever = dynamic_cast<SwitchBlock*>(block)) lever->activateSwitch(projectile->projType());
                projectile->collisionReact(frameFactor, block);
            }
            break;
        case kBlockWave:
            if (auto* wave = dynamic_cast<BlockWave*>(block)) wave->checkCurveCollision(frameFactor, object);
            break;
        case kBlockButton:
            if (auto* button = dynamic_cast<BlockButton*>(block)) {
                const auto* crate = object->myType() == kEntityBlock ? dynamic_cast<Block*>(object) : nullptr;
                // The player presses it when it reacts to the player, a movable block always;
                // nothing here lets it up again.
                if ((button->reactToPlayer() && isPlayer) || (crate && crate->type() == kBlockMovable))
                    button->setIsPressedDown(true);
            }
            break;
        case kBlockLaserReceiver:
            // Receivers react only to beams, in laserMeetsBlock.
            break;
        case kBlockTeleport:
            teleportTouched(object, block);
            break;
        case kBlockDespawner:
            // Only movable and rolling blocks are despawned.
            if (auto* pushed = object->myType() == kEntityBlock ? dynamic_cast<Block*>(object) : nullptr;
                pushed && (pushed->type() == kBlockMovable || pushed->type() == kBlockRolling))
                if (auto* despawner = dynamic_cast<TriggerMovableDespawner*>(block)) despawner->despawnObject(pushed);
            break;
        default:
            // Every other type reacts to the player alone, through playerTouched.
            if (isPlayer) playerTouched(block);
            break;
    }
}

// Beams feed extenders and receivers and follow curves by their own test; every other block meets
// a beam as it meets any mover (solid and bouncy blocks cut it, one-way platforms from above only).
void PlayLayer::laserMeetsBlock(LaserBeam* beam, Block* block, float frameFactor) {
    switch (block->type()) {
        case kBlockLaserExtender:
            if (auto* extender = dynamic_cast<BlockLaserExtender*>(block)) extender->hitByLaser(beam);
            beam->collisionReact(frameFactor, block);
            break;
        case kBlockLaserReceiver:
            if (auto* reciever = dynamic_cast<BlockLaserReciever*>(block)) reciever->hitByLaser(beam);
            beam->collisionReact(frameFactor, block);
            break;
        case kBlockCurved:
            // A curve meets the beam through the beam's doGroundCheck instead of the curve's own
            // test.
            beam->doGroundCheck(block);
            break;
        default:
            collideWithBlock(beam, block, frameFactor);
            break;
    }
}

// Blocks of the other types react only to the player.
void PlayLayer::playerTouched(Block* block) {
    switch (block->type()) {
        case kBlockDialog:
        case kBlockTutorial:
        case kBlockShop:
            registerActionTrigger(block);
            break;
        case kBlockInfoText:
            // An info text starts only when the active one does not carry its callGroupID, so
            // standing in it does not restart it; the flag is cleared even then, which keeps the
            // text up.
            if (auto* info = dynamic_cast<TriggerInfoText*>(block);
                info && (!activeInfoText_ || activeInfoText_->groupID() != info->callGroupID()))
                info->activateTrigger();
            deactivateInfoText_ = false;
            break;
        case kBlockItem:
            if (auto* item = dynamic_cast<BlockItem*>(block); item && item->pickable()) item->pickup();
            break;
        case kBlockFallingTrap:
            if (auto* trap = dynamic_cast<TrapFalling*>(block)) trap->activateShaky();
            break;
        case kBlockCheckpoint:
            if (auto* checkpoint = dynamic_cast<BlockCheckpoint*>(block)) checkpoint->activateCheckpoint();
            break;
        case kBlockTrigger:
            if (auto* trigger = dynamic_cast<Trigger*>(block)) trigger->executeTrigger();
            break;
        case kBlockStatue:
            if (auto* statue = dynamic_cast<BlockStatue*>(block)) statue->activateStatue();
            break;
        default:
            break;
    }
}

bool PlayLayer::hitBreakable(BaseGameEntity* target, int damage, int damageType, CGPoint point) {
    // Returns whether the target took the damage; false for any other type.
    if (auto* breakable = dynamic_cast<BlockDestructable*>(target)) return breakable->takeDamage(damage, damageType, point);
    if (auto* lock = dynamic_cast<BlockCombinationLock*>(target)) return lock->takeDamage(damage, damageType, point);
    return false;
}

// An instant teleport takes the hero (through the play layer) and moves anything else at once; the
// others wait for the action button.
void PlayLayer::teleportTouched(BaseGameEntity* object, Block* block) {
    auto* teleport = dynamic_cast<TeleportTrigger*>(block);
    if (!teleport) return;
    if (!teleport->instantActivate()) {
        if (object == player_) registerActionTrigger(block);
    } else if (object == player_) {
        teleportPlayer(block);
    } else {
        teleport->activateTeleport(object);
    }
}

void PlayLayer::skipReaction(int blockType) {
    // Two 32-bit words record which block types were already logged, so each is logged once: type
    // 37 is word 1, bit 5; types from 64 up are ignored.
    const int word = blockType / 32, bit = blockType % 32;
    if (word < 0 || word >= 2 || (skippedReactions_[word] & (1u << bit))) return;
    skippedReactions_[word] |= 1u << bit;
    platform::logLine("PlayLayer: the collision reaction of block type " + std::to_string(blockType) +
                      " comes with its class");
}

void PlayLayer::handleProjectileCollision(Projectile* projectile) {
    // Player-targeted projectiles test only the player; others walk the general registry and stop
    // at their first hit. Hit rects, non-actors and dead or etheral actors never count.
    if (!projectile) return;
    const CGRect rect = projectile->rect();
    const int target = projectile->projTarget();
    auto hits = [&](BaseGameEntity* candidate) {
        if (!candidate || candidate->myType() == kEntityHitRect) return false;
        if (!CGRectIntersectsRect(rect, candidate->rect())) return false;
        Actor* actor = dynamic_cast<Actor*>(candidate);
        if (!actor || actor->etheralMode() || actor->dead()) return false;
        if (candidate->myType() == kEntityPlayer && target != kProjTargetEnemies) {
            // A beam hitting the player keeps going with factor 1; any other projectile is removed
            // and passes factor 0.
            float factor = 1.0f;
            if (projectile->myType() != kEntityLaserBeam) {
                registerToBeRemoved(projectile);
                factor = 0;
            }
            const bool taken = actor->takeDamage(projectile->position(), projectile->xVelMod(), projectile->yVelMod(),
                                                 projectile->damage(), projectile->projType(), factor);
            projectile->setDeactivate(taken ? kProjHit : kProjAbsorbed);
            return true;
        }
        if (candidate->myType() == kEntityEnemy && target != kProjTargetPlayer) {
            registerToBeRemoved(projectile);
            const bool taken = actor->takeDamage(projectile->position(), projectile->xVelMod(), projectile->yVelMod(),
                                                 projectile->damage(), projectile->projType(), 0);
            NPC* npc = dynamic_cast<NPC*>(candidate);
            // A blow that lands marks the projectile as a hit; otherwise it bounces off an NPC
            // immune to ranged attacks and is absorbed by anything else.
            projectile->setDeactivate(taken ? kProjHit
                                            : (npc && npc->immuneToRanged() ? kProjBounceOff : kProjAbsorbed));
            return true;
        }
        return false;
    };
    if (target == kProjTargetPlayer) {
        hits(player_);
        return;
    }
    // count is taken once: actors added during the walk are not tested, and the second bound stops
    // early if the registry shrinks.
    const uint32_t count = collisionReg_->count();
    for (uint32_t i = 0; i < count && i < collisionReg_->count(); ++i)
        if (hits(static_cast<BaseGameEntity*>(collisionReg_->objectAtIndex(i)))) return;
}

}  // namespace glimward
