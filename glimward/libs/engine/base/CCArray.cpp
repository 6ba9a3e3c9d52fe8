/*
 * Implements CCArray on top of a ccArray record that the array owns and frees on destruction.
 * Factory functions build an array and autorelease it, or return null if init fails. initWithCoder
 * and encodeWithCoder move the contents to and from an archive under a single key. The sorted
 * helpers treat the array as ordered by CCSortableObject ids and find positions by binary search.
 * They rely on the caller having kept that order; nothing here checks it.
 */
#include "base/CCArray.h"

#include <cinttypes>
#include <cstdio>

#include "platform/Log.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "support/ccRandom.h"

namespace glimward {
namespace {

// The archive key that encodeWithCoder writes and initWithCoder reads.
const char kArrayKey[] = "nsarray";

// Releases the new array and returns null if init fails; otherwise returns it autoreleased.
template <class Init>
CCArray* makeAutoreleased(Init init) {
    CCArray* arr = new CCArray();
    if (!init(arr)) {
        arr->release();
        return nullptr;
    }
    arr->autorelease();
    return arr;
}

}  // namespace

CCArray* CCArray::array() {
    return makeAutoreleased([](CCArray* a) { return a->init(); });
}

CCArray* CCArray::arrayWithCapacity(uint32_t capacity) {
    return makeAutoreleased([capacity](CCArray* a) { return a->initWithCapacity(capacity); });
}

CCArray* CCArray::arrayWithArray(const CCArray* other) {
    return makeAutoreleased([other](CCArray* a) { return a->initWithArray(other); });
}

CCArray* CCArray::arrayWithNSArray(const std::vector<NSObject*>& objects) {
    return makeAutoreleased([&objects](CCArray* a) { return a->initWithNSArray(objects); });
}

CCArray::~CCArray() { ccArrayFree(data); }

// Two slots to start with; the array grows as objects are added.
bool CCArray::init() { return initWithCapacity(2); }

bool CCArray::initWithCapacity(uint32_t capacity) {
    // Any earlier record is freed before the new one is made, so an init may run again on a used
    // array.
    ccArrayFree(data);
    data = ccArrayNew(capacity);
    return true;
}

// Capacity equals the source's count, so the copy needs no growth while it is filled.
bool CCArray::initWithArray(const CCArray* other) {
    NSAssert(other != nullptr, "Argument array must be non-nil");
    initWithCapacity(other->count());
    addObjectsFromArray(other);
    return true;
}

bool CCArray::initWithNSArray(const std::vector<NSObject*>& objects) {
    initWithCapacity(static_cast<uint32_t>(objects.size()));
    addObjectsFromNSArray(objects);
    return true;
}

// Reads the list under "nsarray" and rebuilds each element with objectWithCoder. An element is
// only decoded if it is archived as className.
bool CCArray::initWithCoder(const KeyedUnarchiver& coder, const char* className,
                            NSObject* (*objectWithCoder)(const KeyedUnarchiver& element)) {
    const platform::PlistValue* items = coder.decodeObjectForKey(kArrayKey);
    initWithCapacity(items ? static_cast<uint32_t>(items->size()) : 0);
    if (!items) return true;
    if (!items->isArray()) {
        platform::logLine("CCArray: \"nsarray\" is no array; refused");
        return false;
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        const platform::PlistValue& item = items->at(i);
        // An item archived under another class name gives null, just as a failed decode does, and
        // both refuse the whole array.
        NSObject* object =
            KeyedUnarchiver::isArchivedObject(item, className) ? objectWithCoder(KeyedUnarchiver(item)) : nullptr;
        if (!object) {
            platform::logLine("CCArray: element " + std::to_string(i) + " of \"nsarray\" is no readable " +
                              className + "; refused");
            // Empties the array so no partial result is left after a refusal.
            removeAllObjects();
            return false;
        }
        addObject(object);
    }
    return true;
}

void CCArray::encodeWithCoder(KeyedArchiver& coder) const {
    platform::PlistValue items = platform::PlistValue::array();
    // Each element is archived on its own and pushed in array order, which initWithCoder reads
    // back in the same order.
    for (NSObject* object : *this) {
        const auto* archivable = dynamic_cast<const KeyedArchivable*>(object);
        NSAssert(archivable != nullptr, "CCArray: an object that cannot archive itself");
        items.push(KeyedArchiver::archivedObject(*archivable));
    }
    coder.encodeObject(items, kArrayKey);
}

uint32_t CCArray::indexOfObject(const NSObject* object) const { return ccArrayGetIndexOfObject(data, object); }

NSObject* CCArray::objectAtIndex(uint32_t index) const {
    // Only checked by the assert; the index is not clamped.
    NSAssert(index < data->count, "index out of range in objectAtIndex(%d), index %i", int(data->count), int(index));
    return data->items[index];
}

bool CCArray::containsObject(const NSObject* object) const { return ccArrayContainsObject(data, object); }

NSObject* CCArray::lastObject() const { return data->count > 0 ? data->items[data->count - 1] : nullptr; }

// Scales the draw by dividing by 2^31 and multiplies by the count; e.g. with count 3 and u 0.5 the
// index is int(1.5) = 1.
NSObject* CCArray::randomObject() const {
    if (data->count == 0) return nullptr;
    float u = float(ccRandom()) / 2147483648.0f;
    uint32_t index = static_cast<uint32_t>(float(data->count) * u);
    // The largest draws round up to 1 in single precision.
    if (index >= data->count) index = data->count - 1;
    return data->items[index];
}

// Copies the pointers in order; the vector takes no ownership.
std::vector<NSObject*> CCArray::getNSArray() const { return std::vector<NSObject*>(begin(), end()); }

void CCArray::addObject(NSObject* object) { ccArrayAppendObject(data, object); }

void CCArray::addObjectsFromArray(const CCArray* other) {
    if (other) ccArrayAppendArray(data, other->data);
}

void CCArray::addObjectsFromNSArray(const std::vector<NSObject*>& objects) {
    // Grows the record once for all the new objects rather than once per append.
    ccArrayEnsureExtraCapacity(data, static_cast<uint32_t>(objects.size()));
    for (NSObject* object : objects) ccArrayAppendObject(data, object);
}

void CCArray::insertObject(NSObject* object, uint32_t atIndex) { ccArrayInsertObjectAtIndex(data, object, atIndex); }

void CCArray::removeObject(const NSObject* object) { ccArrayRemoveObject(data, object); }

void CCArray::removeObjectAtIndex(uint32_t index) { ccArrayRemoveObjectAtIndex(data, index); }

// Does nothing when the object is not in the array.
void CCArray::fastRemoveObject(const NSObject* object) {
    uint32_t index = ccArrayGetIndexOfObject(data, object);
    if (index != NSNotFound) ccArrayFastRemoveObjectAtIndex(data, index);
}

void CCArray::fastRemoveObjectAtIndex(uint32_t index) { ccArrayFastRemoveObjectAtIndex(data, index); }

void CCArray::removeObjectsInArray(const CCArray* other) {
    if (other) ccArrayRemoveArray(data, other->data);
}

void CCArray::removeLastObject() {
    NSAssert(data->count > 0, "no objects added");
    ccArrayRemoveObjectAtIndex(data, data->count - 1);
}

void CCArray::removeAllObjects() { ccArrayRemoveAllObjects(data); }

// Only swaps when both objects are found; if either is missing the array is left as it was.
void CCArray::exchangeObject(const NSObject* object, const NSObject* withObject) {
    uint32_t index1 = ccArrayGetIndexOfObject(data, object);
    if (index1 == NSNotFound) return;
    uint32_t index2 = ccArrayGetIndexOfObject(data, withObject);
    if (index2 == NSNotFound) return;
    ccArraySwapObjectsAtIndexes(data, index1, index2);
}

void CCArray::exchangeObjectAtIndex(uint32_t index, uint32_t withObjectAtIndex) {
    ccArraySwapObjectsAtIndexes(data, index, withObjectAtIndex);
}

// Swaps mirrored pairs; with count 5, half is 2, so it swaps (0,4) and (1,3) and the middle stays
// put.
void CCArray::reverseObjects() {
    if (data->count < 2) return;
    uint32_t half = data->count / 2;
    for (uint32_t i = 0; i < half; ++i) ccArraySwapObjectsAtIndexes(data, i, data->count - 1 - i);
}

void CCArray::reduceMemoryFootprint() { ccArrayShrink(data); }

// Not autoreleased: the caller holds the only ownership of the returned array.
CCArray* CCArray::copy() const {
    CCArray* arr = new CCArray();
    arr->initWithArray(this);
    return arr;
}

std::string CCArray::description() const {
    char head[64];
    // Gives text such as "<CCArray = 0012AB40> = ( a, b, )", with the address in upper-case hex
    // padded to eight digits.
    std::snprintf(head, sizeof head, " = %08" PRIXPTR "> = ( ", reinterpret_cast<std::uintptr_t>(this));
    std::string text = "<" + className() + head;
    for (NSObject* object : *this) text += object->description() + ", ";
    return text + ")";
}

// ---- sorted use ----

namespace {

// Every sorted operation goes through here, so a non-sortable element fails the assert rather than
// being compared.
uint32_t sortKey(const NSObject* object) {
    const auto* sortable = dynamic_cast<const CCSortableObject*>(object);
    NSAssert(sortable != nullptr, "CCArray: a sorted array holds only sortable objects");
    return sortable->objectID();
}

// The first index whose id is not below the id.
uint32_t lowerBound(const ccArray* data, uint32_t objectID) {
    // Example with ids [2, 5, 5, 9]: searching 5 gives 1, searching 6 gives 3, searching 10 gives
    // 4 (the count).
    uint32_t low = 0, high = data->count;
    while (low < high) {
        // This form of the midpoint cannot overflow the way low + high could near the top of the
        // uint32_t range.
        const uint32_t mid = low + (high - low) / 2;
        if (sortKey(data->items[mid]) < objectID) low = mid + 1;
        else high = mid;
    }
    return low;
}

}  // namespace

uint32_t CCArray::indexOfSortedObject(const NSObject* object) const {
    if (!object) return NSNotFound;
    return lowerBound(data, sortKey(object));
}

void CCArray::insertSortedObject(NSObject* object) {
    // The lower bound places the new object before any elements that already have its id.
    const uint32_t index = indexOfSortedObject(object);
    if (index != NSNotFound) insertObject(object, index);
}

void CCArray::removeSortedObject(const NSObject* object) {
    if (count() == 0) return;
    const uint32_t index = indexOfSortedObject(object);
    // Removes the first element with the same id, even if it is a different object from the one
    // passed in.
    if (index < count() && sortKey(objectAtIndex(index)) == sortKey(object)) removeObjectAtIndex(index);
}

void CCArray::setObjectID(uint32_t objectID, NSObject* object) {
    const uint32_t index = indexOfSortedObject(object);
    if (index >= count()) return;
    NSObject* found = objectAtIndex(index);
    if (sortKey(found) != sortKey(object)) return;
    // Retained so that removing it from the array cannot free it before it is given its new id and
    // inserted again.
    found->retain();
    removeObjectAtIndex(index);
    dynamic_cast<CCSortableObject*>(found)->setObjectID(objectID);
    // Re-inserting puts the element at its place for the new id, which keeps the ascending order.
    insertSortedObject(found);
    found->release();
}

NSObject* CCArray::objectWithObjectID(uint32_t objectID) const {
    // Found only if the element at the lower bound carries exactly this id; otherwise the result
    // is null.
    const uint32_t index = lowerBound(data, objectID);
    if (index >= count()) return nullptr;
    NSObject* found = objectAtIndex(index);
    return sortKey(found) == objectID ? found : nullptr;
}

}  // namespace glimward
