#include "CCHttpClient.h"

#include "CCEngineServices.h"
#include "CCLog.h"
#include "CCMacros.h"
#include "CCScheduler.h"

#include "platform/CurlLibrary.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

// Everything the worker touches. Reference counts are not thread-safe, so the worker never
// retains or releases: responses are made and freed on the main thread, the worker only fills them.
struct CCHttpClient::SharedState {
    std::mutex requestMutex;
    std::condition_variable requestReady;
    std::deque<CCHttpResponse*> requests;
    bool quit = false;

    std::mutex responseMutex;
    std::deque<CCHttpResponse*> responses;

    std::atomic<int> connectTimeout{30};
    std::atomic<int> readTimeout{60};
};

namespace {

CCHttpClient* s_pHttpClient = nullptr;

struct WriteTarget {
    std::vector<char>* data;
    bool tooLarge = false;
};

size_t writeData(char* bytes, size_t size, size_t count, void* stream) {
    WriteTarget* target = static_cast<WriteTarget*>(stream);
    const size_t length = size * count;
    if (target->data->size() + length > CCHttpClient::kMaxResponseDataSize) {
        target->tooLarge = true;
        return 0;  // makes libcurl abort the transfer
    }
    target->data->insert(target->data->end(), bytes, bytes + length);
    return length;
}

bool configureCURL(const platform::CurlLibrary& curl, CURL* handle, char* errorBuffer,
                   const CCHttpClient::SharedState& shared) {
    if (!handle)
        return false;
    // Peer and host checks are libcurl's defaults; set them anyway so nobody turns them off by accident.
    return curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(shared.readTimeout.load())) == CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(shared.connectTimeout.load())) ==
               CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl.easy_setopt(handle, CURLOPT_MAXREDIRS, 10L) == CURLE_OK;
}

// GET follows redirects; POST does not, so a redirected POST fails with its 3xx status.
CURLcode setMethodOptions(const platform::CurlLibrary& curl, CURL* handle, CCHttpRequest* request,
                          WriteTarget* target) {
    CURLcode code = curl.easy_setopt(handle, CURLOPT_URL, request->getUrl());
    if (code == CURLE_OK && request->getRequestType() == CCHttpRequest::kHttpGet)
        code = curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    if (code == CURLE_OK)
        code = curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeData);
    if (code == CURLE_OK)
        code = curl.easy_setopt(handle, CURLOPT_WRITEDATA, target);
    if (code == CURLE_OK && request->getRequestType() == CCHttpRequest::kHttpPost) {
        code = curl.easy_setopt(handle, CURLOPT_POST, 1L);
        if (code == CURLE_OK)
            code = curl.easy_setopt(handle, CURLOPT_POSTFIELDS, request->getRequestData());
        if (code == CURLE_OK)
            code = curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request->getRequestDataSize()));
    }
    return code;
}

// Returns true when the transfer failed or the status is not 200.
bool processTask(CCHttpRequest* request, WriteTarget* target, long* responseCode, char* errorBuffer,
                 const CCHttpClient::SharedState& shared) {
    // The first request loads libcurl here, on the worker, so the main thread never waits for it.
    const platform::CurlLibrary* library = platform::CurlLibrary::get();
    if (!library) {
        std::snprintf(errorBuffer, CURL_ERROR_SIZE, "libcurl is not available");
        return true;
    }
    const platform::CurlLibrary& curl = *library;
    CURL* handle = curl.easy_init();
    curl_slist* headers = nullptr;
    CURLcode code = CURL_LAST;
    if (configureCURL(curl, handle, errorBuffer, shared)) {
        code = CURLE_OK;
        for (const std::string& line : request->getHeaders())
            headers = curl.slist_append(headers, line.c_str());
        if (headers)
            code = curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        if (code == CURLE_OK)
            code = setMethodOptions(curl, handle, request, target);
        if (code == CURLE_OK)
            code = curl.easy_perform(handle);
        if (code == CURLE_OK) {
            if (curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, responseCode) != CURLE_OK || *responseCode != 200)
                code = CURLE_HTTP_RETURNED_ERROR;
        } else {
            curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, responseCode);
        }
    }
    if (headers)
        curl.slist_free_all(headers);
    if (handle)
        curl.easy_cleanup(handle);
    return code != CURLE_OK;
}

void performRequest(CCHttpResponse* response, const CCHttpClient::SharedState& shared) {
    CCHttpRequest* request = response->getHttpRequest();
    const CCHttpRequest::HttpRequestType type = request->getRequestType();
    if (type != CCHttpRequest::kHttpGet && type != CCHttpRequest::kHttpPost) {
        CCLog("HTTP request \"%s\" has unknown type %d; not sent", request->getTag(), static_cast<int>(type));
        response->setResponseCode(-1);
        response->setSucceed(false);
        response->setErrorBuffer("unknown request type");
        return;
    }
    // A fresh buffer per transfer, so a failure never reports an earlier transfer's message.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    WriteTarget target{response->getResponseData()};
    long responseCode = -1;
    const bool failed = processTask(request, &target, &responseCode, errorBuffer, shared);
    response->setResponseCode(static_cast<int>(responseCode == 0 ? -1 : responseCode));
    response->setSucceed(!failed);
    if (target.tooLarge) {
        CCLog("HTTP response for \"%s\" refused: body larger than %zu bytes", request->getTag(),
              CCHttpClient::kMaxResponseDataSize);
        target.data->clear();
        target.data->shrink_to_fit();
        response->setErrorBuffer("response body too large");
    } else if (failed) {
        response->setErrorBuffer(errorBuffer);
    }
}

void networkThread(std::shared_ptr<CCHttpClient::SharedState> shared) {
    for (;;) {
        CCHttpResponse* response = nullptr;
        {
            std::unique_lock<std::mutex> lock(shared->requestMutex);
            shared->requestReady.wait(lock, [&] { return shared->quit || !shared->requests.empty(); });
            if (shared->quit)
                return;
            response = shared->requests.front();
            shared->requests.pop_front();
        }
        performRequest(response, *shared);
        std::lock_guard<std::mutex> lock(shared->responseMutex);
        shared->responses.push_back(response);
    }
}

}  // namespace

CCHttpClient* CCHttpClient::getInstance() {
    if (!s_pHttpClient)
        s_pHttpClient = new CCHttpClient();
    return s_pHttpClient;
}

CCHttpClient::CCHttpClient() : m_pShared(std::make_shared<SharedState>()) {
    ensureScheduled();
}

CCHttpClient::~CCHttpClient() {
    {
        std::lock_guard<std::mutex> lock(m_pShared->requestMutex);
        m_pShared->quit = true;
        for (CCHttpResponse* response : m_pShared->requests)
            response->release();
        m_pShared->requests.clear();
    }
    m_pShared->requestReady.notify_one();
    {
        std::lock_guard<std::mutex> lock(m_pShared->responseMutex);
        for (CCHttpResponse* response : m_pShared->responses)
            response->release();
        m_pShared->responses.clear();
    }
    if (m_pScheduler) {
        m_pScheduler->unscheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this);
        m_pScheduler->release();
    }
    if (s_pHttpClient == this)
        s_pHttpClient = nullptr;
}

void CCHttpClient::ensureScheduled() {
    CCScheduler* scheduler = CCEngineServices::sharedScheduler();
    if (scheduler == m_pScheduler)
        return;
    if (m_pScheduler) {
        m_pScheduler->unscheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this);
        m_pScheduler->release();
    }
    m_pScheduler = scheduler;
    m_pScheduler->retain();
    m_pScheduler->scheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this, 0, false);
    if (m_uPendingCount == 0)
        m_pScheduler->pauseTarget(this);
}

bool CCHttpClient::lazyInitThread() {
    if (m_bThreadStarted)
        return true;
    try {
        std::thread(networkThread, m_pShared).detach();
    } catch (const std::system_error& error) {
        CCLog("HTTP client: worker thread could not start: %s", error.what());
        return false;
    }
    m_bThreadStarted = true;
    return true;
}

void CCHttpClient::send(CCHttpRequest* request) {
    if (!lazyInitThread() || !request)
        return;
    ensureScheduled();
    ++m_uPendingCount;
    // Made here rather than on the worker: it retains the request on the thread that owns it.
    CCHttpResponse* response = new CCHttpResponse(request);
    {
        std::lock_guard<std::mutex> lock(m_pShared->requestMutex);
        m_pShared->requests.push_back(response);
    }
    m_pShared->requestReady.notify_one();
    // The scheduler has no lock, so the dispatcher is resumed here and stays on until nothing is pending.
    m_pScheduler->resumeTarget(this);
}

void CCHttpClient::dispatchResponseCallbacks(float delta) {
    CCHttpResponse* response = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_pShared->responseMutex);
        if (!m_pShared->responses.empty()) {
            response = m_pShared->responses.front();
            m_pShared->responses.pop_front();
        }
    }
    if (response) {
        --m_uPendingCount;
        CCHttpRequest* request = response->getHttpRequest();
        CCObject* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        if (target && selector)
            (target->*selector)(this, response);
        response->release();
    }
    if (m_uPendingCount == 0)
        m_pScheduler->pauseTarget(this);
}

void CCHttpClient::setTimeoutForConnect(int seconds) {
    m_pShared->connectTimeout = seconds;
}

int CCHttpClient::getTimeoutForConnect() const {
    return m_pShared->connectTimeout;
}

void CCHttpClient::setTimeoutForRead(int seconds) {
    m_pShared->readTimeout = seconds;
}

int CCHttpClient::getTimeoutForRead() const {
    return m_pShared->readTimeout;
}

}  // namespace engine
