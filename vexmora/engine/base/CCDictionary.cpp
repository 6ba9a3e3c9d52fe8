/*
 * Stores retained objects in a doubly linked list of elements ordered oldest to newest, with one
 * hash map per key kind that points into that list for lookups. setObject picks the kind through
 * useKind, then setElement either appends a new element or takes out the element already under the
 * key and appends a fresh one at the tail. removeElement is the single way out: it unlinks the
 * element, drops its map entry, frees it and releases its object, so destruction, removal and
 * replacement all share one release. Key listing and copying walk the list from m_pFirst, so their
 * results follow insertion order.
 */
#include "CCDictionary.h"

#include "CCArray.h"
#include "CCFileUtils.h"
#include "CCInteger.h"
#include "CCString.h"

namespace engine {

CCDictionary::~CCDictionary() {
    // Every stored object gets its one release here, through removeElement.
    removeAllObjects();
}

CCDictionary* CCDictionary::create() {
    CCDictionary* dictionary = new CCDictionary();
    dictionary->autorelease();
    return dictionary;
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path) {
    // The retained variant's result is autoreleased here, so the caller does not own it.
    CCDictionary* dictionary = createWithContentsOfFileRetained(path);
    dictionary->autorelease();
    return dictionary;
}

CCDictionary* CCDictionary::createWithContentsOfFileRetained(const char* path) {
    return CCFileUtils::sharedFileUtils()->dictionaryWithContentsOfFile(path);
}

void CCDictionary::useKind(CCDictType kind) {
    // m_eOldDictType keeps the first kind ever set and never returns to unknown, while m_eDictType
    // follows the latest call. Example: setObject(x, "a") then setObject(y, 5) leaves the type int
    // and the old type str.
    if (m_eOldDictType == kCCDictUnknown) {
        m_eOldDictType = kind;
    }
    m_eDictType = kind;
}

// The caller must already hold a reference for the dictionary; this only links the element and
// indexes it.
void CCDictionary::appendElement(CCObject* object, const std::string& strKey, int intKey) {
    CCDictElement* element = new CCDictElement();
    element->m_sKey = strKey;
    element->m_iKey = intKey;
    element->m_pObject = object;
    element->m_pPrev = m_pLast;
    if (m_pLast) {
        m_pLast->m_pNext = element;
    } else {
        m_pFirst = element;
    }
    m_pLast = element;
    ++m_uCount;
    // setObject calls useKind just before, so the element lands in the map that matches the key
    // kind of that call.
    if (m_eDictType == kCCDictInt) {
        m_intKeys[intKey] = element;
    } else {
        m_strKeys[strKey] = element;
    }
}

// Unlinks and frees the element, then releases its object once the table is consistent.
void CCDictionary::removeElement(CCDictElement* element) {
    if (element->m_pPrev) {
        element->m_pPrev->m_pNext = element->m_pNext;
    } else {
        m_pFirst = element->m_pNext;
    }
    if (element->m_pNext) {
        element->m_pNext->m_pPrev = element->m_pPrev;
    } else {
        m_pLast = element->m_pPrev;
    }
    --m_uCount;
    // An int-keyed element has an empty m_sKey, so this lookup can find a string element stored
    // under "". The pointer comparison rejects it, and the int map is searched instead.
    auto byString = m_strKeys.find(element->m_sKey);
    if (byString != m_strKeys.end() && byString->second == element) {
        m_strKeys.erase(byString);
    } else {
        auto byInt = m_intKeys.find(element->m_iKey);
        if (byInt != m_intKeys.end() && byInt->second == element) {
            m_intKeys.erase(byInt);
        }
    }
    CCObject* object = element->m_pObject;
    delete element;
    if (object) {
        object->release();
    }
}

void CCDictionary::setElement(CCObject* object, CCDictElement* existing, const std::string& strKey, int intKey) {
    // Storing the same object again under its key changes nothing: no retain, and the order stays
    // the same.
    if (existing && existing->m_pObject == object) {
        return;
    }
    // This is the dictionary's own reference, because appendElement does not retain.
    object->retain();
    if (existing) {
        CCObject* old = existing->m_pObject;
        // Held across the removal: the new object may be owned by the old one.
        old->retain();
        removeElement(existing);
        // Replacement moves the key to the tail. For keys a, b, c, replacing a gives the order b,
        // c, a.
        appendElement(object, strKey, intKey);
        old->release();
    } else {
        appendElement(object, strKey, intKey);
    }
}

void CCDictionary::setObject(CCObject* object, const std::string& key) {
    if (!object) {
        return;
    }
    useKind(kCCDictStr);
    auto found = m_strKeys.find(key);
    // A string-keyed element carries 0 as its unused int key.
    setElement(object, found != m_strKeys.end() ? found->second : nullptr, key, 0);
}

void CCDictionary::setObject(CCObject* object, int key) {
    if (!object) {
        return;
    }
    useKind(kCCDictInt);
    auto found = m_intKeys.find(key);
    // An int-keyed element carries an empty string as its unused string key.
    setElement(object, found != m_intKeys.end() ? found->second : nullptr, std::string(), key);
}

CCObject* CCDictionary::objectForKey(const std::string& key) {
    // Before the first setObject both maps are empty, so this returns NULL without a search.
    if (m_eDictType == kCCDictUnknown) {
        return nullptr;
    }
    auto found = m_strKeys.find(key);
    return found != m_strKeys.end() ? found->second->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(int key) {
    if (m_eDictType == kCCDictUnknown) {
        return nullptr;
    }
    auto found = m_intKeys.find(key);
    return found != m_intKeys.end() ? found->second->m_pObject : nullptr;
}

CCString* CCDictionary::valueForKey(const std::string& key) {
    // The cast fails both for a missing key (NULL) and for an object that is not a CCString.
    if (CCString* string = dynamic_cast<CCString*>(objectForKey(key))) {
        return string;
    }
    // Each miss creates a new autoreleased empty string.
    return CCString::create("");
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    if (m_eOldDictType == kCCDictUnknown) {
        return;
    }
    // After a switch of kind, the string map can still hold older string-keyed elements, and they
    // can still be removed here.
    auto found = m_strKeys.find(key);
    if (found != m_strKeys.end()) {
        removeElement(found->second);
    }
}

void CCDictionary::removeObjectForKey(int key) {
    if (m_eOldDictType == kCCDictUnknown) {
        return;
    }
    auto found = m_intKeys.find(key);
    if (found != m_intKeys.end()) {
        removeElement(found->second);
    }
}

void CCDictionary::removeObjectsForKeys(CCArray* keys) {
    CCObject* key = nullptr;
    CCARRAY_FOREACH(keys, key) {
        // Entries that are not CCString, such as CCInteger, are skipped, so only string keys are
        // removed.
        if (CCString* string = dynamic_cast<CCString*>(key)) {
            removeObjectForKey(string->m_sString);
        }
    }
}

void CCDictionary::removeAllObjects() {
    // removeElement moves m_pFirst to the next element, so the loop always removes the head until
    // the list is empty.
    while (m_pFirst) {
        removeElement(m_pFirst);
    }
}

CCArray* CCDictionary::allKeys() {
    // Each key object is autoreleased. All elements are reported as the current kind, so after a
    // switch of kind older elements show up with their unused key.
    CCArray* keys = CCArray::createWithCapacity(m_uCount);
    for (CCDictElement* element = m_pFirst; element; element = element->next()) {
        if (m_eDictType == kCCDictInt) {
            keys->addObject(CCInteger::create(element->m_iKey));
        } else {
            keys->addObject(CCString::create(element->m_sKey));
        }
    }
    return keys;
}

CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    // An empty dictionary gives NULL rather than an empty array, so callers must check for it.
    if (m_uCount == 0) {
        return nullptr;
    }
    CCArray* keys = CCArray::create();
    for (CCDictElement* element = m_pFirst; element; element = element->next()) {
        // Matches by pointer identity, not by isEqual.
        if (element->m_pObject != object) {
            continue;
        }
        CCObject* key = m_eDictType == kCCDictInt ? static_cast<CCObject*>(new CCInteger(element->m_iKey))
                                                  : static_cast<CCObject*>(new CCString(element->m_sKey));
        keys->addObject(key);
        key->release();
    }
    return keys;
}

CCObject* CCDictionary::copyWithZone(CCCopyZone* zone) {
    CCDictionary* dictionary = new CCDictionary();
    for (CCDictElement* element = m_pFirst; element; element = element->next()) {
        // copy() returns a count of 1. Objects that cannot be copied give NULL and are left out,
        // so the copy can have fewer entries.
        CCObject* copied = element->m_pObject->copy();
        if (!copied) {
            continue;
        }
        if (m_eDictType == kCCDictInt) {
            dictionary->setObject(copied, element->m_iKey);
        } else {
            dictionary->setObject(copied, element->m_sKey);
        }
        // setObject took the dictionary's reference, so this drops the copy's initial one and
        // leaves the new dictionary as the only owner.
        copied->release();
    }
    // Returned with a count of 1 and not autoreleased.
    return dictionary;
}

}  // namespace engine
