/*
 * A response retains its request for its whole life and releases it when destroyed.
 */
#include "CCHttpResponse.h"

#include "CCMacros.h"

namespace engine {

CCHttpResponse::CCHttpResponse(CCHttpRequest* request) : m_pHttpRequest(request) {
    CC_SAFE_RETAIN(m_pHttpRequest);
}

CCHttpResponse::~CCHttpResponse() {
    CC_SAFE_RELEASE(m_pHttpRequest);
}

}  // namespace engine
