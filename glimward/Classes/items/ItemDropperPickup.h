#pragma once
// What an item dropper needs of the item pickups it builds (the level's item blocks implement it).
// Pickups are engine objects too: the dropper retains them as such.
#include "base/CGGeometry.h"

namespace glimward {

class ItemDropperPickup {
public:
    virtual ~ItemDropperPickup() = default;
    // The drop chance from the item's definition, 0 to 1.
    virtual float chance() const = 0;
    virtual void setDefaultSleeping(bool sleeping) = 0;
    // A unique pickup the item manager has already recorded as taken.
    virtual bool isUniquePickedUp() const = 0;
    virtual void placeAt(CGPoint position) = 0;
    // Into the play layer's section of its position, without activating it there.
    virtual void fileInSectionWithoutActivation() = 0;
    virtual void setSleeping(bool sleeping) = 0;
    virtual void activateObject(int value) = 0;
    virtual void resetObject() = 0;
};

}  // namespace glimward
