#pragma once
// Process-wide registry of observers (target, selector, name, sender filter).
// Observers do not retain their targets: a target removes itself before it is destroyed.
#include "CCObject.h"

#include <string>

namespace engine {

class CCArray;

class CCNotificationObserver : public CCObject {
public:
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);

    virtual CCObject* getTarget() { return m_target; }
    virtual SEL_CallFuncO getSelector() { return m_selector; }
    virtual const char* getName() { return m_name.c_str(); }
    virtual CCObject* getObject() { return m_object; }

private:
    CCObject* m_target;
    SEL_CallFuncO m_selector;
    std::string m_name;
    CCObject* m_object;
};

class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;

    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    // A second registration of the same target under the same name is ignored.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object);
    void removeObserver(CCObject* target, const char* name);
    bool observerExisted(CCObject* target, const char* name);

    unsigned int observerCount() const;

private:
    CCArray* m_observers;
};

}  // namespace engine
