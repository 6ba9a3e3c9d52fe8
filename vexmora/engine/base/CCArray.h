#pragma once
// Ordered, growable array of objects; retains what it holds.
#include "CCObject.h"
#include "ccCArray.h"

namespace engine {

class CCArray : public CCObject {
public:
    CCArray();
    ~CCArray() override;

    static CCArray* create();
    static CCArray* createWithCapacity(unsigned int capacity);
    // The list ends with NULL; NULL as the first object gives NULL.
    static CCArray* createWithObjects(CCObject* object, ...);

    // Drop the current objects (releasing them) and start with empty storage.
    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return data->num; }
    unsigned int capacity() const { return data->max; }
    // No bounds check: index must be below count().
    CCObject* objectAtIndex(unsigned int index) const { return data->arr[index]; }
    // CC_INVALID_INDEX when absent.
    unsigned int indexOfObject(CCObject* object) const;
    bool containsObject(CCObject* object) const;

    void addObject(CCObject* object);
    void insertObject(CCObject* object, unsigned int index);
    void removeObject(CCObject* object, bool releaseObject = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObject = true);
    void removeAllObjects();
    // The replaced object is always released; the flag is kept for callers' sake.
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject = true);

    // A new array (count 1) holding a copy of each object.
    CCObject* copyWithZone(CCCopyZone* zone) override;

    ccArray* data;
};

}  // namespace engine

// Walks first to last with the count taken at the start, stopping at a NULL item.
// The loop variable must be declared by the caller as CCObject*.
#define CCARRAY_FOREACH(__array__, __object__)                                                    \
    for (unsigned int __object__##_i = 0, __object__##_n = (__array__) ? (__array__)->data->num : 0; \
         __object__##_i < __object__##_n && __object__##_i < (__array__)->data->num &&            \
         ((__object__) = (__array__)->data->arr[__object__##_i]) != nullptr;                      \
         ++__object__##_i)

// Walks last to first under the same rules.
#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                            \
    for (unsigned int __object__##_i = (__array__) ? (__array__)->data->num : 0;                  \
         __object__##_i-- > 0 && __object__##_i < (__array__)->data->num &&                       \
         ((__object__) = (__array__)->data->arr[__object__##_i]) != nullptr;)
