/*
 * Keeps two handler arrays, targeted and standard, each sorted by ascending priority with one
 * handler per delegate. touches() offers each touch to the targeted handlers in turn, tracking
 * which touches each one claimed in ccTouchBegan. It then gives the remaining set to every
 * standard handler. While it runs, m_bLocked holds: adds, removes and removeAllDelegates are
 * queued, and applyQueuedChanges replays them afterwards as removals, then additions, then the
 * clear-all.
 */
#include "CCTouchDispatcher.h"

#include "CCArray.h"
#include "CCMacros.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchHandler.h"

#include <algorithm>

namespace engine {

namespace {

// The returned arrays are owned by the dispatcher and released in its destructor.
CCArray* newArray(unsigned int capacity) {
    CCArray* array = new CCArray();
    array->initWithCapacity(capacity);
    return array;
}

}  // namespace

CCTouchDispatcher::~CCTouchDispatcher() {
    CC_SAFE_RELEASE(m_pTargetedHandlers);
    CC_SAFE_RELEASE(m_pStandardHandlers);
    CC_SAFE_RELEASE(m_pHandlersToAdd);
}

// Must run before any other call, because the arrays are created here and not in the constructor.
bool CCTouchDispatcher::init() {
    m_bDispatchEvents = true;
    m_pTargetedHandlers = newArray(8);
    m_pStandardHandlers = newArray(4);
    m_pHandlersToAdd = newArray(8);
    m_delegatesToRemove.reserve(8);
    m_bToRemove = m_bToAdd = m_bToQuit = m_bLocked = false;
    return true;
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler, CCArray* array) {
    unsigned int index = 0;
    // index counts the handlers with a strictly lower priority. With priorities [1, 2, 2, 3], a
    // new handler of priority 2 gets index 1, ahead of the existing 2s, so among equal priorities
    // the newest is asked first.
    for (unsigned int i = 0; i < array->count(); ++i) {
        CCTouchHandler* existing = static_cast<CCTouchHandler*>(array->objectAtIndex(i));
        // A delegate already present keeps its first registration and priority; the new handler is
        // dropped.
        if (existing->getDelegate() == handler->getDelegate())
            return;
        if (existing->getPriority() < handler->getPriority())
            ++index;
    }
    array->insertObject(handler, index);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* handler, CCArray* array) {
    if (!m_bLocked) {
        forceAddHandler(handler, array);
        return;
    }
    // Adding back a delegate that asked to leave during this dispatch keeps its old registration.
    auto queued = std::find(m_delegatesToRemove.begin(), m_delegatesToRemove.end(), handler->getDelegate());
    // The queued removal is cancelled instead, so the old handler stays with its old priority and
    // swallow setting.
    if (queued != m_delegatesToRemove.end()) {
        m_delegatesToRemove.erase(queued);
        return;
    }
    m_pHandlersToAdd->addObject(handler);
    m_bToAdd = true;
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority) {
    addHandler(CCStandardTouchHandler::create(delegate, priority), m_pStandardHandlers);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches) {
    // While m_bForcePrio is set, priorities are capped at m_nTargetPrio; e.g. with -128, a request
    // of 0 becomes -128.
    if (m_bForcePrio && m_nTargetPrio < priority)
        priority = m_nTargetPrio;
    addHandler(CCTargetedTouchHandler::create(delegate, priority, swallowsTouches), m_pTargetedHandlers);
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* delegate) {
    // Stops at the first match in each array; forceAddHandler keeps one handler per delegate in an
    // array, so that removes the delegate from both.
    for (CCArray* array : {m_pStandardHandlers, m_pTargetedHandlers}) {
        for (unsigned int i = 0; i < array->count(); ++i) {
            if (static_cast<CCTouchHandler*>(array->objectAtIndex(i))->getDelegate() == delegate) {
                array->removeObjectAtIndex(i);
                break;
            }
        }
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate) {
    if (!delegate)
        return;
    if (!m_bLocked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A handler still waiting to be added is simply dropped from the queue, so nothing needs
    // removing later.
    for (unsigned int i = 0; i < m_pHandlersToAdd->count(); ++i) {
        if (static_cast<CCTouchHandler*>(m_pHandlersToAdd->objectAtIndex(i))->getDelegate() == delegate) {
            m_pHandlersToAdd->removeObjectAtIndex(i);
            return;
        }
    }
    m_delegatesToRemove.push_back(delegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::removeAllDelegates() {
    if (m_bLocked) {
        // The clear runs after the dispatch and after the queued adds, so handlers added during
        // the same dispatch are cleared too.
        m_bToQuit = true;
        return;
    }
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* delegate) {
    for (CCArray* array : {m_pTargetedHandlers, m_pStandardHandlers}) {
        for (unsigned int i = 0; i < array->count(); ++i) {
            CCTouchHandler* handler = static_cast<CCTouchHandler*>(array->objectAtIndex(i));
            if (handler->getDelegate() == delegate)
                return handler;
        }
    }
    return nullptr;
}

void CCTouchDispatcher::touches(CCSet* touches, CCEvent* event, unsigned int phase) {
    m_bLocked = true;
    const unsigned int targetedCount = m_pTargetedHandlers->count();
    const unsigned int standardCount = m_pStandardHandlers->count();
    // A copy is needed only when both kinds exist, because swallowed touches are taken out of the
    // standard set; with targeted handlers alone, the caller's set is never changed.
    const bool needsCopy = targetedCount && standardCount;
    CCSet* standardTouches = needsCopy ? touches->mutableCopy() : touches;

    if (targetedCount > 0) {
        for (CCObject* touchObject : *touches) {
            CCTouch* touch = static_cast<CCTouch*>(touchObject);
            // Handlers are asked in array order, lowest priority number first.
            for (unsigned int i = 0; i < m_pTargetedHandlers->count(); ++i) {
                CCTargetedTouchHandler* handler =
                    static_cast<CCTargetedTouchHandler*>(m_pTargetedHandlers->objectAtIndex(i));
                CCTouchDelegate* delegate = handler->getDelegate();
                CCSet* claimed = handler->getClaimedTouches();
                bool claimedNow = false;
                // A touch is claimed only at its beginning; later phases go only to the handlers
                // holding it.
                if (phase == CCTOUCHBEGAN) {
                    claimedNow = delegate->ccTouchBegan(touch, event);
                    if (claimedNow)
                        claimed->addObject(touch);
                } else if (claimed->containsObject(touch)) {
                    claimedNow = true;
                    if (phase == CCTOUCHMOVED) {
                        delegate->ccTouchMoved(touch, event);
                    } else if (phase == CCTOUCHENDED) {
                        delegate->ccTouchEnded(touch, event);
                        // Ended and cancelled touches leave the claimed set, so the handler stops
                        // receiving them.
                        claimed->removeObject(touch);
                    } else {
                        // Any phase other than began, moved or ended is treated as a cancel.
                        delegate->ccTouchCancelled(touch, event);
                        claimed->removeObject(touch);
                    }
                }
                // A swallowing claim stops the touch here: no later targeted handler sees it, and
                // it is taken out of the standard set.
                if (claimedNow && handler->isSwallowsTouches()) {
                    if (needsCopy)
                        standardTouches->removeObject(touch);
                    break;
                }
            }
        }
    }

    // Skipped when every touch was swallowed.
    if (standardCount > 0 && standardTouches->count() > 0) {
        for (unsigned int i = 0; i < m_pStandardHandlers->count(); ++i) {
            CCTouchDelegate* delegate = static_cast<CCTouchHandler*>(m_pStandardHandlers->objectAtIndex(i))->getDelegate();
            switch (phase) {
            case CCTOUCHBEGAN:
                delegate->ccTouchesBegan(standardTouches, event);
                break;
            case CCTOUCHMOVED:
                delegate->ccTouchesMoved(standardTouches, event);
                break;
            case CCTOUCHENDED:
                delegate->ccTouchesEnded(standardTouches, event);
                break;
            default:
                delegate->ccTouchesCancelled(standardTouches, event);
                break;
            }
        }
    }

    if (needsCopy)
        standardTouches->release();
    m_bLocked = false;
    // Runs after every dispatch, so changes made by callbacks take effect before the next phase.
    applyQueuedChanges();
}

void CCTouchDispatcher::applyQueuedChanges() {
    if (m_bToRemove) {
        m_bToRemove = false;
        for (CCTouchDelegate* delegate : m_delegatesToRemove)
            forceRemoveDelegate(delegate);
        m_delegatesToRemove.clear();
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        for (unsigned int i = 0; i < m_pHandlersToAdd->count(); ++i) {
            CCTouchHandler* handler = static_cast<CCTouchHandler*>(m_pHandlersToAdd->objectAtIndex(i));
            // The handler's dynamic type picks the array it joins; forceAddHandler again refuses a
            // delegate already present there.
            if (dynamic_cast<CCTargetedTouchHandler*>(handler))
                forceAddHandler(handler, m_pTargetedHandlers);
            else
                forceAddHandler(handler, m_pStandardHandlers);
        }
        m_pHandlersToAdd->removeAllObjects();
    }
    if (m_bToQuit) {
        m_bToQuit = false;
        m_pStandardHandlers->removeAllObjects();
        m_pTargetedHandlers->removeAllObjects();
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* set, CCEvent* event) {
    // Each phase entry is a no-op while m_bDispatchEvents is false; init sets it to true.
    if (m_bDispatchEvents)
        touches(set, event, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* set, CCEvent* event) {
    if (m_bDispatchEvents)
        touches(set, event, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* set, CCEvent* event) {
    if (m_bDispatchEvents)
        touches(set, event, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* set, CCEvent* event) {
    if (m_bDispatchEvents)
        touches(set, event, CCTOUCHCANCELLED);
}

}  // namespace engine
