#pragma once
// Autorelease pools: objects handed to a pool are released once when the pool is cleared,
// which the main loop does after every frame.
#include "CCObject.h"

namespace engine {

class CCArray;

class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over one existing reference: retains for the pool, then releases the caller's.
    void addObject(CCObject* object);
    // Removes the first occurrence without releasing it; false when the object is not here.
    bool removeObject(CCObject* object);
    // Releases every pooled object once, the last added first.
    void clear();
    unsigned int count() const;

private:
    CCArray* m_pManagedObjectArray;
};

class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    // The singleton, or NULL when none exists; never creates one.
    static CCPoolManager* existingPoolManager();
    static void purgePoolManager();

    void finalize();
    void push();
    void pop();
    void addObject(CCObject* object);
    void removeObject(CCObject* object);

    CCAutoreleasePool* getCurReleasePool() const { return m_pCurReleasePool; }
    unsigned int poolCount() const;

private:
    CCPoolManager();
    ~CCPoolManager();

    CCArray* m_pReleasePoolStack;
    CCAutoreleasePool* m_pCurReleasePool;
};

}  // namespace engine
