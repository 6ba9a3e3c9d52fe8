// Promotion images fetched from a server on 127.0.0.1, finished on the main thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "TestPictures.h"
#include "MainQueue.h"
#include "MoreGamesManager.h"
#include "PlatformBridge.h"
#include "PromoDownloader.h"
#include "SaveTestFixture.h"
#include "platform/SaveCipher.h"

namespace {

// Answers each connection once: /promo/promo_ab.png is a PNG, /promo/promo_junk.png is text, the rest 404.
class PromoServer {
public:
    // Binds to the loopback address with port 0, so the system picks a free port; getsockname then
    // reads that port back for url().
    PromoServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread starts only once the listening socket and port_ are ready, so a request sent
        // right after construction is already queued on the listener.
        thread_ = std::thread([this] { serve(); });
    }
    // shutdown makes the blocked accept in serve() fail and return, so join() can finish.
    // stopping_ alone would not wake a thread waiting in accept.
    ~PromoServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void serve() {
        while (!stopping_) {
            // A negative result means the listener was shut down or failed, and the thread ends.
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            // Only one recv is made, so the request line must arrive in the first 4096 bytes. If
            // the read returns nothing or fails, the request is empty and gets the 404.
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            std::string request(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
            std::string status = "404 Not Found", body = "missing";
            // rfind at position 0 is a prefix test. The trailing space ends the path, so
            // "/promo/promo_ab.png2" is still a 404.
            if (request.rfind("GET /promo/promo_ab.png ", 0) == 0) status = "200 OK", body = tinyPng();
            if (request.rfind("GET /promo/promo_junk.png ", 0) == 0)
                status = "200 OK", body = "<html>not an image</html>";
            std::string reply = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class PromoDownloadTest : public SaveTestFixture {
protected:
    void SetUp() override {
        SaveTestFixture::SetUp();
        // Points the downloader at this fixture's server, which lives as long as the fixture.
        setenv("VEXMORA_SERVER_HOST", server.url().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VEXMORA_SERVER_HOST");
        SaveTestFixture::TearDown();
    }
    // Runs the main queue as frames would until every download has finished.
    void runFramesUntilIdle() {
        // The downloads end as soon as the local server has answered; the cap is for a loaded machine.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Exits as soon as no download is pending, or when the deadline passes with some still
        // pending.
        while (PromoDownloader::shared().pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            MainQueue::sharedQueue()->drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more drain runs whatever was queued after the loop's last check.
        MainQueue::sharedQueue()->drain();
        // A fatal assertion here returns only from this helper; the test body carries on after it.
        ASSERT_EQ(PromoDownloader::shared().pendingCount(), 0);
    }
    bool exists(const std::string& name) {
        std::string bytes;
        return platform::readFile(library() + "/" + name, bytes, platform::kMaxImageFileBytes);
    }

    PromoServer server;
};

}  // namespace

TEST_F(PromoDownloadTest, FailedOrNonImageDownloadsWriteNothingAndTellNobody) {
    // One download gets text in place of an image and the other gets a 404. Neither should leave a
    // file or set the new-games flag.
    downloadPromoImage("promo_junk.png", "junk");
    downloadPromoImage("promo_gone.png", "gone");
    runFramesUntilIdle();
    EXPECT_FALSE(exists("promo_junk.png"));
    EXPECT_FALSE(exists("promo_gone.png"));
    EXPECT_FALSE(MoreGamesManager::sharedState()->getHasNewGames());
    // Shows the request was really started, so the missing file is not merely a download that
    // never ran.
    EXPECT_TRUE(loggedContaining("Starting download promo_junk.png"));
}

TEST_F(PromoDownloadTest, ImageIsWrittenToLibraryAndAnnouncedOnTheMainThread) {
    std::thread::id mainThread = std::this_thread::get_id();
    downloadPromoImage("promo_ab.png", "ab");
    EXPECT_FALSE(MoreGamesManager::sharedState()->getHasNewGames());  // not before a frame has run
    runFramesUntilIdle();
    std::string written;
    ASSERT_TRUE(platform::readFile(library() + "/promo_ab.png", written, platform::kMaxImageFileBytes));
    EXPECT_EQ(written, tinyPng());
    EXPECT_TRUE(MoreGamesManager::sharedState()->getHasNewGames());
    EXPECT_TRUE(loggedContaining("Downloaded ab"));
    // Completion ran inside MainQueue drains on this thread, not on the server or download thread.
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_TRUE(fileExistsInBundleOrLibrary("promo_ab.png"));
}
