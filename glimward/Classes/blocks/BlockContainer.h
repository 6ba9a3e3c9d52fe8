#pragma once
// A chest the player opens with the attack button (block type 29, kind 12: the play layer's
// interaction registry). Opening happens once: the container plays its kind's show and its item
// dropper places the items it chose at the container plus the kind's offset. Level resets leave
// an opened container open. The base draws nothing; MegaContainer and SuperContainer add the art.
#include "Block.h"
#include "platform/PlistValue.h"

namespace glimward {

class ItemDropper;

class BlockContainer : public Block {
public:
    // Autoreleased; the "dropItem" dictionary (a container without one drops nothing).
    static BlockContainer* createContainerWithItemDropper(const platform::PlistValue& dropItem);
    bool initContainerWithItemDropper(const platform::PlistValue& dropItem);
    ~BlockContainer() override;
    void setupItemDropper(const platform::PlistValue& dropItem);

    // The player's attack next to it; nothing once opened.
    void activateContainer();
    void spawnItem();

    // The kinds' hooks; empty here.
    virtual void setupContainer() {}
    virtual void runContainerAnimation() {}
    // The size is the kind's own, not the (empty) picture's.
    void setWidthAndHeight() override {}

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;

    bool hasBeenActivated() const { return hasBeenActivated_; }
    ItemDropper* itemDropper() const { return itemDropper_; }
    CGPoint itemSpawnOffset() const { return itemSpawnOffset_; }

protected:
    void setItemSpawnOffset(CGPoint offset) { itemSpawnOffset_ = offset; }

private:
    ItemDropper* itemDropper_ = nullptr;  // retained
    bool hasBeenActivated_ = false;
    CGPoint itemSpawnOffset_ = CGPointZero;
};

}  // namespace glimward
