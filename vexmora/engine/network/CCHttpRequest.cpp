/*
 * Keeps its own copy of the request body and retains the callback target until the request is
 * destroyed.
 */
#include "CCHttpRequest.h"

#include "CCMacros.h"

namespace engine {

CCHttpRequest::~CCHttpRequest() {
    CC_SAFE_RELEASE(m_pTarget);
}

void CCHttpRequest::setRequestData(const char* buffer, unsigned int len) {
    if (buffer)
        m_requestData.assign(buffer, buffer + len);
    else
        m_requestData.clear();
}

void CCHttpRequest::setResponseCallback(CCObject* target, SEL_HttpResponse selector) {
    // Retaining before releasing means that re-setting the same target cannot free it.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_pTarget);
    m_pTarget = target;
    m_pSelector = selector;
}

}  // namespace engine
