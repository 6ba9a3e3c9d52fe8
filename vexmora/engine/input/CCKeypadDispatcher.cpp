/*
 * Registrations are CCKeypadHandler objects kept in a CCArray in the order added, and a key goes
 * only to the last one. While dispatchKeypadMSG runs, m_bLocked makes add and remove calls queue
 * into the two vectors. After the callback, the queued removals are applied before the queued
 * additions.
 */
#include "CCKeypadDispatcher.h"

#include "CCArray.h"
#include "CCMacros.h"

namespace engine {

CCKeypadHandler::~CCKeypadHandler() {
    // dynamic_cast finds the CCObject side of the delegate, if it has one; plain delegates are
    // neither retained nor released.
    if (CCObject* object = dynamic_cast<CCObject*>(m_pDelegate))
        object->release();
}

CCKeypadHandler* CCKeypadHandler::create(CCKeypadDelegate* delegate) {
    CCKeypadHandler* handler = new CCKeypadHandler();
    handler->initWithDelegate(delegate);
    // Autoreleased: the registration lives on only through whatever holds it, here the
    // dispatcher's array.
    handler->autorelease();
    return handler;
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate) {
    if (CCObject* object = dynamic_cast<CCObject*>(delegate))
        object->retain();
    m_pDelegate = delegate;
    return true;
}

CCKeypadDispatcher::CCKeypadDispatcher() {
    m_pDelegates = new CCArray();
    m_pDelegates->init();
    m_handlersToAdd.reserve(8);
    m_handlersToRemove.reserve(8);
}

CCKeypadDispatcher::~CCKeypadDispatcher() { CC_SAFE_RELEASE(m_pDelegates); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate) {
    if (!delegate)
        return;
    if (m_bLocked) {
        m_handlersToAdd.push_back(delegate);
        m_bToAdd = true;
    } else {
        forceAddDelegate(delegate);
    }
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate) {
    if (!delegate)
        return;
    if (m_bLocked) {
        m_handlersToRemove.push_back(delegate);
        m_bToRemove = true;
    } else {
        forceRemoveDelegate(delegate);
    }
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* delegate) {
    // There is no duplicate check: a delegate added twice has two registrations, and the newer one
    // gets the keys.
    m_pDelegates->addObject(CCKeypadHandler::create(delegate));
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* delegate) {
    // Only the first match goes, so a delegate added twice stays registered once.
    for (unsigned int i = 0; i < m_pDelegates->count(); ++i) {
        if (static_cast<CCKeypadHandler*>(m_pDelegates->objectAtIndex(i))->getDelegate() == delegate) {
            m_pDelegates->removeObjectAtIndex(i);
            return;
        }
    }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType type) {
    // A key press belongs to the screen on top: the newest registration. Handing it to every
    // registration would let one back press close a popup and also act on the screen beneath it.
    m_bLocked = true;
    // count is read before the callback. A delegate added or removed inside the callback changes
    // nothing until the queues run, so the return value reflects the registrations at the start.
    const unsigned int count = m_pDelegates->count();
    if (count > 0) {
        CCKeypadDelegate* delegate = static_cast<CCKeypadHandler*>(m_pDelegates->objectAtIndex(count - 1))->getDelegate();
        if (type == kTypeBackClicked)
            delegate->keyBackClicked();
        else if (type == kTypeMenuClicked)
            delegate->keyMenuClicked();
    }
    m_bLocked = false;
    // Removals run before additions, so a delegate removed and added again in one callback loses
    // its old registration and ends up newest.
    if (m_bToRemove) {
        m_bToRemove = false;
        for (CCKeypadDelegate* delegate : m_handlersToRemove)
            forceRemoveDelegate(delegate);
        m_handlersToRemove.clear();
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        for (CCKeypadDelegate* delegate : m_handlersToAdd)
            forceAddDelegate(delegate);
        m_handlersToAdd.clear();
    }
    return count > 0;
}

}  // namespace engine
