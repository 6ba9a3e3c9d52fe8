/*
 * Base action behaviour: update and step do nothing, isDone reports finished at once,
 * startWithTarget records the node as both current and original target, and stop clears only the
 * current one.
 */
#include "CCAction.h"

namespace engine {

CCAction::CCAction() = default;
CCAction::~CCAction() = default;

// A zone carrying an object means a subclass copy already made it, so only the tag is filled in
// here.
CCObject* CCAction::copyWithZone(CCCopyZone* zone) {
    CCAction* copy = nullptr;
    if (zone && zone->m_pCopyObject)
        copy = static_cast<CCAction*>(zone->m_pCopyObject);
    else
        copy = new CCAction();
    copy->m_nTag = m_nTag;
    return copy;
}

void CCAction::update(float) {}

bool CCAction::isDone() {
    return true;
}

void CCAction::startWithTarget(CCNode* target) {
    m_pOriginalTarget = m_pTarget = target;
}

void CCAction::stop() {
    m_pTarget = nullptr;
}

void CCAction::step(float) {}

CCFiniteTimeAction* CCFiniteTimeAction::reverse() {
    return nullptr;
}

}  // namespace engine
