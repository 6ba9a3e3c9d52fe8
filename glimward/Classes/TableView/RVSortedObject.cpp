/*
 * Builds an autoreleased RVSortedObject carrying the given id, set before it is returned.
 */
#include "RVSortedObject.h"

namespace glimward {

RVSortedObject* RVSortedObject::objectWithID(uint32_t objectID) {
    auto* object = new RVSortedObject();
    object->setObjectID(objectID);
    object->autorelease();
    return object;
}

}  // namespace glimward
