/*
 * Sets up a chest that holds an optional ItemDropper built from the level's dictionary, then calls
 * the hooks for its kind. activateContainer opens it once: it sets the skip-reset and sleeping
 * flags, runs the kind's animation and leaves the collision registry. spawnItem then drops items
 * at the container's position plus the offset its kind set.
 */
#include "BlockContainer.h"

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ItemDropper.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

BlockContainer* BlockContainer::createContainerWithItemDropper(const platform::PlistValue& dropItem) {
    auto* container = new BlockContainer();
    return ccAutoreleased(container, container->initContainerWithItemDropper(dropItem));
}

BlockContainer::~BlockContainer() {
    if (itemDropper_) itemDropper_->release();
}

bool BlockContainer::initContainerWithItemDropper(const platform::PlistValue& dropItem) {
    if (!init()) return false;
    // The sheet's texture with an empty rectangle: the kind's children share the batch, and the
    // container itself draws nothing.
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("megaContainer_box.png");
    if (frame && frame->texture()) setTexture(frame->texture());
    setTextureRect(CGRectZero);
    baseBlockSetup();
    setType(kBlockContainer);
    setMyType(kEntityContainer);
    setupItemDropper(dropItem);
    setupContainer();
    return true;
}

void BlockContainer::setupItemDropper(const platform::PlistValue& dropItem) {
    // Replacing the dropper releases the old one; a value that is not a dictionary leaves none.
    if (itemDropper_) itemDropper_->release();
    itemDropper_ = dropItem.isDict() ? ItemDropper::createItemDropper(dropItem) : nullptr;
    if (itemDropper_) itemDropper_->retain();
}

void BlockContainer::activateContainer() {
    if (hasBeenActivated_) return;
    setSkipReset(true);
    setSleeping(true);
    runContainerAnimation();
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    hasBeenActivated_ = true;
}

void BlockContainer::spawnItem() {
    if (!itemDropper_) return;
    const CGPoint at = position();
    itemDropper_->spawnItemsAtPosition(CGPointMake(at.x + itemSpawnOffset_.x, at.y + itemSpawnOffset_.y));
}

void BlockContainer::activateObject(int callType) {
    setVisible(true);
    // Activation bypasses Block::activateObject and registers for collision only while the chest
    // is awake and unopened, so an opened chest stays out of the registry.
    if (!sleeping() && !hasBeenActivated_ && playWorld()) playWorld()->registerForCollision(this);
    setActivated(true);
    commonActivation(callType);
}

void BlockContainer::deactivateObject(int callType) {
    setVisible(false);
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    setActivated(false);
    commonDeactivation(callType);
}

}  // namespace glimward
