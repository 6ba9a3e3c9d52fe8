#pragma once
// HTTP GET and POST off the frame loop: one worker thread performs the transfers in order, and
// the main thread hands at most one finished response per frame to its request's target.
#include "CCHttpResponse.h"

#include <cstddef>
#include <memory>
#include <thread>

namespace engine {

class CCScheduler;

class CCHttpClient : public CCObject {
public:
    // Bodies above this are refused: the response fails and a line is logged.
    static constexpr std::size_t kMaxResponseDataSize = 8 * 1024 * 1024;

    // The process-wide client; the first call schedules its dispatcher on the shared scheduler.
    static CCHttpClient* getInstance();
    // At quit: ends a transfer under way and waits for the worker, so it never runs on into the
    // process's teardown (libcurl opening while the TLS library is cleaned up at exit crashes).
    // Queued requests stay queued; a later send starts the worker again.
    static void finishAtQuit();

    // Queues the request (retained until its response is delivered); a null request is ignored.
    void send(CCHttpRequest* request);

    // While held, sent requests wait in the queue and the worker leaves libcurl closed; released,
    // they go out in order. The launch holds them, so opening libcurl and its TLS stack does not
    // compete with loading.
    void holdRequests();
    void releaseRequests();
    // releaseRequests as a scheduler selector, for a release a frame or more later.
    void releaseRequestsOnTick(float) { releaseRequests(); }

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    // Limits the whole transfer, not only reading.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    struct SharedState;

private:
    CCHttpClient();
    ~CCHttpClient() override;

    bool lazyInitThread();
    // Follows the shared scheduler if it was replaced since the client was scheduled.
    void ensureScheduled();
    void dispatchResponseCallbacks(float delta);

    std::shared_ptr<SharedState> m_pShared;
    CCScheduler* m_pScheduler = nullptr;
    bool m_bThreadStarted = false;
    std::thread m_worker;
    // Sent but not yet delivered; touched on the main thread only.
    unsigned int m_uPendingCount = 0;
};

}  // namespace engine
