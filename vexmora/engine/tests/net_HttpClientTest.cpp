/*
 * Drives the engine's asynchronous HTTP client against a loopback HTTP/1.0 server that runs on its
 * own thread inside the test process. The server handles one connection at a time: it records each
 * request under a mutex, answers it from a shared route table, and holds "/slow" answers for
 * kSlowAnswerSeconds. Requests go out through the client singleton, but answers reach a Receiver
 * only when the test ticks the shared scheduler. Each Received therefore stores the frame counter
 * at delivery, which lets the tests check delivery order, one answer per frame, holding and
 * releasing requests, target lifetime, quitting mid-transfer, the response size cap and connection
 * failures. runUntil is the way to drain answers, and its deadline keeps a lost answer from
 * hanging a test.
 */
#include "CCEngineServices.h"
#include "CCHttpClient.h"
#include "CCScheduler.h"
#include "TestObjects.h"

#include "platform/LogCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// The slow route answers this late: plainly longer than a frame or a quit may take on a loaded machine.
constexpr double kSlowAnswerSeconds = 4;
// Caps on waits for answers, which come as soon as the server gives them.
constexpr auto kAnswerWait = std::chrono::seconds(60);

// Turns a clock duration into seconds as a double, so it can be compared with kSlowAnswerSeconds.
double secondsOf(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// headers holds everything before the blank line, including the request line. body is read up to
// Content-Length. All fields stay empty when the client closes before the headers end.
struct ServerRequest {
    std::string method, path, body, headers;
};

// A one-connection-at-a-time HTTP/1.0 server on 127.0.0.1; the handler returns the raw answer.
class TestServer {
public:
    using Handler = std::function<std::string(const ServerRequest&)>;

    // The address is value-initialised, so its port is 0 and the system picks a free port;
    // getsockname then reads that port back. The thread starts last, once m_listen and m_port are
    // set, because serve uses both.
    explicit TestServer(Handler handler) : m_handler(std::move(handler)) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        listen(m_listen, 8);
        socklen_t len = sizeof(addr);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // serve polls with a 20 ms timeout and holdAnswer checks m_stop, so the join returns shortly
    // after m_stop is set. The listening socket is closed only after the join, so the thread never
    // polls a closed descriptor.
    ~TestServer() {
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Returns a copy taken under the lock, so the test can iterate it while the server thread
    // keeps appending.
    std::vector<ServerRequest> seen() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    // Counts connections whose answer was written and closed. The count is bumped after the close,
    // so a client may already hold the answer before it changes.
    int answered() const { return m_answered; }

private:
    // A request is recorded before any hold, so a test can see that a "/slow" request arrived
    // while its answer is still pending. The send loop handles partial writes. MSG_NOSIGNAL makes
    // a write to a client that hung up fail with an error rather than raise SIGPIPE in the test
    // process. After an early return from holdAnswer the answer is still attempted, and the first
    // failed send ends it.
    void serve() {
        while (!m_stop) {
            pollfd fd{m_listen, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0)
                continue;
            int client = accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            ServerRequest request = readRequest(client);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_seen.push_back(request);
            }
            if (request.path == "/slow")
                holdAnswer(client);
            std::string answer = m_handler(request);
            for (size_t sent = 0; sent < answer.size();) {
                ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            close(client);
            ++m_answered;
        }
    }

    // Waits kSlowAnswerSeconds, or less once the client has hung up or the server stops.
    void holdAnswer(int client) {
        // In the loop, poll reports the client readable, and a peek that returns 0 or less means
        // it closed or failed. MSG_PEEK leaves any real data unread, so a client that merely sends
        // more keeps being held.
        const auto until = Clock::now() + std::chrono::duration<double>(kSlowAnswerSeconds);
        while (!m_stop && Clock::now() < until) {
            pollfd fd{client, POLLIN, 0};
            char byte;
            if (poll(&fd, 1, 20) > 0 && recv(client, &byte, 1, MSG_PEEK) <= 0)
                return;
        }
    }

    // The loop condition stores headerEnd as soon as the blank line has arrived. The method is the
    // text before the first space and the path the text between the first two spaces, so "GET /ok
    // HTTP/1.0" gives "GET" and "/ok". The 16 skipped characters are "Content-Length: ", and stoul
    // stops at the following "\r". Only that exact spelling is recognised, otherwise the length is
    // 0. Body bytes that arrived along with the headers are kept, and more are read until the
    // length is reached or the client stops sending.
    static ServerRequest readRequest(int client) {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return {};
            data.append(buffer, static_cast<size_t>(n));
        }
        ServerRequest request;
        request.headers = data.substr(0, headerEnd);
        size_t space = data.find(' ');
        request.method = data.substr(0, space);
        request.path = data.substr(space + 1, data.find(' ', space + 1) - space - 1);
        size_t length = 0;
        size_t field = request.headers.find("Content-Length: ");
        if (field != std::string::npos)
            length = std::stoul(request.headers.substr(field + 16));
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            request.body.append(buffer, static_cast<size_t>(n));
        }
        return request;
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    // Set by the destructor on the test thread and read by the server thread, hence atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_answered{0};
    // Mutable so that the const seen() can lock it.
    mutable std::mutex m_mutex;
    std::vector<ServerRequest> m_seen;
    std::thread m_thread;
};

// Content-Length always comes from the body. Each line in extra must end in "\r\n", so answer(302,
// "Found", "", "Location: /ok\r\n") gives "HTTP/1.0 302 Found\r\nContent-Length: 0\r\nLocation:
// /ok\r\n\r\n".
std::string answer(int status, const std::string& reason, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// The routes every test shares.
std::string route(const ServerRequest& request) {
    if (request.path == "/ok")
        return answer(200, "OK", "hello");
    if (request.path == "/moved")
        return answer(302, "Found", "", "Location: /ok\r\n");
    if (request.path == "/echo")
        return answer(200, "OK", request.body);
    if (request.path == "/slow")
        return answer(200, "OK", "late");
    // 1024 bytes over the client's response cap. Any path not listed gets a 404 with the body
    // "nope", and so does an empty request.
    if (request.path == "/huge")
        return answer(200, "OK", std::string(CCHttpClient::kMaxResponseDataSize + 1024, 'x'));
    return answer(404, "Not Found", "nope");
}

// A copy of one response taken inside the callback. frame is the fixture's frame counter at the
// moment of delivery.
struct Received {
    std::string tag;
    bool succeeded;
    int code;
    std::string body, error;
    int frame;
    bool serverMissing;
};

class Receiver : public Tracked {
public:
    Receiver(std::vector<Received>* log, const int* frame, int* destroyed = nullptr)
        : Tracked(destroyed), m_log(log), m_frame(frame) {}

    // Checks that the client singleton is the sender, then copies the response into the log,
    // reading the frame through the pointer so the value at delivery time is stored. onCall runs
    // only after the entry is pushed.
    void onResponse(CCObject* sender, void* data) {
        EXPECT_EQ(sender, CCHttpClient::getInstance());
        auto* response = static_cast<CCHttpResponse*>(data);
        const std::vector<char>& body = *response->getResponseData();
        m_log->push_back({response->getHttpRequest()->getTag(), response->isSucceed(), response->getResponseCode(),
                          std::string(body.begin(), body.end()), response->getErrorBuffer(), *m_frame,
                          response->isServerMissing()});
        if (onCall)
            onCall();
    }

    std::function<void()> onCall;

private:
    std::vector<Received>* m_log;
    // Points at the fixture's frame counter rather than copying it, so every callback sees the
    // current frame.
    const int* m_frame;
};

class HttpClientTest : public PoolTest {
protected:
    // Every test constructs its own server with the shared routes, on a fresh port with its own
    // thread. The server is joined when the fixture is destroyed.
    HttpClientTest() : server(route) {}

    CCHttpRequest* makeRequest(CCHttpRequest::HttpRequestType type, const std::string& url, const std::string& tag,
                               CCObject* target) {
        auto* request = new CCHttpRequest();
        request->setRequestType(type);
        request->setUrl(url.c_str());
        request->setTag(tag.c_str());
        // The callback is Receiver::onResponse, so target must be a Receiver.
        request->setResponseCallback(target, httpresponse_selector(Receiver::onResponse));
        return request;
    }

    // The release pairs with the new in makeRequest, so after sending, the client is the only
    // holder of the request.
    void sendAndRelease(CCHttpRequest* request) {
        CCHttpClient::getInstance()->send(request);
        request->release();
    }

    // One frame: the director's tick of the shared scheduler; returns how long it took.
    Clock::duration tick() {
        // The counter is bumped before the update, so an answer delivered during this tick records
        // the new frame number. Timing the update alone shows whether any frame blocked on a
        // transfer.
        ++frame;
        auto start = Clock::now();
        CCEngineServices::sharedScheduler()->update(1.0f / 60);
        return Clock::now() - start;
    }

    // Frames until `count` answers arrived.
    void runUntil(size_t count) {
        // Ticks roughly every 2 ms and keeps the slowest tick seen. The test fails if the count is
        // not reached within kAnswerWait.
        auto deadline = Clock::now() + kAnswerWait;
        while (received.size() < count && Clock::now() < deadline) {
            slowestTick = std::max(slowestTick, tick());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(received.size(), count);
    }

    TestServer server;
    std::vector<Received> received;
    int frame = 0;
    Clock::duration slowestTick{};
};

TEST_F(HttpClientTest, AnswersReachTheTargetWithStatusBodyAndOutcome) {
    struct Case {
        CCHttpRequest::HttpRequestType type;
        const char* path;
        bool succeeded;
        int code;
        const char* body;
    };
    const Case cases[] = {
        {CCHttpRequest::kHttpGet, "/ok", true, 200, "hello"},
        {CCHttpRequest::kHttpGet, "/missing", false, 404, "nope"},
        {CCHttpRequest::kHttpGet, "/moved", true, 200, "hello"},       // redirect followed
        {CCHttpRequest::kHttpPost, "/moved", false, 302, ""},          // a POST is not redirected
        {CCHttpRequest::kHttpPost, "/echo", true, 200, "a=1&b=two"},
        {CCHttpRequest::kHttpUnknown, "/ok", false, -1, ""},          // never sent
    };
    auto* receiver = new Receiver(&received, &frame);
    for (const Case& c : cases) {
        CCHttpRequest* request = makeRequest(c.type, server.url(c.path), c.path, receiver);
        // 9 is the length of "a=1&b=two". Every case carries the same body and header, the GETs
        // included.
        request->setRequestData("a=1&b=two", 9);
        request->setHeaders({"X-Game: vexmora"});
        sendAndRelease(request);
    }
    runUntil(std::size(cases));
    // Checking by index also checks that answers arrive in the order the requests were sent.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.path) + " type " + std::to_string(c.type));
        EXPECT_EQ(received[i].tag, c.path);
        EXPECT_EQ(received[i].succeeded, c.succeeded);
        EXPECT_EQ(received[i].code, c.code);
        EXPECT_EQ(received[i].body, c.body);
    }
    // The 404 failed on its status alone: no transfer error, and no text left from another transfer.
    EXPECT_EQ(received[1].error, "");
    // This includes the "/ok" request the client made to follow the redirect, so the extra header
    // must carry over to it. The never-sent request does not appear here.
    for (const ServerRequest& seen : server.seen())
        EXPECT_NE(seen.headers.find("X-Game: vexmora"), std::string::npos) << seen.path;
    receiver->release();
}

TEST_F(HttpClientTest, TwoRequestsAreDeliveredInTwoFrames) {
    auto* receiver = new Receiver(&received, &frame);
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), "first", receiver));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/missing"), "second", receiver));
    // Let both transfers finish before the first frame, so both answers wait in the queue together.
    auto deadline = Clock::now() + kAnswerWait;
    // The extra 100 ms after the server has answered both gives the client time to queue both
    // answers before the first tick.
    while (server.answered() < 2 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    runUntil(2);
    EXPECT_EQ(received[0].tag, "first");
    EXPECT_EQ(received[1].tag, "second");
    // A strictly later frame shows that at most one answer is delivered per tick.
    EXPECT_GT(received[1].frame, received[0].frame);
    receiver->release();
}

TEST_F(HttpClientTest, HeldRequestsWaitUntilReleasedAndThenGoOutInOrder) {
    auto* receiver = new Receiver(&received, &frame);
    CCHttpClient* client = CCHttpClient::getInstance();
    client->holdRequests();
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), "first", receiver));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/missing"), "second", receiver));
    // 30 ticks about 5 ms apart pass without any request reaching the server while they are held.
    for (int i = 0; i < 30; ++i) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(server.seen().empty());
    EXPECT_TRUE(received.empty());

    // Released by the scheduler, as the launch does: a timer set now fires on a later tick.
    CCEngineServices::sharedScheduler()->scheduleSelector(schedule_selector(CCHttpClient::releaseRequestsOnTick),
                                                          client, 0, false, 0, 0);
    // A single tick plus 100 ms still reaches nothing, because the release timer only fires on a
    // later tick; runUntil supplies those ticks.
    tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.seen().empty());
    runUntil(2);
    EXPECT_EQ(received[0].tag, "first");
    EXPECT_EQ(received[1].tag, "second");
    receiver->release();
}

TEST_F(HttpClientTest, TargetLivesUntilItsCallbackHasRun) {
    int destroyed = 0;
    auto* receiver = new Receiver(&received, &frame, &destroyed);
    receiver->onCall = [&] { EXPECT_EQ(destroyed, 0); };
    // "/slow" keeps the answer back until well after the release below, so the callback cannot run
    // first.
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/slow"), "alive", receiver));
    receiver->release();  // the request now holds the only reference
    EXPECT_EQ(destroyed, 0);
    // The target is still alive inside its callback, checked by onCall, and destroyed exactly once
    // after it.
    runUntil(1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(HttpClientTest, SlowServerNeverStallsAFrame) {
    auto* receiver = new Receiver(&received, &frame);
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/slow"), "slow", receiver));
    runUntil(1);
    EXPECT_EQ(received[0].body, "late");
    // At roughly 2 ms per frame, a 4 s hold leaves room for far more than 20 frames.
    EXPECT_GT(received[0].frame, 20);  // frames kept coming while the server held its answer
    // A frame that waited on the transfer would take the whole hold; a loaded machine delays one by far less.
    EXPECT_LT(secondsOf(slowestTick), kSlowAnswerSeconds / 2);
    receiver->release();
}

TEST_F(HttpClientTest, QuittingEndsTheWorkerAndALaterSendStartsItAgain) {
    auto* receiver = new Receiver(&received, &frame);
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/slow"), "slow", receiver));
    const auto deadline = Clock::now() + kAnswerWait;
    // Waiting until the server has recorded the request ensures the transfer is under way, with
    // its answer held, when quitting begins.
    while (server.seen().empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.seen().size(), 1u);
    // The transfer is under way (the server holds its answer); quitting cancels it and waits for the worker to end.
    const auto start = Clock::now();
    CCHttpClient::finishAtQuit();
    // Returning in under 2 s shows the quit did not wait out the 4 s hold. The cancelled request
    // still gets a callback, found by runUntil below.
    EXPECT_LT(secondsOf(Clock::now() - start), kSlowAnswerSeconds / 2);
    runUntil(1);
    EXPECT_EQ(received[0].tag, "slow");
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), "after", receiver));
    runUntil(2);
    EXPECT_EQ(received[1].tag, "after");
    EXPECT_TRUE(received[1].succeeded);
    receiver->release();
}

TEST_F(HttpClientTest, OversizeBodyIsRefusedAndLogged) {
    platform::LogCapture log;
    auto* receiver = new Receiver(&received, &frame);
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/huge"), "huge", receiver));
    runUntil(1);
    EXPECT_FALSE(received[0].succeeded);
    EXPECT_EQ(received[0].body, "");
    EXPECT_NE(received[0].error, "");
    // The capture is scoped to this test, so the refusal must be the only line logged, and it
    // names the request's tag.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"huge\" refused"), std::string::npos) << log.lines[0];
    receiver->release();
}

TEST_F(HttpClientTest, UnreachableServerFailsWithTransferError) {
    // A port that was just free: nobody listens there.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 yields a port that was free a moment ago. Once the probe is closed, nobody
    // listens there, so a connect to it is refused.
    bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    close(probe);
    auto* receiver = new Receiver(&received, &frame);
    std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/ok";
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, url, "refused", receiver));
    sendAndRelease(makeRequest(CCHttpRequest::kHttpGet, server.url("/missing"), "after", receiver));
    runUntil(2);
    EXPECT_FALSE(received[0].succeeded);
    EXPECT_EQ(received[0].code, -1);
    EXPECT_NE(received[0].error, "");
    EXPECT_TRUE(received[0].serverMissing);
    // "/missing" reaches the server, which answers 404, so this failure comes from status alone:
    // no error text and no missing-server flag remain from the refused transfer.
    EXPECT_EQ(received[1].error, "");  // the next transfer starts with a clean error text
    EXPECT_FALSE(received[1].serverMissing) << "a server answered 404";
    receiver->release();
}

}  // namespace
