#pragma once
// Objects under string or integer keys (one kind per dictionary), kept in insertion order.
// Retains what it holds. String keys are kept whole, whatever their length.
#include "CCObject.h"

#include <string>
#include <unordered_map>

namespace engine {

class CCArray;
class CCString;

class CCDictElement {
public:
    const char* getStrKey() const { return m_sKey.c_str(); }
    int getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }
    // The next newer element, or NULL.
    CCDictElement* next() const { return m_pNext; }

private:
    friend class CCDictionary;
    std::string m_sKey;
    int m_iKey = 0;
    CCObject* m_pObject = nullptr;
    CCDictElement* m_pPrev = nullptr;
    CCDictElement* m_pNext = nullptr;
};

class CCDictionary : public CCObject {
public:
    enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };

    CCDictionary() = default;
    ~CCDictionary() override;

    static CCDictionary* create();
    // From a property-list file found through the file utilities; empty when missing or broken.
    static CCDictionary* createWithContentsOfFile(const char* path);
    static CCDictionary* createWithContentsOfFileRetained(const char* path);

    unsigned int count() const { return m_uCount; }
    // New key objects (CCString or CCInteger) from the oldest element to the newest.
    CCArray* allKeys();
    // Keys whose object is this very pointer; NULL for an empty dictionary.
    CCArray* allKeysForObject(CCObject* object);

    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(int key);
    // The stored string, or an empty autoreleased one when the key is absent or holds no string.
    CCString* valueForKey(const std::string& key);

    // Replacing a different object releases the old one and moves the key to the end.
    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, int key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    // Array of CCString keys.
    void removeObjectsForKeys(CCArray* keys);
    void removeAllObjects();

    CCObject* copyWithZone(CCCopyZone* zone) override;

    CCDictElement* firstElement() const { return m_pFirst; }
    CCDictType getType() const { return m_eDictType; }

private:
    void useKind(CCDictType kind);
    void setElement(CCObject* object, CCDictElement* existing, const std::string& strKey, int intKey);
    void appendElement(CCObject* object, const std::string& strKey, int intKey);
    void removeElement(CCDictElement* element);

    std::unordered_map<std::string, CCDictElement*> m_strKeys;
    std::unordered_map<int, CCDictElement*> m_intKeys;
    CCDictElement* m_pFirst = nullptr;
    CCDictElement* m_pLast = nullptr;
    unsigned int m_uCount = 0;
    CCDictType m_eDictType = kCCDictUnknown;
    CCDictType m_eOldDictType = kCCDictUnknown;
};

}  // namespace engine

// Walks the elements oldest first; the current element may be removed inside the loop.
#define CCDICT_FOREACH(__dict__, __el__)                                                     \
    for (engine::CCDictElement *__el__ = (__dict__) ? (__dict__)->firstElement() : nullptr, \
                               *__el__##_next = __el__ ? __el__->next() : nullptr;          \
         __el__; __el__ = __el__##_next, __el__##_next = __el__ ? __el__->next() : nullptr)
