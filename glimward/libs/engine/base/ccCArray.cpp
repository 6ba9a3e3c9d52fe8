/*
 * A growable array of retained object pointers in a malloc'd block. Insertions grow the block by
 * doubling and retain the object. Removals take the pointer out before releasing it. Lookups
 * compare addresses. ccArrayFree releases everything before freeing the block and the record.
 */
#include "base/ccCArray.h"

#include <cstdlib>
#include <cstring>

#include "base/NSObject.h"
#include "base/ccMacros.h"

namespace glimward {

ccArray* ccArrayNew(uint32_t capacity) {
    // Zero is raised to 1 so that doubling always makes room.
    if (capacity == 0) capacity = 1;
    ccArray* arr = new ccArray;
    arr->count = 0;
    arr->capacity = capacity;
    arr->items = static_cast<NSObject**>(std::malloc(capacity * sizeof(NSObject*)));
    NSAssert(arr->items != nullptr, "ccArrayNew failed. Not enough memory");
    return arr;
}

void ccArrayFree(ccArray* arr) {
    if (!arr) return;
    ccArrayRemoveAllObjects(arr);
    std::free(arr->items);
    delete arr;
}

void ccArrayDoubleCapacity(ccArray* arr) {
    // Checked before doubling so the 32-bit capacity cannot wrap; e.g. 3 becomes 6.
    NSAssert(arr->capacity <= UINT32_MAX / 2, "ccArrayDoubleCapacity failed. Not enough memory");
    uint32_t capacity = arr->capacity * 2;
    void* items = std::realloc(arr->items, size_t(capacity) * sizeof(NSObject*));
    NSAssert(items != nullptr, "ccArrayDoubleCapacity failed. Not enough memory");
    arr->items = static_cast<NSObject**>(items);
    arr->capacity = capacity;
}

void ccArrayEnsureExtraCapacity(ccArray* arr, uint32_t extra) {
    while (uint64_t(arr->capacity) < uint64_t(arr->count) + extra) ccArrayDoubleCapacity(arr);
}

void ccArrayShrink(ccArray* arr) {
    // Nothing to do when the block is already full, or when an empty array already sits at the
    // minimum of 1.
    if (arr->capacity <= arr->count || (arr->count == 0 && arr->capacity == 1)) return;
    uint32_t capacity = arr->count == 0 ? 1 : arr->count;
    void* items = std::realloc(arr->items, size_t(capacity) * sizeof(NSObject*));
    NSAssert(items != nullptr, "could not reallocate the memory");
    arr->items = static_cast<NSObject**>(items);
    arr->capacity = capacity;
}

uint32_t ccArrayGetIndexOfObject(const ccArray* arr, const NSObject* object) {
    // Linear scan; the first matching address wins.
    for (uint32_t i = 0; i < arr->count; ++i)
        if (arr->items[i] == object) return i;
    return NSNotFound;
}

bool ccArrayContainsObject(const ccArray* arr, const NSObject* object) {
    return ccArrayGetIndexOfObject(arr, object) != NSNotFound;
}

void ccArrayAppendObject(ccArray* arr, NSObject* object) {
    NSAssert(object != nullptr, "Argument object must be non-nil");
    ccArrayEnsureExtraCapacity(arr, 1);
    object->retain();
    arr->items[arr->count++] = object;
}

void ccArrayAppendArray(ccArray* arr, const ccArray* other) {
    // Read once: other may be arr itself.
    uint32_t n = other->count;
    // Growing once before the loop matters when other is arr: a realloc inside the loop would move
    // the block that other->items points into.
    ccArrayEnsureExtraCapacity(arr, n);
    for (uint32_t i = 0; i < n; ++i) ccArrayAppendObject(arr, other->items[i]);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, NSObject* object, uint32_t index) {
    NSAssert(index <= arr->count, "Invalid index. Out of bounds");
    NSAssert(object != nullptr, "Argument object must be non-nil");
    ccArrayEnsureExtraCapacity(arr, 1);
    // Shifts the count - index pointers from index one place right; with index equal to count,
    // nothing moves.
    std::memmove(arr->items + index + 1, arr->items + index, (arr->count - index) * sizeof(NSObject*));
    object->retain();
    arr->items[index] = object;
    ++arr->count;
}

void ccArraySwapObjectsAtIndexes(ccArray* arr, uint32_t index1, uint32_t index2) {
    NSAssert(index1 < arr->count, "(1) Invalid index. Out of bounds");
    NSAssert(index2 < arr->count, "(2) Invalid index. Out of bounds");
    // Only the positions change; there is no retain or release.
    NSObject* held = arr->items[index1];
    arr->items[index1] = arr->items[index2];
    arr->items[index2] = held;
}

// Every removal takes the object out before releasing it, so a destructor that touches
// the same array sees it consistent.
void ccArrayRemoveAllObjects(ccArray* arr) {
    while (arr->count > 0) {
        NSObject* object = arr->items[--arr->count];
        object->release();
    }
}

void ccArrayRemoveObjectAtIndex(ccArray* arr, uint32_t index) {
    NSObject* object = arr->items[index];
    --arr->count;
    // count is already lowered, so count - index is the number of pointers after the removed one;
    // e.g. count 5 and index 1 give count 4, and three pointers move down.
    std::memmove(arr->items + index, arr->items + index + 1, (arr->count - index) * sizeof(NSObject*));
    object->release();
}

void ccArrayFastRemoveObjectAtIndex(ccArray* arr, uint32_t index) {
    NSObject* object = arr->items[index];
    // Removing the last index copies it onto itself and only drops the count.
    arr->items[index] = arr->items[--arr->count];
    object->release();
}

void ccArrayRemoveObject(ccArray* arr, const NSObject* object) {
    uint32_t index = ccArrayGetIndexOfObject(arr, object);
    if (index != NSNotFound) ccArrayRemoveObjectAtIndex(arr, index);
}

void ccArrayRemoveArray(ccArray* arr, const ccArray* other) {
    // Walking an array while removing from it would skip every other object.
    if (arr == other) {
        ccArrayRemoveAllObjects(arr);
        return;
    }
    for (uint32_t i = 0; i < other->count; ++i) ccArrayRemoveObject(arr, other->items[i]);
}

}  // namespace glimward
