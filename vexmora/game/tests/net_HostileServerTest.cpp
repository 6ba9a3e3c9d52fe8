// The more-games check and the promotion downloads, driven by the director's frames, against a
// server on 127.0.0.1 that answers slowly, endlessly, with garbage, with redirect loops and with
// names that climb out of Library. Whatever it does, no frame waits on the network, memory stays
// bounded, the work ends (or ends once the server goes away) and nothing is written outside Library.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestPictures.h"
#include "platform/tests/LocalHttpServer.h"
#include "CCDirector.h"
#include "CCEngineServices.h"
#include "CCHttpClient.h"
#include "CCScheduler.h"
#include "MainQueue.h"
#include "MoreGamesManager.h"
#include "PlatformBridge.h"
#include "PromoDownloader.h"
#include "SaveTestFixture.h"
#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCheckPath = "/checkMoreGames.php";

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
    return bytes;
}

enum class Mode {
    Normal,
    SlowDrip,           // headers at once, then one body byte every 100 ms, forever
    EndlessBody,        // no length, 64 KiB blocks for as long as the client reads
    EndlessHugeLength,  // announces 100 GB and keeps sending
    RandomBytes,        // no HTTP at all
    WrongType,          // 200 with random bytes under a wrong content type
    BrokenChunks,       // chunked with sizes that are not hex
    ShortBody,          // announces more than it sends, then hangs up
    BadStatus,          // a status line no parser should take
    RedirectSelf,       // 302 to the same URL, forever
    RedirectFile,       // 302 to a file:// URL of a planted file
    RedirectFtp,        // 302 to another scheme on this server
    RedirectClimb,      // 302 to "../../../../" paths and a climbing attachment name
    HugeHeaderLine,     // one 256 KiB header line
    EndlessHeaders,     // header lines for as long as the client reads
    BigPicture,         // a real picture of nearly 4 MB
    ClimbingCodes,      // a list whose codes are "../" and absolute paths, between two good ones
    ManyCodes,          // a full-size list of distinct two-letter codes
    ManyBadCodes,       // a full-size list of codes that are not letters and digits
};

// 1024 three-letter codes, "aaa_aab_...", just under the reply cap; a bad one starts with '.'.
std::string manyCodes(bool bad) {
    std::string list;
    for (int n = 0; n < 1024; ++n) {
        std::string code = {char('a' + n / 676), char('a' + n / 26 % 26), char('a' + n % 26)};
        if (bad) code[0] = '.';
        list += (list.empty() ? "" : "_") + code;
    }
    return list;
}

const char kClimbingList[] =
    "ab_.._../../evil_/tmp/evil_/etc/passwd_..%2F..%2Fevil_%2e%2e_C:\\evil_ab/../../evil_"
    "abcdefghijklmnopqrstuvwxyz0123456789_\x01\x7f_cd";

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Normal: return "Normal";
        case Mode::SlowDrip: return "SlowDrip";
        case Mode::EndlessBody: return "EndlessBody";
        case Mode::EndlessHugeLength: return "EndlessHugeLength";
        case Mode::RandomBytes: return "RandomBytes";
        case Mode::WrongType: return "WrongType";
        case Mode::BrokenChunks: return "BrokenChunks";
        case Mode::ShortBody: return "ShortBody";
        case Mode::BadStatus: return "BadStatus";
        case Mode::RedirectSelf: return "RedirectSelf";
        case Mode::RedirectFile: return "RedirectFile";
        case Mode::RedirectFtp: return "RedirectFtp";
        case Mode::RedirectClimb: return "RedirectClimb";
        case Mode::HugeHeaderLine: return "HugeHeaderLine";
        case Mode::EndlessHeaders: return "EndlessHeaders";
        case Mode::BigPicture: return "BigPicture";
        case Mode::ClimbingCodes: return "ClimbingCodes";
        case Mode::ManyCodes: return "ManyCodes";
        case Mode::ManyBadCodes: return "ManyBadCodes";
    }
    return "?";
}

// One thread per connection, so a stalled client never blocks the next request. The check and
// the promotion pictures each have a mode; what every connection was asked and sent is recorded.
class HostileServer {
public:
    struct Connection {
        std::string path;
        std::size_t bytesSent = 0;
        bool clientHungUp = false;  // a send failed before the server stopped
    };

    HostileServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~HostileServer() { stop(); }

    // Closes every connection: a client blocked on a read sees the peer go away.
    void stop() {
        if (m_stop.exchange(true)) return;
        m_acceptor.join();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& handler : m_handlers) handler.join();
        ::close(m_listen);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }

    std::atomic<Mode> checkMode{Mode::Normal};
    std::atomic<Mode> promoMode{Mode::Normal};
    std::string checkReply = "wu";
    std::string plantedFolder;

    std::vector<Connection> connections() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Connection> copy;
        for (const auto& c : m_connections) copy.push_back(*c);
        return copy;
    }
    std::size_t requestsFor(const std::string& prefix) const {
        std::size_t n = 0;
        for (const Connection& c : connections()) n += c.path.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

private:
    void acceptLoop() {
        while (!m_stop) {
            pollfd fd{m_listen, POLLIN, 0};
            if (::poll(&fd, 1, 10) <= 0) continue;
            int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            auto connection = std::make_shared<Connection>();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_open.push_back(client);
                m_connections.push_back(connection);
            }
            m_handlers.emplace_back([this, client, connection] {
                serve(client, *connection);
                std::lock_guard<std::mutex> lock(m_mutex);
                m_open.erase(std::find(m_open.begin(), m_open.end(), client));
                ::close(client);
            });
        }
    }

    // False once the client is gone or the server stops.
    bool send(int fd, Connection& connection, const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_stop) connection.clientHungUp = true;
                return false;
            }
            sent += static_cast<std::size_t>(n);
            std::lock_guard<std::mutex> lock(m_mutex);
            connection.bytesSent += static_cast<std::size_t>(n);
        }
        return !m_stop;
    }
    // False once the client has closed its end or the server stops.
    bool pause(int fd, Connection& connection, int milliseconds) {
        for (int waited = 0; waited < milliseconds && !m_stop; waited += 10) {
            pollfd p{fd, POLLRDHUP, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_stop) connection.clientHungUp = true;
                return false;
            }
        }
        return !m_stop;
    }

    static std::string reply(const std::string& status, const std::string& headers, const std::string& body) {
        return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
    }
    static std::string withLength(const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }

    void serve(int fd, Connection& connection) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string path = requestPath(request);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            connection.path = path;
        }
        const bool check = path == kCheckPath;
        const bool promo = path.compare(0, 7, "/promo/") == 0;
        if (!check && !promo) {
            send(fd, connection, reply("404 Not Found", withLength("missing"), "missing"));
            return;
        }
        const Mode mode = check ? checkMode.load() : promoMode.load();
        const std::string normalBody = check ? checkReply : tinyPng();
        const std::string planted = plantedFolder + (check ? "/list.txt" : "/promo_ab.png");
        switch (mode) {
            case Mode::Normal: send(fd, connection, reply("200 OK", withLength(normalBody), normalBody)); break;
            case Mode::ManyCodes:
            case Mode::ManyBadCodes: {
                const std::string list = manyCodes(mode == Mode::ManyBadCodes);
                send(fd, connection, reply("200 OK", withLength(list), list));
                break;
            }
            case Mode::ClimbingCodes:
                send(fd, connection, reply("200 OK", withLength(kClimbingList), kClimbingList));
                break;
            case Mode::SlowDrip:
                if (!send(fd, connection, reply("200 OK", "", ""))) return;
                while (send(fd, connection, "a") && pause(fd, connection, 100)) {}
                break;
            case Mode::EndlessBody:
            case Mode::EndlessHugeLength: {
                std::string headers = mode == Mode::EndlessHugeLength ? "Content-Length: 100000000000\r\n" : "";
                if (!send(fd, connection, reply("200 OK", headers, ""))) return;
                const std::string block = randomBytes(65536, 7);
                while (send(fd, connection, block)) {}
                break;
            }
            case Mode::RandomBytes: send(fd, connection, randomBytes(3000, 11)); break;
            case Mode::WrongType: {
                std::string body = randomBytes(4000, 13);
                send(fd, connection,
                     reply("200 OK", "Content-Type: application/x-shockwave-flash\r\n" + withLength(body), body));
                break;
            }
            case Mode::BrokenChunks:
                send(fd, connection, reply("200 OK", "Transfer-Encoding: chunked\r\n", "zz\r\nab\r\n-5\r\n\r\n"));
                break;
            case Mode::ShortBody:
                send(fd, connection, reply("200 OK", "Content-Length: 5000\r\n", normalBody.substr(0, 10)));
                break;
            case Mode::BadStatus:
                send(fd, connection, "HTTP/1.1 99999999999999999999 \x01\x02\r\nContent-Length: 5\r\n\r\nab_cd");
                break;
            case Mode::RedirectSelf:
                send(fd, connection, reply("302 Found", "Location: " + url() + path + "\r\n" + withLength("x"), "x"));
                break;
            case Mode::RedirectFile:
                send(fd, connection, reply("302 Found", "Location: file://" + planted + "\r\n" + withLength("x"), "x"));
                break;
            case Mode::RedirectFtp:
                send(fd, connection,
                     reply("302 Found",
                           "Location: ftp://127.0.0.1:" + std::to_string(m_port) + planted + "\r\n" + withLength("x"),
                           "x"));
                break;
            case Mode::RedirectClimb:
                // The attachment name and the redirect target climb; neither may become a file name.
                send(fd, connection,
                     reply("302 Found",
                           "Location: ../../../../../../evil.png\r\n"
                           "Content-Disposition: attachment; filename=\"../../evil.png\"\r\n" +
                               withLength(normalBody),
                           normalBody));
                break;
            case Mode::HugeHeaderLine:
                send(fd, connection,
                     reply("200 OK", "X-Padding: " + std::string(256 * 1024, 'h') + "\r\n" + withLength(normalBody),
                           normalBody));
                break;
            case Mode::EndlessHeaders: {
                if (!send(fd, connection, "HTTP/1.1 200 OK\r\n")) return;
                const std::string lines = [] {
                    std::string text;
                    for (int i = 0; i < 64; ++i) text += "X-More: " + std::string(1000, 'm') + "\r\n";
                    return text;
                }();
                while (send(fd, connection, lines)) {}
                break;
            }
            case Mode::BigPicture: {
                // Rows of 1000 noise pixels up to just under the download cap.
                static const std::string body =
                    noisePng(1000, static_cast<int>((PromoDownloader::kMaxImageBytes - 64 * 1024) / 4000), 17);
                send(fd, connection, reply("200 OK", "Content-Type: image/png\r\n" + withLength(body), body));
                break;
            }
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_handlers;  // the acceptor's own; joined after it ends
    mutable std::mutex m_mutex;
    std::vector<int> m_open;
    std::vector<std::shared_ptr<Connection>> m_connections;
};

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Every regular file and folder under root, with size and change time, so a new or changed entry shows.
std::map<std::string, std::pair<std::uintmax_t, long long>> snapshot(const std::string& root) {
    std::map<std::string, std::pair<std::uintmax_t, long long>> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        std::uintmax_t size = it->is_regular_file() ? it->file_size() : 0;
        long long changed = it->last_write_time().time_since_epoch().count();
        entries[it->path().string()] = {size, changed};
    }
    return entries;
}

struct Case {
    const char* target;  // "check" or "promo"
    Mode mode;
    // The client must hang up on its own after at most this many bytes (0: not checked).
    std::size_t byteCap = 0;
    // The server must be stopped for the work to end: the transfer has no shorter timeout to wait for.
    bool needsServerStop = false;
    // The list after the check: nullptr for "refused, list kept", "*" for whatever random bytes give.
    const char* listAfter = nullptr;
    // The hostile pictures pass the image check and are stored, in Library.
    bool picturesStored = false;
};

// Test names and failure lines show the case by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.target << "_" << modeName(c.mode); }

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.target) + "_" + modeName(info.param.mode);
}

}  // namespace

class HostileServerTest : public SaveTestFixture, public ::testing::WithParamInterface<Case> {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    // A frame that waits (on the network, on the disk, on a lock) longer than this is a stall: half the
    // drip's 100 ms between bytes. A lock held by a preempted thread costs a loaded machine's frame far less.
    static constexpr double kMaxFrameSeconds = 0.050;
    // A frame that works longer than this is one too; decoding a picture takes seconds. The eight file
    // checks of a full list take about 4 ms under the sanitizers.
    static constexpr double kMaxFrameCpuSeconds = 0.050;
    static constexpr double kMaxMedianFrameSeconds = 0.002;
    // A near-4 MB picture decoded under the sanitizers peaks near 100 MiB, and the sanitizer's quarantine
    // keeps up to 256 MiB of freed blocks resident, more of them the more frames a loaded machine runs
    // (145 MiB seen); an endless body read without a cap grows by gigabytes within the check's timeout.
    static constexpr std::size_t kMaxResidentGrowth = 512u << 20;
    // The check's transfers may take this long here, room for a loaded machine to answer a normal one;
    // the client's own default is a minute.
    static constexpr int kCheckTimeoutSeconds = 5;
    // Socket buffers on both ends of a loopback connection may hold this much beyond what the client read.
    static constexpr std::size_t kSocketSlack = 16u << 20;

    void SetUp() override {
        SaveTestFixture::SetUp();
        // The log sink is called from the network threads too.
        platform::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logMutex);
            logged.push_back(line);
        });
        fs::create_directories(home + "/bundle");
        fs::create_directories(home + "/cwd");
        fs::create_directories(home + "/planted");
        {
            std::ofstream(home + "/planted/list.txt") << "planted_yy";
            std::ofstream(home + "/planted/promo_ab.png", std::ios::binary) << tinyPng();
        }
        server.plantedFolder = home + "/planted";
        m_oldCwd = fs::current_path();
        fs::current_path(home + "/cwd");

        setenv("VEXMORA_SERVER_HOST", server.url().c_str(), 1);
        setNetworkCheck([] { return true; });
        MoreGamesManager::purgeSharedState();
        MoreGamesManager::setTodayForTesting(14, 11);

        director = engine::CCDirector::sharedDirector();
        director->setClock(&clock);
        engine::CCEngineServices::setSharedScheduler(director->getScheduler());
        MainQueue::sharedQueue()->attachToScheduler(director->getScheduler());
        engine::CCHttpClient::getInstance()->setTimeoutForRead(kCheckTimeoutSeconds);
        engine::CCHttpClient::getInstance()->setTimeoutForConnect(kCheckTimeoutSeconds);
    }

    void TearDown() override {
        server.stop();
        runFramesUntil([] { return PromoDownloader::shared().pendingCount() == 0; }, 60.0);
        engine::CCHttpClient::getInstance()->setTimeoutForRead(60);
        engine::CCHttpClient::getInstance()->setTimeoutForConnect(30);
        director->getScheduler()->unscheduleUpdateForTarget(MainQueue::sharedQueue());
        director->setClock(nullptr);
        MoreGamesManager::setTodayForTesting(0, 0);
        MoreGamesManager::purgeSharedState();
        setNetworkCheck(nullptr);
        unsetenv("VEXMORA_SERVER_HOST");
        fs::current_path(m_oldCwd);
        SaveTestFixture::TearDown();
    }

    bool loggedLine(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string allLogged() {
        std::lock_guard<std::mutex> lock(m_logMutex);
        std::string text;
        for (const std::string& line : logged) text += line + "\n";
        return text;
    }
    void clearLog() {
        std::lock_guard<std::mutex> lock(m_logMutex);
        logged.clear();
    }

    // One frame of the game at the fixed step, timed on the wall clock; `before` runs inside it.
    void frame(const std::function<void()>& before = nullptr) {
        clock.advance(kStep);
        const auto start = Clock::now();
        const platform::ThreadTimes startTimes = platform::thisThreadTimes();
        if (before) before();
        director->mainLoop();
        const platform::ThreadTimes endTimes = platform::thisThreadTimes();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        frameSeconds.push_back(wall);
        if (wall > kMaxFrameSeconds)
            judgeLongFrame(wall, {endTimes.onCpu - startTimes.onCpu, endTimes.queued - startTimes.queued,
                                  endTimes.waits - startTimes.waits});
        peakResident = std::max(peakResident, residentBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    // A frame over the bound on the wall clock stalled if it worked too long, or waited too long on
    // something other than a processor: its wall time less its time on a processor and queued for one,
    // when it did give its processor up to wait (a frame that never did was kept from running by the
    // machine). Its time on a processor and its time queued each fit in its wall time; a reading that
    // does not is the machine's (a host that took the processor away, booked late), and is only logged.
    void judgeLongFrame(double wall, const platform::ThreadTimes& spent) {
        constexpr double kClockSlack = 0.001;
        auto fits = [&](double figure) { return figure >= 0 && figure <= wall + kClockSlack; };
        if (!fits(spent.onCpu) || !fits(spent.queued)) {
            std::printf("[ machine ] a %.3f ms frame read %.3f ms on a processor and %.3f ms queued: not judged\n",
                        wall * 1000, spent.onCpu * 1000, spent.queued * 1000);
            ++misread;
            return;
        }
        const double waited = wall - spent.onCpu - spent.queued;
        if (spent.onCpu > kMaxFrameCpuSeconds || (spent.waits > 0 && waited > kMaxFrameSeconds))
            stalls.push_back({wall, spent.onCpu, waited});
        else
            ++preempted;
    }
    bool runFramesUntil(const std::function<bool()>& done, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            frame();
        }
        return true;
    }
    void runFramesFor(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        runFramesUntil([&] { return Clock::now() > until; }, seconds + 1);
    }

    bool checkFinished() { return loggedLine("check failed") || loggedLine("File "); }

    // A normal day first: the client, the downloader and their threads are up before anything is measured.
    void warmUp() {
        MoreGamesManager::sharedState()->checkMoreGames();
        ASSERT_TRUE(runFramesUntil([&] { return loggedLine("Downloaded wu"); }, 60.0)) << allLogged();
        ASSERT_TRUE(runFramesUntil([] { return PromoDownloader::shared().pendingCount() == 0; }, 60.0))
            << allLogged();
        ASSERT_TRUE(fs::exists(library() + "/promo_wu.png"));
        MoreGamesManager::setTodayForTesting(15, 11);
        clearLog();
        frameSeconds.clear();
        stalls.clear();
        preempted = 0;
        misread = 0;
    }

    std::string libraryPrefix() const { return library() + "/"; }

    HostileServer server;
    engine::CCDirector* director = nullptr;
    platform::ManualClock clock;
    std::vector<double> frameSeconds;
    struct Stall {
        double wall, worked, waited;
    };
    std::vector<Stall> stalls;
    int preempted = 0;  // frames over the bound that the machine, not the game, held up
    int misread = 0;    // frames over the bound whose thread figures the machine made impossible
    std::size_t peakResident = 0;
    // The tests run in a folder of their own home, so a file written by a relative name shows.
    fs::path m_oldCwd;

private:
    std::mutex m_logMutex;
};

TEST_P(HostileServerTest, NoStallBoundedMemoryWorkEndsAndNothingWrittenOutsideLibrary) {
    const Case c = GetParam();
    const bool checkTarget = std::string(c.target) == "check";
    warmUp();
    if (HasFatalFailure()) return;

    const auto before = snapshot(home);
    const std::string listBefore = MoreGamesManager::sharedState()->getMoreGamesString();
    const std::size_t warmUpConnections = server.connections().size();
    if (checkTarget) {
        server.checkMode = c.mode;
        server.checkReply = "qz_ab";
    } else {
        server.promoMode = c.mode;
        server.checkReply = "ab_cd";
    }
    peakResident = residentBytes();
    const std::size_t startResident = peakResident;
    const auto started = Clock::now();

    frame([] { MoreGamesManager::sharedState()->checkMoreGames(); });
    // The check's own timeout with room for a loaded machine; the client's default minute would pass it.
    const double checkLimit = kCheckTimeoutSeconds + 13.0;
    ASSERT_TRUE(runFramesUntil([&] { return checkFinished(); }, checkLimit)) << "the check never ended\n"
                                                                             << allLogged();
    if (!checkTarget) ASSERT_TRUE(loggedLine("Starting download promo_cd.png")) << allLogged();
    bool stoppedServer = false;
    if (c.needsServerStop) {
        // The picture transfer has no timeout shorter than a minute: frames go on while it hangs,
        // and it ends as soon as the server goes away.
        runFramesFor(1.0);
        EXPECT_GT(PromoDownloader::shared().pendingCount(), 0) << "the drip should still be running";
        server.stop();
        stoppedServer = true;
    }
    // This bounds the end, not speed: decoding a picture near 4 MB under the sanitizers takes 20 s on a
    // loaded machine. A transfer cut off by the server's going ends at once, not at its minute's timeout.
    const double endLimit = stoppedServer ? 20.0 : 120.0;
    EXPECT_TRUE(runFramesUntil([] { return PromoDownloader::shared().pendingCount() == 0; }, endLimit))
        << "the downloads never ended";
    runFramesFor(0.1);
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (!stoppedServer) server.stop();

    // Frames: none blocked, and the usual frame stays cheap.
    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_FALSE(sorted.empty());
    const double median = sorted[sorted.size() / 2];
    if (!stalls.empty()) {
        const Stall& longest = *std::max_element(stalls.begin(), stalls.end(),
                                                 [](const Stall& a, const Stall& b) { return a.wall < b.wall; });
        char detail[160];
        std::snprintf(detail, sizeof detail, "the longest %.1f ms, of which %.1f ms on a processor and %.1f ms waiting",
                      longest.wall * 1000, longest.worked * 1000, longest.waited * 1000);
        ADD_FAILURE() << stalls.size() << " frames stalled, " << detail;
    }
    EXPECT_LT(median, kMaxMedianFrameSeconds) << "median frame " << median * 1000 << " ms";
    std::printf(
        "[ %s ] %zu frames in %.2f s, median %.3f ms, longest %.3f ms (%d held up by the machine, %d misread), "
        "resident +%zu KiB\n",
        caseName({c, 0}).c_str(), sorted.size(), elapsed, median * 1000, sorted.back() * 1000, preempted, misread,
        (peakResident - std::min(peakResident, startResident)) >> 10);

    // Memory: bounded while the server streams, and the client hung up at its cap.
    EXPECT_LT(peakResident - std::min(peakResident, startResident), kMaxResidentGrowth);
    if (c.byteCap) {
        const std::string prefix = checkTarget ? kCheckPath : "/promo/";
        bool any = false;
        const std::vector<HostileServer::Connection> connections = server.connections();
        for (std::size_t i = warmUpConnections; i < connections.size(); ++i) {
            const HostileServer::Connection& connection = connections[i];
            if (connection.path.compare(0, prefix.size(), prefix) != 0) continue;
            any = true;
            EXPECT_TRUE(connection.clientHungUp) << connection.path << " was read to the end";
            EXPECT_LE(connection.bytesSent, c.byteCap + kSocketSlack) << connection.path;
        }
        EXPECT_TRUE(any);
    }

    // The outcome: a hostile check changes nothing; hostile pictures are never stored.
    MoreGamesManager* manager = MoreGamesManager::sharedState();
    const char* listAfter = checkTarget ? c.listAfter : "ab_cd";
    if (!listAfter) {
        EXPECT_TRUE(loggedLine("check failed")) << "a hostile reply was taken";
        EXPECT_EQ(manager->getMoreGamesString(), listBefore);
    } else if (std::string(listAfter) != "*") {
        EXPECT_EQ(manager->getMoreGamesString(), listAfter);
    }
    EXPECT_EQ(manager->getMoreGamesString().find("planted"), std::string::npos) << "the planted file was read";
    if (!checkTarget) {
        EXPECT_EQ(fs::exists(library() + "/promo_ab.png"), c.picturesStored);
        EXPECT_EQ(fs::exists(library() + "/promo_cd.png"), c.picturesStored);
    }
    if (c.mode == Mode::RedirectSelf && checkTarget) EXPECT_LE(server.requestsFor(kCheckPath), 12u);
    for (const HostileServer::Connection& connection : server.connections()) {
        EXPECT_EQ(connection.path.find(".."), std::string::npos) << connection.path;
        EXPECT_EQ(connection.path.find('%'), std::string::npos) << connection.path;
    }

    // Files: outside Library nothing new or changed; inside only promotion pictures, no leftovers.
    const auto after = snapshot(home);
    for (const auto& [path, stamp] : after) {
        if (path.compare(0, libraryPrefix().size(), libraryPrefix()) == 0) {
            const std::string name = fs::path(path).filename().string();
            EXPECT_TRUE(name.rfind("promo_", 0) == 0 && name.size() > 10 && name.substr(name.size() - 4) == ".png" &&
                        name.find(".tmp") == std::string::npos)
                << "unexpected file in Library: " << path;
            continue;
        }
        auto old = before.find(path);
        EXPECT_TRUE(old != before.end() && (fs::is_directory(path) || old->second == stamp))
            << "written outside Library: " << path;
    }
    for (const fs::path& folder : {fs::path(home), fs::path(home).parent_path(), m_oldCwd})
        EXPECT_FALSE(fs::exists(folder / "evil.png")) << folder;
}

constexpr std::size_t kClientCap = engine::CCHttpClient::kMaxResponseDataSize;
constexpr std::size_t kPictureCap = PromoDownloader::kMaxImageBytes;

INSTANTIATE_TEST_SUITE_P(
    Check, HostileServerTest,
    ::testing::Values(Case{"check", Mode::SlowDrip, MoreGamesManager::kMaxReplyBytes},
                      Case{"check", Mode::EndlessBody, kClientCap}, Case{"check", Mode::EndlessHugeLength, kClientCap},
                      Case{"check", Mode::RandomBytes}, Case{"check", Mode::WrongType, 0, false, "*"},
                      Case{"check", Mode::BrokenChunks}, Case{"check", Mode::ShortBody}, Case{"check", Mode::BadStatus},
                      Case{"check", Mode::RedirectSelf}, Case{"check", Mode::RedirectFile},
                      Case{"check", Mode::RedirectFtp}, Case{"check", Mode::RedirectClimb},
                      Case{"check", Mode::HugeHeaderLine}, Case{"check", Mode::EndlessHeaders, kClientCap},
                      Case{"check", Mode::ClimbingCodes, 0, false, "ab_cd"},
                      Case{"check", Mode::ManyCodes, 0, false, "aaa_aab_aac_aad_aae_aaf_aag_aah"},
                      Case{"check", Mode::ManyBadCodes}),
    caseName);

INSTANTIATE_TEST_SUITE_P(Promo, HostileServerTest,
                         ::testing::Values(Case{"promo", Mode::SlowDrip, 0, true},
                                           Case{"promo", Mode::EndlessBody, kPictureCap},
                                           Case{"promo", Mode::EndlessHugeLength, kPictureCap},
                                           Case{"promo", Mode::RandomBytes}, Case{"promo", Mode::WrongType},
                                           Case{"promo", Mode::BrokenChunks}, Case{"promo", Mode::ShortBody},
                                           Case{"promo", Mode::BadStatus}, Case{"promo", Mode::RedirectSelf},
                                           Case{"promo", Mode::RedirectFile}, Case{"promo", Mode::RedirectFtp},
                                           Case{"promo", Mode::RedirectClimb}, Case{"promo", Mode::HugeHeaderLine},
                                           Case{"promo", Mode::EndlessHeaders, kPictureCap},
                                           Case{"promo", Mode::BigPicture, 0, false, nullptr, true}),
                         caseName);
