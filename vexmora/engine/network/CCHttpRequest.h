#pragma once
// One HTTP transfer to make: method, URL, optional body and header lines, and who hears the answer.
#include "CCObject.h"

#include <string>
#include <vector>

namespace engine {

// Called on the main thread with the client as sender and the CCHttpResponse as data.
typedef void (CCObject::*SEL_HttpResponse)(CCObject* sender, void* data);
#define httpresponse_selector(_SELECTOR) static_cast<engine::SEL_HttpResponse>(&_SELECTOR)

class CCHttpRequest : public CCObject {
public:
    enum HttpRequestType { kHttpGet = 0, kHttpPost = 1, kHttpUnknown = 2 };

    CCHttpRequest() = default;
    ~CCHttpRequest() override;

    void setRequestType(HttpRequestType type) { m_eRequestType = type; }
    HttpRequestType getRequestType() const { return m_eRequestType; }

    void setUrl(const char* url) { m_sUrl = url ? url : ""; }
    const char* getUrl() const { return m_sUrl.c_str(); }

    void setRequestData(const char* buffer, unsigned int len);
    char* getRequestData() { return m_requestData.data(); }
    int getRequestDataSize() const { return static_cast<int>(m_requestData.size()); }

    void setTag(const char* tag) { m_sTag = tag ? tag : ""; }
    const char* getTag() const { return m_sTag.c_str(); }

    // Retains the target until the request is destroyed, so it outlives the callback.
    void setResponseCallback(CCObject* target, SEL_HttpResponse selector);
    CCObject* getTarget() const { return m_pTarget; }
    SEL_HttpResponse getSelector() const { return m_pSelector; }

    void setUserData(void* userData) { m_pUserData = userData; }
    void* getUserData() const { return m_pUserData; }

    // Each entry is a whole header line, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

private:
    HttpRequestType m_eRequestType = kHttpUnknown;
    std::string m_sUrl;
    std::vector<char> m_requestData;
    std::string m_sTag;
    CCObject* m_pTarget = nullptr;
    SEL_HttpResponse m_pSelector = nullptr;
    void* m_pUserData = nullptr;
    std::vector<std::string> m_headers;
};

}  // namespace engine
