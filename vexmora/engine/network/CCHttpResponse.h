#pragma once
// What came back for one request: status, body and, on failure, the transfer's error text.
#include "CCHttpRequest.h"

#include <string>
#include <vector>

namespace engine {

class CCHttpResponse : public CCObject {
public:
    // Keeps the request (and through it the callback's target) alive.
    explicit CCHttpResponse(CCHttpRequest* request);
    ~CCHttpResponse() override;

    CCHttpRequest* getHttpRequest() const { return m_pHttpRequest; }
    bool isSucceed() const { return m_bSucceed; }
    std::vector<char>* getResponseData() { return &m_responseData; }
    // The HTTP status, or -1 when none was obtained.
    int getResponseCode() const { return m_nResponseCode; }
    const char* getErrorBuffer() const { return m_sErrorBuffer.c_str(); }
    // True when nothing answered at the address (unknown host, refused, no connection in time).
    bool isServerMissing() const { return m_bServerMissing; }

    void setSucceed(bool value) { m_bSucceed = value; }
    void setResponseCode(int value) { m_nResponseCode = value; }
    void setErrorBuffer(const char* value) { m_sErrorBuffer = value ? value : ""; }
    void setServerMissing(bool value) { m_bServerMissing = value; }

private:
    CCHttpRequest* m_pHttpRequest;
    bool m_bSucceed = false;
    std::vector<char> m_responseData;
    int m_nResponseCode = -1;
    std::string m_sErrorBuffer;
    bool m_bServerMissing = false;
};

}  // namespace engine
