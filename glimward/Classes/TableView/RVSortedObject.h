#pragma once
// A plain object that carries only an id, for keeping and searching sorted arrays.
#include "base/CCArray.h"
#include "base/NSObject.h"

namespace glimward {

class RVSortedObject : public NSObject, public CCSortableObject {
public:
    // Autoreleased.
    static RVSortedObject* objectWithID(uint32_t objectID);
    uint32_t objectID() const override { return objectID_; }
    void setObjectID(uint32_t objectID) override { objectID_ = objectID; }

private:
    uint32_t objectID_ = 0;
};

}  // namespace glimward
