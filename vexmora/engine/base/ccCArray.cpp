/*
 * Two growable pointer arrays. ccArray retains the CCObjects it stores and releases them when they
 * are removed, while ccCArray holds untyped values it never owns. Both start with a capacity of at
 * least 1 and double it when they grow. An allocation failure logs the size and ends the process,
 * so callers never see a NULL result.
 */
#include "ccCArray.h"

#include "CCLog.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Exits with status -1 instead of returning.
[[noreturn]] void outOfMemory(size_t bytes) {
    CCLog("out of memory growing an array to %zu bytes", bytes);
    std::exit(-1);
}

void* allocOrExit(void* old, size_t bytes) {
    void* p = std::realloc(old, bytes);
    if (!p) {
        outOfMemory(bytes);
    }
    return p;
}

}  // namespace

ccArray* ccArrayNew(unsigned int capacity) {
    // A capacity of 0 becomes 1, because doubling 0 would never make room.
    if (capacity == 0) {
        capacity = 1;
    }
    ccArray* array = static_cast<ccArray*>(allocOrExit(nullptr, sizeof(ccArray)));
    array->num = 0;
    array->max = capacity;
    // calloc leaves every slot NULL.
    array->arr = static_cast<CCObject**>(std::calloc(capacity, sizeof(CCObject*)));
    if (!array->arr) {
        outOfMemory(capacity * sizeof(CCObject*));
    }
    return array;
}

void ccArrayFree(ccArray* array) {
    if (!array) {
        return;
    }
    // Members are released before the storage is freed.
    ccArrayRemoveAllObjects(array);
    std::free(array->arr);
    std::free(array);
}

void ccArrayDoubleCapacity(ccArray* array) {
    array->max *= 2;
    array->arr = static_cast<CCObject**>(allocOrExit(array->arr, array->max * sizeof(CCObject*)));
}

void ccArrayEnsureExtraCapacity(ccArray* array, unsigned int extra) {
    // Doubles until the room fits. Example: max 4, num 4, extra 3 needs 7, and one doubling gives
    // 8.
    while (array->max < array->num + extra) {
        ccArrayDoubleCapacity(array);
    }
}

// Linear scan for pointer identity; returns the first match or CC_INVALID_INDEX.
unsigned int ccArrayGetIndexOfObject(ccArray* array, CCObject* object) {
    for (unsigned int i = 0; i < array->num; ++i) {
        if (array->arr[i] == object) {
            return i;
        }
    }
    return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(ccArray* array, CCObject* object) {
    return ccArrayGetIndexOfObject(array, object) != CC_INVALID_INDEX;
}

// Does not grow the array, so the caller must make sure there is room;
// ccArrayAppendObjectWithResize does that.
void ccArrayAppendObject(ccArray* array, CCObject* object) {
    if (object) {
        object->retain();
    }
    array->arr[array->num++] = object;
}

void ccArrayAppendObjectWithResize(ccArray* array, CCObject* object) {
    ccArrayEnsureExtraCapacity(array, 1);
    ccArrayAppendObject(array, object);
}

void ccArrayInsertObjectAtIndex(ccArray* array, CCObject* object, unsigned int index) {
    ccArrayEnsureExtraCapacity(array, 1);
    // index must be at most num. Example: with num 5 and index 2, the three pointers in slots 2 to
    // 4 move up one slot.
    std::memmove(array->arr + index + 1, array->arr + index, (array->num - index) * sizeof(CCObject*));
    if (object) {
        object->retain();
    }
    array->arr[index] = object;
    ++array->num;
}

void ccArrayRemoveObjectAtIndex(ccArray* array, unsigned int index, bool releaseObject) {
    CCObject* object = array->arr[index];
    // num is decremented first, so the move covers num - index slots of the new count. Example:
    // with num 5 and index 1, three pointers shift down.
    --array->num;
    std::memmove(array->arr + index, array->arr + index + 1, (array->num - index) * sizeof(CCObject*));
    // Released after the array is consistent again: a destructor may touch this array.
    if (releaseObject && object) {
        object->release();
    }
}

// Removes only the first occurrence of a repeated pointer.
void ccArrayRemoveObject(ccArray* array, CCObject* object, bool releaseObject) {
    unsigned int index = ccArrayGetIndexOfObject(array, object);
    if (index != CC_INVALID_INDEX) {
        ccArrayRemoveObjectAtIndex(array, index, releaseObject);
    }
}

void ccArrayRemoveAllObjects(ccArray* array) {
    while (array->num > 0) {
        // Takes members from the end and decrements num before each release, so a destructor sees
        // the array already shrunk.
        CCObject* object = array->arr[--array->num];
        if (object) {
            object->release();
        }
    }
}

ccCArray* ccCArrayNew(unsigned int capacity) {
    if (capacity == 0) {
        capacity = 1;
    }
    ccCArray* array = static_cast<ccCArray*>(allocOrExit(nullptr, sizeof(ccCArray)));
    array->num = 0;
    array->max = capacity;
    // Unlike ccArrayNew, the slots are not zeroed.
    array->arr = static_cast<void**>(allocOrExit(nullptr, capacity * sizeof(void*)));
    return array;
}

void ccCArrayFree(ccCArray* array) {
    if (!array) {
        return;
    }
    std::free(array->arr);
    std::free(array);
}

void ccCArrayRemoveAllValues(ccCArray* array) {
    // Values are not owned, so nothing is released; only the count resets.
    array->num = 0;
}

bool ccCArrayContainsValue(ccCArray* array, void* value) {
    for (unsigned int i = 0; i < array->num; ++i) {
        if (array->arr[i] == value) {
            return true;
        }
    }
    return false;
}

void ccCArrayAppendValueWithResize(ccCArray* array, void* value) {
    // Grows after storing, so a free slot always stays for the next append. Example: with max 1,
    // the first append makes num 1, and max becomes 2.
    array->arr[array->num++] = value;
    if (array->num >= array->max) {
        array->max *= 2;
        array->arr = static_cast<void**>(allocOrExit(array->arr, array->max * sizeof(void*)));
    }
}

void ccCArrayRemoveValue(ccCArray* array, void* value) {
    for (unsigned int i = 0; i < array->num; ++i) {
        if (array->arr[i] == value) {
            --array->num;
            // Only the first matching value is removed, and later values keep their order.
            std::memmove(array->arr + i, array->arr + i + 1, (array->num - i) * sizeof(void*));
            return;
        }
    }
}

}  // namespace engine
