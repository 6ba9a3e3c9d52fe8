#pragma once
// A one-connection-at-a-time HTTP/1.0 server on 127.0.0.1 for the network tests: the handler
// maps a request path to a status and a body; every path asked for is recorded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The path of an HTTP request line ("GET /path HTTP/1.1"); empty when there is none.
inline std::string requestPath(const std::string& request) {
    const std::size_t space = request.find(' ');
    if (space == std::string::npos) return std::string();
    return request.substr(space + 1, request.find(' ', space + 1) - space - 1);
}

// A TCP socket bound to a free port of 127.0.0.1; `port` gets its number.
inline int bindLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

class LocalHttpServer {
public:
    struct Answer {
        int status;
        std::string body;
    };
    using Handler = std::function<Answer(const std::string& path)>;

    explicit LocalHttpServer(Handler handler) : m_handler(std::move(handler)) {
        m_listen = bindLoopbackSocket(m_port);
        ::listen(m_listen, 8);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }

private:
    void serve() {
        while (!m_stop) {
            pollfd fd{m_listen, POLLIN, 0};
            if (::poll(&fd, 1, 20) <= 0) continue;
            int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string path = requestPath(request);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_paths.push_back(path);
            }
            Answer answer = m_handler(path);
            std::string reply = "HTTP/1.0 " + std::to_string(answer.status) +
                                " X\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\n\r\n" +
                                answer.body;
            for (std::size_t sent = 0; sent < reply.size();) {
                ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(client);
        }
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
    std::thread m_thread;
};

// An address on 127.0.0.1 where no server answers: its port is held but never listened on, so every
// connection to it is refused and no other test can take it meanwhile.
class RefusingAddress {
public:
    RefusingAddress() { m_socket = bindLoopbackSocket(m_port); }
    ~RefusingAddress() { ::close(m_socket); }
    RefusingAddress(const RefusingAddress&) = delete;
    RefusingAddress& operator=(const RefusingAddress&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_socket = -1;
    int m_port = 0;
};
