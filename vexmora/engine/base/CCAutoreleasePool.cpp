/*
 * A single lazily created manager keeps a stack of pools in a CCArray. The top pool,
 * m_pCurReleasePool, receives autoreleased objects. Each pool has taken over one reference per
 * object and gives them back in clear, newest first. addObject pushes a first pool when none
 * exists. pop clears the top pool and removes it unless it is the bottom one, and finalize clears
 * every pool before the manager goes.
 */
#include "CCAutoreleasePool.h"

#include "CCArray.h"

#include <cstring>

namespace engine {

namespace {
// Created by sharedPoolManager and freed only by purgePoolManager.
CCPoolManager* s_pPoolManager = nullptr;
}  // namespace

CCAutoreleasePool::CCAutoreleasePool() : m_pManagedObjectArray(new CCArray()) {}

CCAutoreleasePool::~CCAutoreleasePool() {
    m_pManagedObjectArray->release();
}

void CCAutoreleasePool::addObject(CCObject* object) {
    m_pManagedObjectArray->addObject(object);
    // The array's retain and this release cancel out, so a count of 1 goes to 2 and back to 1, now
    // owned by the pool.
    object->release();
}

bool CCAutoreleasePool::removeObject(CCObject* object) {
    unsigned int index = m_pManagedObjectArray->indexOfObject(object);
    if (index == CC_INVALID_INDEX) {
        return false;
    }
    // No release: the reference the pool held is not given back here.
    m_pManagedObjectArray->removeObjectAtIndex(index, false);
    return true;
}

unsigned int CCAutoreleasePool::count() const {
    return m_pManagedObjectArray->count();
}

void CCAutoreleasePool::clear() {
    ccArray* data = m_pManagedObjectArray->data;
    // Only the entries present now are drained; destructors run below may append more.
    const unsigned int drained = data->num;
    if (drained == 0) {
        return;
    }
    // Flags first: an object destroyed below must not look for itself in this pool.
    for (unsigned int i = drained; i-- > 0;) {
        CCObject* object = data->arr[i];
        if (!object) {
            // Stops at the first NULL met from the end.
            break;
        }
        object->m_bManaged = false;
    }
    for (unsigned int i = drained; i-- > 0;) {
        CCObject* object = data->arr[i];
        // The slot is emptied before the release, so a walk over the array during a destructor
        // never meets the dying object.
        data->arr[i] = nullptr;
        if (object) {
            object->release();
        }
    }
    // Objects autoreleased by destructors during the drain stay for the next one.
    const unsigned int kept = data->num - drained;
    // Example: 3 drained and 2 added during the drain give num 5; kept is 2, moved from slots 3..4
    // to 0..1.
    std::memmove(data->arr, data->arr + drained, kept * sizeof(CCObject*));
    data->num = kept;
}

CCPoolManager* CCPoolManager::sharedPoolManager() {
    if (!s_pPoolManager) {
        s_pPoolManager = new CCPoolManager();
    }
    return s_pPoolManager;
}

CCPoolManager* CCPoolManager::existingPoolManager() {
    return s_pPoolManager;
}

void CCPoolManager::purgePoolManager() {
    delete s_pPoolManager;
    s_pPoolManager = nullptr;
}

CCPoolManager::CCPoolManager() : m_pReleasePoolStack(new CCArray()), m_pCurReleasePool(nullptr) {}

CCPoolManager::~CCPoolManager() {
    finalize();
    m_pCurReleasePool = nullptr;
    // Releasing the stack releases the pools it holds (normally only the bottom one).
    m_pReleasePoolStack->release();
}

unsigned int CCPoolManager::poolCount() const {
    return m_pReleasePoolStack->count();
}

void CCPoolManager::finalize() {
    ccArray* pools = m_pReleasePoolStack->data;
    // The bounds are rechecked each pass because clearing may change the stack.
    for (unsigned int i = 0, n = pools->num; i < n && i < pools->num && pools->arr[i]; ++i) {
        static_cast<CCAutoreleasePool*>(pools->arr[i])->clear();
    }
}

void CCPoolManager::push() {
    CCAutoreleasePool* pool = new CCAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pReleasePoolStack->addObject(pool);
    // After this the stack holds the pool's only reference.
    pool->release();
}

void CCPoolManager::pop() {
    if (!m_pCurReleasePool) {
        return;
    }
    m_pCurReleasePool->clear();
    const unsigned int count = m_pReleasePoolStack->count();
    // The bottom pool is only cleared, never removed; with 3 pools, pop removes index 2 and index
    // 1 becomes current.
    if (count > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(count - 1, true);
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(count - 2));
    }
}

void CCPoolManager::addObject(CCObject* object) {
    if (!m_pCurReleasePool) {
        // Creates the first pool on demand.
        push();
    }
    m_pCurReleasePool->addObject(object);
}

void CCPoolManager::removeObject(CCObject* object) {
    if (!m_pCurReleasePool) {
        return;
    }
    if (m_pCurReleasePool->removeObject(object)) {
        return;
    }
    // Also look in the pools below, so no pool is left holding a destroyed object.
    ccArray* pools = m_pReleasePoolStack->data;
    // Searches from the top down, current pool included, and stops at the first pool that held the
    // object.
    for (unsigned int i = pools->num; i-- > 0;) {
        if (pools->arr[i] && static_cast<CCAutoreleasePool*>(pools->arr[i])->removeObject(object)) {
            return;
        }
    }
}

}  // namespace engine
