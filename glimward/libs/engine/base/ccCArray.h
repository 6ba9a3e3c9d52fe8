#pragma once
// The plain record behind CCArray, for engine code that works on it directly in per-frame paths.
// It retains what it holds; identity decides membership. The remove-at-index forms do not check
// the index: callers pass valid ones.
#include <cstdint>

namespace glimward {

class NSObject;

// Index of an object that is not there (the largest signed 32-bit integer).
constexpr uint32_t NSNotFound = 0x7FFFFFFF;

struct ccArray {
    uint32_t count;
    uint32_t capacity;  // never below 1
    NSObject** items;
};

ccArray* ccArrayNew(uint32_t capacity);
// Releases every object, last first, and frees the record. Null is ignored.
void ccArrayFree(ccArray* arr);

void ccArrayDoubleCapacity(ccArray* arr);
void ccArrayEnsureExtraCapacity(ccArray* arr, uint32_t extra);
// Lowers the capacity to the count (at least 1).
void ccArrayShrink(ccArray* arr);

uint32_t ccArrayGetIndexOfObject(const ccArray* arr, const NSObject* object);
bool ccArrayContainsObject(const ccArray* arr, const NSObject* object);

void ccArrayAppendObject(ccArray* arr, NSObject* object);
void ccArrayAppendArray(ccArray* arr, const ccArray* other);
void ccArrayInsertObjectAtIndex(ccArray* arr, NSObject* object, uint32_t index);
void ccArraySwapObjectsAtIndexes(ccArray* arr, uint32_t index1, uint32_t index2);

void ccArrayRemoveAllObjects(ccArray* arr);
// Keeps the order of the rest.
void ccArrayRemoveObjectAtIndex(ccArray* arr, uint32_t index);
// Moves the last object into the freed place.
void ccArrayFastRemoveObjectAtIndex(ccArray* arr, uint32_t index);
// Removes the first occurrence; nothing when absent.
void ccArrayRemoveObject(ccArray* arr, const NSObject* object);
// Removes, for each object of other in its order, its first occurrence here.
void ccArrayRemoveArray(ccArray* arr, const ccArray* other);

}  // namespace glimward
