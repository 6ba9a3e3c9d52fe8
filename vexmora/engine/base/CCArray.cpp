/*
 * Wraps a ccArray buffer and forwards each operation to the matching ccCArray function. The
 * constructor allocates capacity 1, and the destructor frees the buffer. The factories return
 * autoreleased arrays, while copyWithZone returns a new array that no pool holds.
 */
#include "CCArray.h"

#include <cstdarg>

namespace engine {

CCArray::CCArray() : data(ccArrayNew(1)) {}

CCArray::~CCArray() {
    ccArrayFree(data);
}

CCArray* CCArray::create() {
    CCArray* array = new CCArray();
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* array = new CCArray();
    array->initWithCapacity(capacity);
    array->autorelease();
    return array;
}

CCArray* CCArray::createWithObjects(CCObject* object, ...) {
    if (!object) {
        return nullptr;
    }
    CCArray* array = create();
    va_list args;
    va_start(args, object);
    // Stops at the first NULL argument, so the caller must end the list with one.
    for (CCObject* item = object; item; item = va_arg(args, CCObject*)) {
        array->addObject(item);
    }
    va_end(args);
    return array;
}

bool CCArray::init() {
    return initWithCapacity(1);
}

bool CCArray::initWithCapacity(unsigned int capacity) {
    // The new buffer is allocated before the old one is freed, so data never points at freed
    // storage.
    ccArray* old = data;
    data = ccArrayNew(capacity);
    ccArrayFree(old);
    return true;
}

unsigned int CCArray::indexOfObject(CCObject* object) const {
    return ccArrayGetIndexOfObject(data, object);
}

bool CCArray::containsObject(CCObject* object) const {
    return ccArrayContainsObject(data, object);
}

void CCArray::addObject(CCObject* object) {
    ccArrayAppendObjectWithResize(data, object);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
    ccArrayInsertObjectAtIndex(data, object, index);
}

void CCArray::removeObject(CCObject* object, bool releaseObject) {
    ccArrayRemoveObject(data, object, releaseObject);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObject) {
    ccArrayRemoveObjectAtIndex(data, index, releaseObject);
}

void CCArray::removeAllObjects() {
    ccArrayRemoveAllObjects(data);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject) {
    // The new object pushes the old one up one slot, which is then removed; for example, [A,B]
    // with C at 0 becomes [C,A,B], then [C,B].
    ccArrayInsertObjectAtIndex(data, object, index);
    ccArrayRemoveObjectAtIndex(data, index + 1, true);
}

CCObject* CCArray::copyWithZone(CCCopyZone* zone) {
    CCArray* array = new CCArray();
    array->initWithCapacity(data->num > 0 ? data->num : 1);
    const unsigned int count = data->num;
    // Also stops at the first NULL slot.
    for (unsigned int i = 0; i < count && data->arr[i]; ++i) {
        // Objects that cannot be copied are left out rather than stored as holes.
        if (CCObject* copied = data->arr[i]->copy()) {
            array->addObject(copied);
            // addObject took the array's own reference, so dropping the copy's reference here
            // leaves the array holding it.
            copied->release();
        }
    }
    return array;
}

}  // namespace engine
