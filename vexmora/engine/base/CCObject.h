#pragma once
// Root of every engine and game object: a unique id, an intrusive reference count and the
// autorelease hook. Factories named create* hand out autoreleased objects; new + init gives count 1.

class PlistDictionary;  // the game's save document; objects may write themselves into it

namespace engine {

class CCObject;

// Where a copy is written: an existing object of the copied class, or NULL for a new one.
// Not retained; lives on the heap for one copy only.
class CCCopyZone {
public:
    explicit CCCopyZone(CCObject* object = nullptr) : m_pCopyObject(object) {}
    CCObject* m_pCopyObject;
};

class CCCopying {
public:
    virtual CCObject* copyWithZone(CCCopyZone* zone);
    virtual ~CCCopying() = default;
};

class CCObject : public CCCopying {
public:
    CCObject();
    // A copied object is a new object: new id, count 1, not in a pool.
    CCObject(const CCObject&);
    CCObject& operator=(const CCObject&) { return *this; }
    ~CCObject() override;

    void retain() { ++m_uReference; }
    void release();
    CCObject* autorelease();
    // copyWithZone(NULL): a new object of the receiver's class with count 1, or NULL when not copyable.
    CCObject* copy();

    unsigned int retainCount() const { return m_uReference; }
    bool isSingleReference() const { return m_uReference == 1; }
    bool isManaged() const { return m_bManaged; }

    virtual bool isEqual(const CCObject* object);
    // Called once per frame for per-frame update targets of the scheduler.
    virtual void update(float dt) {}
    virtual int getExtraValue() { return m_nExtraValue; }
    virtual void setExtraValue(int value) { m_nExtraValue = value; }
    virtual void encodeWithDictionary(::PlistDictionary* dictionary) {}
    virtual bool canEncode() { return false; }

    unsigned int m_uID;
    int m_nLuaID;

protected:
    unsigned int m_uReference;
    bool m_bManaged;
    int m_nExtraValue;

    friend class CCAutoreleasePool;
};

// Member functions of CCObject subclasses used as callbacks, with the matching casting macros.
typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);

#define schedule_selector(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<engine::SEL_CallFuncO>(&_SELECTOR)

}  // namespace engine
