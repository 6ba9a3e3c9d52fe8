// The developer's test level fetched from a hostile server on 127.0.0.1: whatever the server does,
// the read fails within its time-outs with one log line, and a load that is left stops waiting.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LevelSource.h"
#include "platform/LogCapture.h"

namespace glimward {
namespace {

using Clock = std::chrono::steady_clock;

// One TCP connection at a time, answered the hostile way the test picks. It speaks no TLS, so an
// answer never passes the handshake: what is tested is that no answer holds the reader.
class HostileServer {
public:
    enum class Mode { kSilent, kDrip, kEndless, kGarbage, kRedirectLoop };

    explicit HostileServer(Mode mode) : mode_(mode) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listen_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~HostileServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/Level001.plist"; }
    int connections() const { return connections_; }
    // Stops serving and counts, with the connections taken, those still waiting to be: a client
    // that has returned from connecting is in one or the other, however slow this thread was.
    int connectionsWhenStopped() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        pollfd fd{listen_, POLLIN, 0};
        while (::poll(&fd, 1, 0) > 0) {
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) break;
            ++connections_;
            ::close(client);
        }
        return connections_;
    }
    std::size_t bytesSent() const { return sent_; }

private:
    void serve() {
        while (!stop_) {
            pollfd fd{listen_, POLLIN, 0};
            if (::poll(&fd, 1, 20) <= 0) continue;
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            ++connections_;
            answer(client);
            ::close(client);
        }
    }
    bool send(int client, const std::string& bytes) {
        const ssize_t n = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) sent_ += static_cast<std::size_t>(n);
        return n == static_cast<ssize_t>(bytes.size());
    }
    void answer(int client) {
        const std::string garbage(4096, '\x17');
        while (!stop_) {
            switch (mode_) {
            case Mode::kSilent:
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                break;
            case Mode::kDrip:
                if (!send(client, "\x16")) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                break;
            case Mode::kEndless:
                if (!send(client, garbage)) return;
                break;
            case Mode::kGarbage:
                send(client, "<plist><dict><key>levelSize</key>\x01\x02\xff");
                return;
            case Mode::kRedirectLoop:
                send(client, "HTTP/1.1 302 Found\r\nLocation: /Level001.plist\r\nContent-Length: 0\r\n\r\n");
                return;
            }
        }
    }

    Mode mode_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

class DeveloperFeatures {
public:
    DeveloperFeatures() { setenv("GLIMWARD_DEVELOPER_FEATURES", "1", 1); }
    ~DeveloperFeatures() { unsetenv("GLIMWARD_DEVELOPER_FEATURES"); }
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(LevelSourceNet, AHostileServerGivesAFailedReadWithOneLogLine) {
    DeveloperFeatures developer;
    using Mode = HostileServer::Mode;
    for (Mode mode : {Mode::kEndless, Mode::kGarbage, Mode::kRedirectLoop}) {
        SCOPED_TRACE(static_cast<int>(mode));
        HostileServer server(mode);
        platform::LogCapture log;
        platform::PlistValue level;
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(LevelSource::readFromURL(server.url(), &level));
        EXPECT_LT(secondsSince(start), 5.0);
        EXPECT_TRUE(level.isNull() || level.empty());
        EXPECT_EQ(log.count("the test level cannot be fetched"), 1) << log.all();
        // A redirect is never followed: one connection each.
        EXPECT_EQ(server.connections(), 1);
    }
}

TEST(LevelSourceNet, ALoadLeftWhileTheServerStallsStopsWithinSeconds) {
    DeveloperFeatures developer;
    using Mode = HostileServer::Mode;
    for (Mode mode : {Mode::kSilent, Mode::kDrip}) {
        SCOPED_TRACE(static_cast<int>(mode));
        HostileServer server(mode);
        platform::LogCapture log;
        platform::PlistValue level;
        const Clock::time_point start = Clock::now();
        std::atomic<bool> left{false};
        std::thread leave([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            left = true;
        });
        EXPECT_FALSE(LevelSource::readFromURL(server.url(), &level, [&] { return left.load(); }));
        const double took = secondsSince(start);
        leave.join();
        // Well inside the 20-second time-out, with room for a busy machine.
        EXPECT_LT(took, 10.0) << "the fetch waited for the server after the load was left";
        EXPECT_EQ(log.count("the test level cannot be fetched"), 1) << log.all();
    }
}

TEST(LevelSourceNet, WithoutTheDeveloperSettingNoConnectionIsMade) {
    HostileServer server(HostileServer::Mode::kGarbage);
    platform::PlistValue level;
    EXPECT_FALSE(LevelSource::readFromURL(server.url(), &level));
    EXPECT_EQ(server.connectionsWhenStopped(), 0);
}

}  // namespace
}  // namespace glimward
