#pragma once
// Base of the blocks the player meets physically (movable, shaky, falling, rolling, action
// blocks): trap control and trigger spawns leave its sleep alone, and a wandering block re-files
// itself in its section.
#include "Block.h"
#include "base/CCArray.h"

namespace glimward {

class InteractiveBlock : public Block {
public:
    // The block's creation, then its collision size from the frame.
    bool initWithSpriteFrameName(const std::string& frameName) override;

    // Re-files in the section under the block (activating it there); in a section the play layer
    // reports inactive it resets and deactivates its children.
    virtual void checkForDeactivation();

    // Only the flag: no default sleep.
    void isTrapControlled(bool controlled) override;
    // Only the flags: sleeping is not changed.
    void isSpawnedByTrigger(bool spawned) override;
    // The stored default alone: a trigger-spawned interactive block is awake by default.
    bool defaultSleeping() const override;

    float stickyness() const { return stickyness_; }
    void setStickyness(float stickyness) { stickyness_ = stickyness; }
    float lastYPos() const { return lastYPos_; }
    void setLastYPos(float y) { lastYPos_ = y; }

protected:
    // visit(child) for every connected child, in order.
    template <class Visit>
    void forEachConnectedChild(Visit visit) {
        if (CCArray* children = connectedChildren())
            for (uint32_t i = 0; i < children->count(); ++i)
                visit(static_cast<BaseGameEntity*>(children->objectAtIndex(i)));
    }

private:
    float stickyness_ = 1.0f;
    float lastYPos_ = 0;
};

}  // namespace glimward
