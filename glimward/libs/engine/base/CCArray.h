#pragma once
// The engine's ordered object container: it retains what it holds, identity decides membership,
// capacity doubles as it fills. Range-for walks the storage directly in one batch, so an array
// must not be changed while it is walked that way; index loops that re-read count() may remove.
#include <string>
#include <type_traits>
#include <vector>

#include "base/NSObject.h"
#include "base/ccCArray.h"
#include "base/ccMacros.h"
#include "support/KeyedArchivable.h"

namespace glimward {

class KeyedUnarchiver;

// What a sorted array orders its elements by: an unsigned id, ascending.
class CCSortableObject {
public:
    virtual ~CCSortableObject() = default;
    virtual uint32_t objectID() const = 0;
    virtual void setObjectID(uint32_t objectID) = 0;
};

class CCArray : public NSObject, public KeyedArchivable {
public:
    static constexpr const char* kArchiveClassName = "CCArray";

    // Autoreleased.
    static CCArray* array();
    static CCArray* arrayWithCapacity(uint32_t capacity);
    static CCArray* arrayWithArray(const CCArray* other);
    static CCArray* arrayWithNSArray(const std::vector<NSObject*>& objects);

    CCArray() = default;
    ~CCArray() override;

    bool init() override;
    bool initWithCapacity(uint32_t capacity);
    bool initWithArray(const CCArray* other);
    bool initWithNSArray(const std::vector<NSObject*>& objects);
    // Reads "nsarray" back as objects of class T (its kArchiveClassName and objectWithCoder). No
    // "nsarray" gives an empty array; one that is no array, or holds anything but a readable T, is
    // refused: false, one log line, and the array left empty.
    template <class T>
    bool initWithCoder(const KeyedUnarchiver& coder) {
        return initWithCoder(coder, T::kArchiveClassName,
                             [](const KeyedUnarchiver& element) -> NSObject* { return T::objectWithCoder(element); });
    }
    bool initWithCoder(const KeyedUnarchiver& coder, const char* className,
                       NSObject* (*objectWithCoder)(const KeyedUnarchiver& element));

    // The objects, each archived by itself, travel as one array under "nsarray"; every object must
    // be KeyedArchivable.
    const char* archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(KeyedArchiver& coder) const override;

    uint32_t count() const { return data->count; }
    uint32_t capacity() const { return data->capacity; }
    uint32_t indexOfObject(const NSObject* object) const;
    NSObject* objectAtIndex(uint32_t index) const;
    bool containsObject(const NSObject* object) const;
    NSObject* lastObject() const;
    NSObject* randomObject() const;
    // The same objects in order, not retained by the vector.
    std::vector<NSObject*> getNSArray() const;

    void addObject(NSObject* object);
    void addObjectsFromArray(const CCArray* other);
    void addObjectsFromNSArray(const std::vector<NSObject*>& objects);
    void insertObject(NSObject* object, uint32_t atIndex);

    void removeObject(const NSObject* object);
    void removeObjectAtIndex(uint32_t index);
    void fastRemoveObject(const NSObject* object);
    void fastRemoveObjectAtIndex(uint32_t index);
    void removeObjectsInArray(const CCArray* other);
    void removeLastObject();
    void removeAllObjects();

    void exchangeObject(const NSObject* object, const NSObject* withObject);
    void exchangeObjectAtIndex(uint32_t index, uint32_t withObjectAtIndex);
    void reverseObjects();
    void reduceMemoryFootprint();

    // Calls the operation on each object from index 0 up, re-reading the count at every step,
    // so an operation may remove its own object or later ones.
    template <class T>
    void makeObjectsPerformSelector(void (T::*selector)());
    template <class T, class Arg>
    void makeObjectsPerformSelector(void (T::*selector)(Arg), typename std::common_type<Arg>::type withObject);

    // ---- sorted use: every element a CCSortableObject, kept in ascending id order ----
    // Index of an element with the object's id, else where one would go; NSNotFound for null.
    uint32_t indexOfSortedObject(const NSObject* object) const;
    void insertSortedObject(NSObject* object);
    // Removes the element at the object's place when it carries the same id.
    void removeSortedObject(const NSObject* object);
    // Gives the element the new id and moves it to its new place.
    void setObjectID(uint32_t objectID, NSObject* object);
    // Null when no element has the id.
    NSObject* objectWithObjectID(uint32_t objectID) const;

    // A new array (owned by the caller) holding the same objects, each retained again.
    CCArray* copy() const;
    std::string description() const override;

    NSObject** begin() const { return data->items; }
    NSObject** end() const { return data->items + data->count; }

    // The record, for engine code that works on it directly.
    ccArray* data = nullptr;

private:
    template <class T>
    static T* receiver(NSObject* object) {
        T* typed = dynamic_cast<T*>(object);
        NSAssert(typed != nullptr, "makeObjectsPerformSelector: object does not answer the operation");
        return typed;
    }
};

template <class T>
void CCArray::makeObjectsPerformSelector(void (T::*selector)()) {
    for (uint32_t i = 0; i < data->count; ++i) (receiver<T>(data->items[i])->*selector)();
}

template <class T, class Arg>
void CCArray::makeObjectsPerformSelector(void (T::*selector)(Arg),
                                         typename std::common_type<Arg>::type withObject) {
    for (uint32_t i = 0; i < data->count; ++i) (receiver<T>(data->items[i])->*selector)(withObject);
}

}  // namespace glimward
