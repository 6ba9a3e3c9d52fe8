/*
 * Runs HTTP GET and POST transfers on one worker thread and delivers the results on the main
 * thread. send wraps each request in a response, queues it under requestMutex and wakes the
 * worker. The worker pops responses in order, performs them and pushes them onto the response
 * queue. dispatchResponseCallbacks, run by the scheduler, pops one finished response, calls the
 * request's target and releases the response. The dispatcher is paused whenever nothing is
 * pending, and the worker holds its own shared_ptr to the state.
 */
#include "CCHttpClient.h"

#include "CCEngineServices.h"
#include "CCLog.h"
#include "CCMacros.h"
#include "CCScheduler.h"

#include "platform/CurlLibrary.h"
#include "platform/HttpFetch.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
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
    // While true, the worker takes nothing from the queue; set by holdRequests.
    bool held = false;
    bool quit = false;
    // Ends a transfer under way (read by libcurl's progress callback).
    std::atomic<bool> cancel{false};

    std::mutex responseMutex;
    std::deque<CCHttpResponse*> responses;

    // Seconds. They are atomic because the main thread may set them while the worker reads them
    // for each request.
    std::atomic<int> connectTimeout{30};
    std::atomic<int> readTimeout{60};
};

namespace {

CCHttpClient* s_pHttpClient = nullptr;

void performRequest(CCHttpResponse* response, const CCHttpClient::SharedState& shared) {
    CCHttpRequest* request = response->getHttpRequest();
    const CCHttpRequest::HttpRequestType type = request->getRequestType();
    // kHttpUnknown, which is the default type, fails without a transfer; the response is still
    // queued and delivered like any other.
    if (type != CCHttpRequest::kHttpGet && type != CCHttpRequest::kHttpPost) {
        CCLog("HTTP request \"%s\" has unknown type %d; not sent", request->getTag(), static_cast<int>(type));
        response->setResponseCode(-1);
        response->setSucceed(false);
        response->setErrorBuffer("unknown request type");
        return;
    }
    platform::HttpRequestParts parts;
    parts.url = request->getUrl();
    parts.headers = request->getHeaders();
    // GET follows redirects; POST does not, so a redirected POST fails with its 3xx status.
    parts.followRedirects = type == CCHttpRequest::kHttpGet;
    if (type == CCHttpRequest::kHttpPost) {
        // A POST with no data still posts: libcurl is given an empty body, not none.
        parts.postData = request->getRequestData() ? request->getRequestData() : "";
        parts.postLength = request->getRequestDataSize();
    }
    platform::HttpFetchOptions options;
    options.maxBytes = CCHttpClient::kMaxResponseDataSize;
    options.timeoutSeconds = shared.readTimeout.load();
    options.connectTimeoutSeconds = shared.connectTimeout.load();
    options.cancelled = [&shared] { return shared.cancel.load(); };
    // libcurl is opened here, on the worker, so the main thread never waits for it.
    const platform::HttpAnswer answer = platform::performHttp(parts, options, *response->getResponseData());
    // A zero status is reported as -1, the same code an unsent request gets.
    response->setResponseCode(static_cast<int>(answer.status == 0 ? -1 : answer.status));
    response->setSucceed(answer.ok());
    response->setServerMissing(answer.serverMissing);
    if (answer.tooLarge) {
        CCLog("HTTP response for \"%s\" refused: body larger than %zu bytes", request->getTag(),
              CCHttpClient::kMaxResponseDataSize);
        // clear followed by shrink_to_fit frees the memory of whatever was written before the
        // limit, not just its length.
        response->getResponseData()->clear();
        response->getResponseData()->shrink_to_fit();
        response->setErrorBuffer("response body too large");
    } else if (!answer.transferred) {
        response->setErrorBuffer(answer.error.c_str());
    } else if (!answer.ok()) {
        response->setErrorBuffer("");
    }
}

void networkThread(std::shared_ptr<CCHttpClient::SharedState> shared) {
    // Held from a request until the queue runs dry: a burst opens libcurl once, and an idle client
    // gives the library back.
    std::unique_ptr<platform::CurlLibrary::Use> library;
    for (;;) {
        CCHttpResponse* response = nullptr;
        {
            std::unique_lock<std::mutex> lock(shared->requestMutex);
            // libcurl is given up, before waiting, when requests are held or the queue is empty.
            // The lock is dropped meanwhile so send and holdRequests do not block while the
            // library closes.
            if (library && (shared->held || shared->requests.empty())) {
                lock.unlock();
                library.reset();
                lock.lock();
            }
            // The worker wakes on quit, or on a queued request while not held; the predicate
            // covers spurious and missed wakeups.
            shared->requestReady.wait(lock,
                                      [&] { return shared->quit || (!shared->held && !shared->requests.empty()); });
            // Quit wins over queued requests, which stay in the queue.
            if (shared->quit)
                return;
            response = shared->requests.front();
            shared->requests.pop_front();
        }
        if (!library)
            library = std::make_unique<platform::CurlLibrary::Use>();
        performRequest(response, *shared);
        // Between pop and push, only the worker touches this response, so it fills it without a
        // lock.
        std::lock_guard<std::mutex> lock(shared->responseMutex);
        shared->responses.push_back(response);
    }
}

}  // namespace

CCHttpClient* CCHttpClient::getInstance() {
    // Created on first use; the constructor schedules the dispatcher and leaves it paused because
    // nothing is pending yet.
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
        // Queued responses are released here, on the thread that owns the reference counts.
        for (CCHttpResponse* response : m_pShared->requests)
            response->release();
        m_pShared->requests.clear();
    }
    m_pShared->requestReady.notify_one();
    if (m_worker.joinable())
        m_worker.detach();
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
    // With the same scheduler there is nothing to move. A changed one is unscheduled and released,
    // and the new one is retained and scheduled, paused if nothing is pending.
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
        m_worker = std::thread(networkThread, m_pShared);
    } catch (const std::system_error& error) {
        CCLog("HTTP client: worker thread could not start: %s", error.what());
        return false;
    }
    m_bThreadStarted = true;
    return true;
}

void CCHttpClient::finishAtQuit() {
    CCHttpClient* client = s_pHttpClient;
    if (!client || !client->m_worker.joinable())
        return;
    SharedState& shared = *client->m_pShared;
    {
        std::lock_guard<std::mutex> lock(shared.requestMutex);
        shared.quit = true;
    }
    // cancel is atomic and is read by a transfer under way, which must end before the worker can
    // see quit.
    shared.cancel = true;
    shared.requestReady.notify_one();
    client->m_worker.join();
    // A later send starts a worker again.
    std::lock_guard<std::mutex> lock(shared.requestMutex);
    shared.quit = false;
    shared.cancel = false;
    client->m_bThreadStarted = false;
}

void CCHttpClient::send(CCHttpRequest* request) {
    // A failed thread start or a null request returns before the pending count changes, so the
    // dispatcher is not resumed for it.
    if (!lazyInitThread() || !request)
        return;
    ensureScheduled();
    // The count rises before the response is queued, so it never falls below the number of
    // undelivered responses.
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
    // At most one response is delivered per frame: a burst of 5 finished responses takes 5 frames.
    if (response) {
        --m_uPendingCount;
        CCHttpRequest* request = response->getHttpRequest();
        CCObject* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        // The response is released after the callback returns, so a target that keeps the data
        // beyond the call must retain it.
        if (target && selector)
            (target->*selector)(this, response);
        response->release();
    }
    // Pausing when the count reaches zero stops the per-frame call until the next send resumes it.
    if (m_uPendingCount == 0)
        m_pScheduler->pauseTarget(this);
}

void CCHttpClient::holdRequests() {
    std::lock_guard<std::mutex> lock(m_pShared->requestMutex);
    m_pShared->held = true;
}

void CCHttpClient::releaseRequests() {
    {
        std::lock_guard<std::mutex> lock(m_pShared->requestMutex);
        m_pShared->held = false;
    }
    // Notified after unlocking; the worker rechecks the held flag under the lock.
    m_pShared->requestReady.notify_one();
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
