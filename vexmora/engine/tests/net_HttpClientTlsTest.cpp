/*
 * Checks that the HTTP client refuses an HTTPS server whose certificate is self-signed. A local
 * server thread offers one TLS handshake with a certificate made on the spot, the request is sent,
 * and the test ticks the shared scheduler until the listener's callback has run once. It then
 * expects a failed response with code -1, an error text that mentions the certificate, and a
 * handshake that the server saw fail.
 */
#include "CCEngineServices.h"
#include "CCHttpClient.h"
#include "CCScheduler.h"
#include "TestObjects.h"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace engine;

namespace {

// Serves one TLS handshake on 127.0.0.1 with a freshly made self-signed certificate.
class SelfSignedServer {
public:
    // The key, a one-hour certificate whose subject is also its issuer, and the server context are
    // all made before the socket, so the serving thread finds them ready.
    SelfSignedServer() {
        m_key = EVP_EC_gen("P-256");
        m_cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME* name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(m_cert, name);
        X509_sign(m_cert, m_key, EVP_sha256());
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_ctx, m_cert);
        SSL_CTX_use_PrivateKey(m_ctx, m_key);

        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The address's port is left at zero, so the system picks a free port, and getsockname
        // reads it back for url().
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        listen(m_listen, 1);
        socklen_t len = sizeof(addr);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, after m_port and m_ctx are set, because serveOne reads them from the other
        // thread.
        m_thread = std::thread([this] { serveOne(); });
    }
    ~SelfSignedServer() {
        // Joined before the context, certificate and key are freed, because serveOne uses them
        // until it returns.
        m_thread.join();
        close(m_listen);
        SSL_CTX_free(m_ctx);
        X509_free(m_cert);
        EVP_PKEY_free(m_key);
    }

    std::string url(const char* path) const { return "https://127.0.0.1:" + std::to_string(m_port) + path; }
    bool handshakeSucceeded() const { return m_handshakeSucceeded; }

private:
    void serveOne() {
        pollfd fd{m_listen, POLLIN, 0};
        // Waits at most ten seconds for the client; with no connection, m_handshakeSucceeded stays
        // false.
        if (poll(&fd, 1, 10000) <= 0)
            return;
        int client = accept(m_listen, nullptr, nullptr);
        SSL* ssl = SSL_new(m_ctx);
        SSL_set_fd(ssl, client);
        // SSL_accept gives 1 only for a completed handshake. A client that rejects the certificate
        // makes it fail, and then no answer is written.
        m_handshakeSucceeded = SSL_accept(ssl) == 1;
        if (m_handshakeSucceeded) {
            const char answer[] = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";
            SSL_write(ssl, answer, sizeof(answer) - 1);
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        close(client);
    }

    EVP_PKEY* m_key = nullptr;
    X509* m_cert = nullptr;
    SSL_CTX* m_ctx = nullptr;
    int m_listen = -1;
    int m_port = 0;
    // Atomic because the server thread writes it while the test thread reads it.
    std::atomic<bool> m_handshakeSucceeded{false};
    std::thread m_thread;
};

class Listener : public CCObject {
public:
    void onResponse(CCObject*, void* data) {
        auto* response = static_cast<CCHttpResponse*>(data);
        calls++;
        succeeded = response->isSucceed();
        code = response->getResponseCode();
        error = response->getErrorBuffer();
    }
    int calls = 0;
    // Starts true, so a false value proves that the callback reported the failure.
    bool succeeded = true;
    int code = 0;
    std::string error;
};

class HttpClientTlsTest : public PoolTest {};

TEST_F(HttpClientTlsTest, UntrustedCertificateIsRefused) {
    SelfSignedServer server;
    auto* listener = new Listener();
    auto* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setUrl(server.url("/ok").c_str());
    request->setResponseCallback(listener, httpresponse_selector(Listener::onResponse));
    CCHttpClient::getInstance()->send(request);
    request->release();

    // The refusal comes as soon as the handshake fails; the cap is for a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ticks the scheduler in 1/60 s steps with a 2 ms sleep, until the first callback arrives or
    // the 60-second cap is reached.
    while (listener->calls == 0 && std::chrono::steady_clock::now() < deadline) {
        CCEngineServices::sharedScheduler()->update(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(listener->calls, 1);
    EXPECT_FALSE(listener->succeeded);
    EXPECT_EQ(listener->code, -1);
    EXPECT_NE(listener->error.find("certificate"), std::string::npos) << listener->error;
    EXPECT_FALSE(server.handshakeSucceeded());
    listener->release();
}

}  // namespace
