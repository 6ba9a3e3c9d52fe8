#include "CCObject.h"

#include "CCAutoreleasePool.h"

namespace engine {

namespace {
// Ids are never reused; the first object constructed gets 1.
unsigned int s_uObjectCount = 0;
}  // namespace

CCObject* CCCopying::copyWithZone(CCCopyZone* zone) {
    return nullptr;
}

CCObject::CCObject() : m_uID(++s_uObjectCount), m_nLuaID(0), m_uReference(1), m_bManaged(false), m_nExtraValue(0) {}

CCObject::CCObject(const CCObject&) : CCObject() {}

CCObject::~CCObject() {
    // A pooled object destroyed early leaves the pool, so the next drain does not release it again.
    if (m_bManaged) {
        if (CCPoolManager* manager = CCPoolManager::existingPoolManager()) {
            manager->removeObject(this);
        }
    }
}

void CCObject::release() {
    if (--m_uReference == 0) {
        delete this;
    }
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    m_bManaged = true;
    return this;
}

CCObject* CCObject::copy() {
    return copyWithZone(nullptr);
}

bool CCObject::isEqual(const CCObject* object) {
    return this == object;
}

}  // namespace engine
