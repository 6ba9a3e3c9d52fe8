#pragma once
// Hands the back key (Escape) and the menu key (F1) to the layers that asked for them, in the
// order they registered.
#include "CCObject.h"

#include <vector>

namespace engine {

class CCArray;

enum ccKeypadMSGType {
    kTypeBackClicked = 1,
    kTypeMenuClicked,
};

class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// A registration: retains the delegate's object side while it lives.
class CCKeypadHandler : public CCObject {
public:
    ~CCKeypadHandler() override;
    static CCKeypadHandler* create(CCKeypadDelegate* delegate);
    virtual bool initWithDelegate(CCKeypadDelegate* delegate);
    CCKeypadDelegate* getDelegate() const { return m_pDelegate; }

private:
    CCKeypadDelegate* m_pDelegate = nullptr;
};

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // Null is ignored. Changes made by a key callback wait until that key is handled.
    void addDelegate(CCKeypadDelegate* delegate);
    void removeDelegate(CCKeypadDelegate* delegate);
    void forceAddDelegate(CCKeypadDelegate* delegate);
    // Removes the first registration of the delegate.
    void forceRemoveDelegate(CCKeypadDelegate* delegate);

    // True when a delegate took the key.
    bool dispatchKeypadMSG(ccKeypadMSGType type);

private:
    CCArray* m_pDelegates = nullptr;
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    std::vector<CCKeypadDelegate*> m_handlersToAdd;
    std::vector<CCKeypadDelegate*> m_handlersToRemove;
};

}  // namespace engine
