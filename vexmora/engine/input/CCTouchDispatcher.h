#pragma once
// Hands the view's touch sets to registered delegates: targeted handlers first (one touch at a
// time, claimed from the begin, optionally swallowed), then standard handlers (whole sets), each
// kind sorted by priority, lower first, the newest first among equals. Registrations changed from
// inside a callback are queued and applied when that dispatch ends.
#include "CCEGLViewProtocol.h"
#include "CCObject.h"
#include "CCTouchDelegate.h"

#include <vector>

namespace engine {

class CCArray;
class CCTouchHandler;

enum ccTouchPhase {
    CCTOUCHBEGAN = 0,
    CCTOUCHMOVED = 1,
    CCTOUCHENDED = 2,
    CCTOUCHCANCELLED = 3,
    ccTouchMax = 4,
};

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    ~CCTouchDispatcher() override;
    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool dispatch) { m_bDispatchEvents = dispatch; }

    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    // While force priority is on, the priority is raised to at most the target priority.
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();
    // Targeted handlers are searched first; null when the delegate is not registered.
    CCTouchHandler* findHandler(CCTouchDelegate* delegate);

    void touches(CCSet* touches, CCEvent* event, unsigned int phase);
    void touchesBegan(CCSet* touches, CCEvent* event) override;
    void touchesMoved(CCSet* touches, CCEvent* event) override;
    void touchesEnded(CCSet* touches, CCEvent* event) override;
    void touchesCancelled(CCSet* touches, CCEvent* event) override;

    // Plain stores: handlers already registered keep their priorities.
    virtual bool getForcePrio() { return m_bForcePrio; }
    virtual void setForcePrio(bool force) { m_bForcePrio = force; }
    virtual int getTargetPrio() { return m_nTargetPrio; }
    virtual void setTargetPrio(int priority) { m_nTargetPrio = priority; }

private:
    void forceAddHandler(CCTouchHandler* handler, CCArray* array);
    void forceRemoveDelegate(CCTouchDelegate* delegate);
    void addHandler(CCTouchHandler* handler, CCArray* array);
    void applyQueuedChanges();

    CCArray* m_pTargetedHandlers = nullptr;
    CCArray* m_pStandardHandlers = nullptr;
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    bool m_bToQuit = false;
    bool m_bDispatchEvents = false;
    CCArray* m_pHandlersToAdd = nullptr;
    std::vector<CCTouchDelegate*> m_delegatesToRemove;
    bool m_bForcePrio = false;
    int m_nTargetPrio = 0;
};

}  // namespace engine
