/*
 * Keeps one lazily created, process-wide list of observers in a CCArray, each holding a target,
 * selector, name and sender filter. addObserver first asks observerExisted, so a target and a name
 * together form the key, and a second registration with another selector or sender is dropped.
 * removeObserver takes out the first observer with that key. A null name and an empty name are the
 * same key, since both are stored and compared as empty strings.
 */
#include "CCNotificationCenter.h"

#include "CCArray.h"

namespace engine {

namespace {
CCNotificationCenter* s_sharedNotifCenter = nullptr;
}

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                               CCObject* object)
    : m_target(target), m_selector(selector), m_name(name ? name : ""), m_object(object) {}

CCNotificationCenter::CCNotificationCenter() : m_observers(new CCArray()) {
    m_observers->initWithCapacity(3);
}

CCNotificationCenter::~CCNotificationCenter() {
    m_observers->release();
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (!s_sharedNotifCenter) {
        s_sharedNotifCenter = new CCNotificationCenter();
    }
    return s_sharedNotifCenter;
}

void CCNotificationCenter::purgeNotificationCenter() {
    if (s_sharedNotifCenter) {
        CCNotificationCenter* center = s_sharedNotifCenter;
        // The static is cleared before release, so a later sharedNotificationCenter makes a fresh
        // center instead of returning the released one.
        s_sharedNotifCenter = nullptr;
        center->release();
    }
}

unsigned int CCNotificationCenter::observerCount() const {
    return m_observers->count();
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) {
    const std::string wanted(name ? name : "");
    CCObject* item = nullptr;
    CCARRAY_FOREACH(m_observers, item) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(item);
        if (observer->getTarget() == target && wanted == observer->getName()) {
            return true;
        }
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                       CCObject* object) {
    if (observerExisted(target, name)) {
        return;
    }
    CCNotificationObserver* observer = new CCNotificationObserver(target, selector, name, object);
    observer->autorelease();
    m_observers->addObject(observer);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    const std::string wanted(name ? name : "");
    CCObject* item = nullptr;
    CCARRAY_FOREACH(m_observers, item) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(item);
        if (observer->getTarget() == target && wanted == observer->getName()) {
            // Returns straight after removing, so the loop never walks on over the changed array.
            m_observers->removeObject(observer, true);
            return;
        }
    }
}

}  // namespace engine
