#pragma once
// Roots of every action: a timed change applied to a node, stepped by the action manager.
#include <memory>

#include "CCMacros.h"
#include "CCObject.h"

namespace engine {

class CCNode;

// The object a copy writes into: the one the zone carries, or a new T that a fresh zone
// (owned by the caller's ownZone) carries on to the base classes' copies.
template <class T>
T* beginCopy(CCCopyZone*& zone, std::unique_ptr<CCCopyZone>& ownZone) {
    if (zone && zone->m_pCopyObject)
        return static_cast<T*>(zone->m_pCopyObject);
    T* copy = new T();
    ownZone.reset(new CCCopyZone(copy));
    zone = ownZone.get();
    return copy;
}

class CCAction : public CCObject {
public:
    CCAction();
    ~CCAction() override;

    CCObject* copyWithZone(CCCopyZone* zone) override;
    // Applies progress t (normally 0 to 1).
    void update(float t) override;

    virtual bool isDone();
    virtual void startWithTarget(CCNode* target);
    virtual void stop();
    virtual void step(float dt);

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    // The node the action was started on; kept after stop so the manager can find it again.
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* target) { m_pOriginalTarget = target; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pOriginalTarget = nullptr;
    CCNode* m_pTarget = nullptr;
    int m_nTag = -1;
};

class CCFiniteTimeAction : public CCAction {
public:
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    // A new autoreleased action undoing this one, or null when there is none.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration = 0.0f;
};

}  // namespace engine
