#pragma once
// Plain growable arrays. ccArray owns its objects (retains on store, releases on removal);
// ccCArray holds raw pointers it does not own.
#include "CCObject.h"

namespace engine {

// "Not found" index of every engine array.
constexpr unsigned int CC_INVALID_INDEX = 0xffffffffu;

struct ccArray {
    unsigned int num;
    unsigned int max;
    CCObject** arr;
};

ccArray* ccArrayNew(unsigned int capacity);
// Releases the objects and frees the record; NULL is ignored.
void ccArrayFree(ccArray* array);
void ccArrayDoubleCapacity(ccArray* array);
// Doubles the capacity until count + extra fits.
void ccArrayEnsureExtraCapacity(ccArray* array, unsigned int extra);
unsigned int ccArrayGetIndexOfObject(ccArray* array, CCObject* object);
bool ccArrayContainsObject(ccArray* array, CCObject* object);
// Stores at the end without growing: the caller made room.
void ccArrayAppendObject(ccArray* array, CCObject* object);
void ccArrayAppendObjectWithResize(ccArray* array, CCObject* object);
void ccArrayInsertObjectAtIndex(ccArray* array, CCObject* object, unsigned int index);
void ccArrayRemoveObjectAtIndex(ccArray* array, unsigned int index, bool releaseObject = true);
void ccArrayRemoveObject(ccArray* array, CCObject* object, bool releaseObject = true);
// Releases from the last object to the first; count becomes 0.
void ccArrayRemoveAllObjects(ccArray* array);

struct ccCArray {
    unsigned int num;
    unsigned int max;
    void** arr;
};

ccCArray* ccCArrayNew(unsigned int capacity);
void ccCArrayFree(ccCArray* array);
void ccCArrayRemoveAllValues(ccCArray* array);
bool ccCArrayContainsValue(ccCArray* array, void* value);
// Keeps room for one more value after every append.
void ccCArrayAppendValueWithResize(ccCArray* array, void* value);
void ccCArrayRemoveValue(ccCArray* array, void* value);

}  // namespace engine
