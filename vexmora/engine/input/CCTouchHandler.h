#pragma once
// A registration in the touch dispatcher: the delegate (kept alive by the handler) and its
// priority, lower served first. Targeted handlers also remember which touches they claimed.
#include "CCObject.h"
#include "CCTouchDelegate.h"

namespace engine {

class CCSet;

class CCTouchHandler : public CCObject {
public:
    ~CCTouchHandler() override;

    // The delegate must also be a CCObject; the handler retains that side.
    virtual bool initWithDelegate(CCTouchDelegate* delegate, int priority);

    CCTouchDelegate* getDelegate() const { return m_pDelegate; }
    int getPriority() const { return m_nPriority; }
    void setPriority(int priority) { m_nPriority = priority; }

protected:
    CCTouchDelegate* m_pDelegate = nullptr;
    int m_nPriority = 0;
};

class CCStandardTouchHandler : public CCTouchHandler {
public:
    static CCStandardTouchHandler* create(CCTouchDelegate* delegate, int priority);
};

class CCTargetedTouchHandler : public CCTouchHandler {
public:
    ~CCTargetedTouchHandler() override;
    static CCTargetedTouchHandler* create(CCTouchDelegate* delegate, int priority, bool swallows);
    using CCTouchHandler::initWithDelegate;
    bool initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallows);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool swallows) { m_bSwallowsTouches = swallows; }
    CCSet* getClaimedTouches() const { return m_pClaimedTouches; }

private:
    bool m_bSwallowsTouches = false;
    CCSet* m_pClaimedTouches = nullptr;
};

}  // namespace engine
