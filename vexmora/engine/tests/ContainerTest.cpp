/*
 * These tests cover the engine's reference-counted containers: CCArray, the raw-pointer ccCArray,
 * CCDictionary and CCSet. They check element and key order after inserts, removals, replacements,
 * copies and growth. They also read retain counts to pin down ownership: a container retains what
 * it holds and releases it on removal, replacement or clear. Objects made with new start at a
 * count of one, and the test releases them at the end. Objects on the stack are cleared out of
 * their container before they go out of scope.
 */
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCInteger.h"
#include "CCSet.h"
#include "CCString.h"
#include "TestObjects.h"

#include <string>
#include <vector>

using namespace engine;

using ArrayTest = PoolTest;
using DictionaryTest = PoolTest;

namespace {

// Returns the string keys in the order allKeys gives them, which the order checks rely on. The
// cast assumes every key is a CCString, so use this only on dictionaries with string keys.
std::vector<std::string> keysOf(CCDictionary* dictionary) {
    std::vector<std::string> keys;
    CCObject* key = nullptr;
    CCArray* all = dictionary->allKeys();
    CCARRAY_FOREACH(all, key) {
        keys.push_back(static_cast<CCString*>(key)->getCString());
    }
    return keys;
}

}  // namespace

TEST_F(ArrayTest, CreateWithObjectsStopsAtNullAndRetains) {
    // A null first argument gives no array at all, not an empty one.
    EXPECT_EQ(CCArray::createWithObjects(nullptr), nullptr);
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    CCArray* array = CCArray::createWithObjects(a, b, nullptr);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(0), a);
    EXPECT_EQ(array->objectAtIndex(1), b);
    // a now has a count of two: one from new and one held by the array.
    EXPECT_EQ(a->retainCount(), 2u);
    a->release();
    b->release();
}

TEST_F(ArrayTest, InsertRemoveAndGrowKeepOrder) {
    // A capacity of 0 is raised to 1, and the test expects a capacity of 8 after five adds.
    CCArray* array = CCArray::createWithCapacity(0);
    EXPECT_EQ(array->capacity(), 1u);
    CCObject items[5];
    for (CCObject& item : items) {
        array->addObject(&item);
    }
    EXPECT_EQ(array->capacity(), 8u);
    // Tracing the indices: [0,1,2,3,4], then removing index 1 gives [0,2,3,4], inserting items[1]
    // at index 3 gives [0,2,3,1,4], and removing items[4] leaves [0,2,3,1].
    array->removeObjectAtIndex(1);
    array->insertObject(&items[1], 3);
    array->removeObject(&items[4]);
    const std::vector<CCObject*> expected{&items[0], &items[2], &items[3], &items[1]};
    ASSERT_EQ(array->count(), expected.size());
    for (unsigned int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(array->objectAtIndex(i), expected[i]) << "index " << i;
    }
    EXPECT_EQ(array->indexOfObject(&items[4]), CC_INVALID_INDEX);
    EXPECT_FALSE(array->containsObject(&items[4]));
    // Removal gives back the retain the array took, so the stack object returns to its starting
    // count of one.
    EXPECT_EQ(items[4].retainCount(), 1u);
    array->removeAllObjects();
    EXPECT_EQ(items[0].retainCount(), 1u);
}

TEST_F(ArrayTest, ReplaceAlwaysReleasesTheOldObject) {
    CCObject* old = new CCObject();
    CCObject* replacement = new CCObject();
    CCArray* array = CCArray::createWithObjects(old, nullptr);
    // Even with false as the third argument, the old object is released: its count falls from two
    // back to one.
    array->replaceObjectAtIndex(0, replacement, false);
    EXPECT_EQ(old->retainCount(), 1u);
    EXPECT_EQ(array->objectAtIndex(0), replacement);
    EXPECT_EQ(array->count(), 1u);
    old->release();
    replacement->release();
}

TEST_F(ArrayTest, CopyHoldsCopiesOwnedByTheNewArray) {
    CCArray* array = CCArray::createWithObjects(CCString::create("a"), CCString::create("b"), nullptr);
    CCArray* copied = static_cast<CCArray*>(array->copy());
    ASSERT_EQ(copied->count(), 2u);
    // The copy comes back with a count of one, owned by the caller, and is released below. Its
    // elements are new objects held only by the copy.
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_NE(copied->objectAtIndex(0), array->objectAtIndex(0));
    EXPECT_STREQ(static_cast<CCString*>(copied->objectAtIndex(1))->getCString(), "b");
    EXPECT_EQ(copied->objectAtIndex(1)->retainCount(), 1u);
    copied->release();
}

TEST_F(ArrayTest, ForeachStopsAtNullAndIgnoresAppendedItems) {
    CCArray* array = CCArray::create();
    CCObject a, b, c;
    array->addObject(&a);
    array->addObject(&b);
    // A null in the middle ends CCARRAY_FOREACH early, so c is never visited. The objects appended
    // inside the loop are not visited either, so only a and b are seen.
    array->addObject(nullptr);
    array->addObject(&c);
    std::vector<CCObject*> seen;
    CCObject* item = nullptr;
    CCARRAY_FOREACH(array, item) {
        seen.push_back(item);
        array->addObject(&c);
    }
    EXPECT_EQ(seen, (std::vector<CCObject*>{&a, &b}));
    // The array is emptied here because it would otherwise still hold the stack objects after they
    // are destroyed.
    array->removeAllObjects();
}

TEST(CArrayTest, HoldsRawPointersWithRoomForOneMore) {
    // Starting from 0, the first append leaves max at 2, which is room for one more entry.
    // Removing y shifts z down to index 1, so order is kept.
    ccCArray* values = ccCArrayNew(0);
    int x = 0, y = 0, z = 0;
    ccCArrayAppendValueWithResize(values, &x);
    EXPECT_EQ(values->max, 2u);
    ccCArrayAppendValueWithResize(values, &y);
    ccCArrayAppendValueWithResize(values, &z);
    ccCArrayRemoveValue(values, &y);
    ASSERT_EQ(values->num, 2u);
    EXPECT_EQ(values->arr[1], &z);
    EXPECT_TRUE(ccCArrayContainsValue(values, &x));
    EXPECT_FALSE(ccCArrayContainsValue(values, &y));
    ccCArrayRemoveAllValues(values);
    EXPECT_EQ(values->num, 0u);
    ccCArrayFree(values);
    // Freeing a null ccCArray is accepted.
    ccCArrayFree(nullptr);
}

TEST_F(DictionaryTest, FreshDictionaryFindsNothing) {
    CCDictionary* dictionary = CCDictionary::create();
    EXPECT_EQ(dictionary->objectForKey("a"), nullptr);
    EXPECT_EQ(dictionary->objectForKey(3), nullptr);
    EXPECT_EQ(dictionary->allKeys()->count(), 0u);
    // Unlike allKeys, allKeysForObject on an empty dictionary gives null rather than an empty
    // array. Removing a key that is not there does nothing.
    EXPECT_EQ(dictionary->allKeysForObject(dictionary), nullptr);
    dictionary->removeObjectForKey("a");
    // A missing key gives an empty CCString rather than null, so getCString and intValue can be
    // called directly on the result.
    CCString* missing = dictionary->valueForKey("missing");
    EXPECT_STREQ(missing->getCString(), "");
    EXPECT_EQ(missing->intValue(), 0);
}

TEST_F(DictionaryTest, ReplacingMovesTheKeyLastAndReleasesTheOldObject) {
    CCDictionary* dictionary = CCDictionary::create();
    CCObject* first = new CCObject();
    CCObject* second = new CCObject();
    dictionary->setObject(first, "a");
    dictionary->setObject(second, "b");
    // Storing the same object under the same key keeps both the key order and first's count of
    // two.
    dictionary->setObject(first, "a");  // same object again: nothing changes
    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(first->retainCount(), 2u);

    // Replacing the value of "a" moves that key after "b" and releases first back to one. second
    // rises to three: one from new plus one for each of its two keys.
    dictionary->setObject(second, "a");
    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 3u);
    EXPECT_EQ(dictionary->objectForKey("a"), second);
    EXPECT_EQ(dictionary->count(), 2u);

    // The keys come back in dictionary order, so "b" comes before "a".
    CCArray* keys = dictionary->allKeysForObject(second);
    ASSERT_EQ(keys->count(), 2u);
    EXPECT_STREQ(static_cast<CCString*>(keys->objectAtIndex(0))->getCString(), "b");
    EXPECT_EQ(dictionary->allKeysForObject(first)->count(), 0u);

    dictionary->removeAllObjects();
    EXPECT_EQ(second->retainCount(), 1u);
    first->release();
    second->release();
}

TEST_F(DictionaryTest, LongKeysAreKeptWhole) {
    CCDictionary* dictionary = CCDictionary::create();
    // Both keys are longer than 300 characters and share their last 103. The test expects them to
    // stay distinct and to come back whole.
    const std::string longKey = std::string(300, 'x') + "end";
    const std::string sameTail = std::string(200, 'y') + std::string(100, 'x') + "end";
    dictionary->setObject(CCString::create("long"), longKey);
    dictionary->setObject(CCString::create("other"), sameTail);
    EXPECT_STREQ(dictionary->valueForKey(longKey)->getCString(), "long");
    EXPECT_STREQ(dictionary->valueForKey(sameTail)->getCString(), "other");
    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{longKey, sameTail}));
}

TEST_F(DictionaryTest, IntegerKeysGiveIntegerKeyObjects) {
    CCDictionary* dictionary = CCDictionary::create();
    // Integer keys set the dictionary's type to kCCDictInt. allKeys then gives CCInteger objects
    // in insertion order, and negative keys are included.
    dictionary->setObject(CCString::create("seven"), 7);
    dictionary->setObject(CCString::create("minus"), -1);
    EXPECT_EQ(dictionary->getType(), CCDictionary::kCCDictInt);
    CCArray* keys = dictionary->allKeys();
    ASSERT_EQ(keys->count(), 2u);
    EXPECT_EQ(static_cast<CCInteger*>(keys->objectAtIndex(0))->getValue(), 7);
    EXPECT_EQ(static_cast<CCInteger*>(keys->objectAtIndex(1))->getValue(), -1);
    dictionary->removeObjectForKey(7);
    EXPECT_EQ(dictionary->objectForKey(7), nullptr);
    EXPECT_EQ(dictionary->count(), 1u);
}

TEST_F(DictionaryTest, RemoveKeysAndCopyKeepOrder) {
    CCDictionary* dictionary = CCDictionary::create();
    for (const char* key : {"a", "b", "c", "d"}) {
        dictionary->setObject(CCString::create(std::string("v") + key), key);
    }
    // "zz" is not a key and is skipped, so only "b" and "d" are removed.
    dictionary->removeObjectsForKeys(CCArray::createWithObjects(CCString::create("b"), CCString::create("zz"),
                                                                CCString::create("d"), nullptr));
    CCDictionary* copied = static_cast<CCDictionary*>(dictionary->copy());
    EXPECT_EQ(keysOf(copied), (std::vector<std::string>{"a", "c"}));
    // The copy holds copies of the values, not the same objects.
    EXPECT_NE(copied->objectForKey("a"), dictionary->objectForKey("a"));
    EXPECT_STREQ(copied->valueForKey("c")->getCString(), "vc");
    copied->release();

    std::vector<std::string> walked;
    // The current element may be removed inside CCDICT_FOREACH, and the walk still reaches every
    // key.
    CCDICT_FOREACH(dictionary, element) {
        walked.push_back(element->getStrKey());
        dictionary->removeObjectForKey(element->getStrKey());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(dictionary->count(), 0u);
}

TEST_F(PoolTest, SetRetainsMembersOnceAndReleasesOnRemoval) {
    CCObject* a = new CCObject();
    CCObject* b = new CCObject();
    CCSet* set = new CCSet();
    set->addObject(a);
    set->addObject(b);
    // Adding a member that is already present neither retains it again nor grows the set. The copy
    // then adds one retain per member, which takes a to three.
    set->addObject(a);
    EXPECT_EQ(set->count(), 2u);
    EXPECT_EQ(a->retainCount(), 2u);
    CCSet* copied = set->copy();
    EXPECT_EQ(a->retainCount(), 3u);
    set->removeObject(a);
    // The second removal of a does nothing, so a is released only once, down to two.
    set->removeObject(a);
    EXPECT_EQ(a->retainCount(), 2u);
    EXPECT_FALSE(set->containsObject(a));
    EXPECT_TRUE(copied->containsObject(a));
    unsigned int walked = 0;
    for (CCSetIterator it = copied->begin(); it != copied->end(); ++it) {
        ++walked;
    }
    EXPECT_EQ(walked, 2u);
    set->release();
    copied->release();
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);
    a->release();
    b->release();
}
