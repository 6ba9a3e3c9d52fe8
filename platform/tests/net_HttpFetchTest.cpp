/*
 * Exercises platform::fetchUrl and platform::performHttp against an in-process LocalHttpServer,
 * and checks /proc/self/maps to see whether libcurl is mapped. The first test expects the library
 * to be absent before, between and after plain transfers, and present only while a
 * CurlLibrary::Use object lives. The second runs twenty fetches over four threads and expects it
 * gone once all of them join. The third checks performHttp's transferred and serverMissing flags
 * for a 200, a 404 and an address that refuses connections.
 */
#include "platform/CurlLibrary.h"
#include "platform/HttpFetch.h"
#include "platform/tests/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Read from the process's own mappings, not from the loader's bookkeeping: the point is the memory.
bool libcurlMapped() {
    // Each mapping line ends with its backing file, so any segment of a libcurl shared object is
    // found by a plain substring match.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

// Every path answers 200 with a body naming the path, so each check can tell which request
// produced which body.
LocalHttpServer::Answer echoPath(const std::string& path) { return {200, "body of " + path}; }

// Failures come back as "failed: " plus the error text, so a mismatching EXPECT_EQ prints the
// reason; 1024 bytes is far above the short echo bodies.
std::string fetch(const std::string& url) {
    platform::HttpFetchOptions options;
    options.maxBytes = 1024;
    std::string bytes, error;
    if (!platform::fetchUrl(url, options, bytes, &error)) return "failed: " + error;
    return bytes;
}

TEST(HttpFetchTest, LibcurlIsOpenOnlyWhileATransferOrAHoldNeedsIt) {
    LocalHttpServer server(echoPath);
    // Precondition for the whole test: a mapping already present here would make every later "not
    // mapped" check meaningless.
    ASSERT_FALSE(libcurlMapped());
    // Reopened for the second transfer after the first gave it back.
    for (const char* path : {"/one", "/two"}) {
        EXPECT_EQ(fetch(server.url() + path), std::string("body of ") + path);
        EXPECT_FALSE(libcurlMapped()) << path;
    }

    {
        // While hold lives, the library must stay mapped even after the fetch has finished, and be
        // unmapped once this scope closes.
        const platform::CurlLibrary::Use hold;
        ASSERT_NE(hold.get(), nullptr);
        EXPECT_EQ(fetch(server.url() + "/held"), "body of /held");
        EXPECT_TRUE(libcurlMapped());
    }
    EXPECT_FALSE(libcurlMapped());
}

TEST(HttpFetchTest, TransfersOnSeveralThreadsShareOneOpening) {
    LocalHttpServer server(echoPath);
    constexpr int kThreads = 4;
    constexpr int kEach = 5;
    std::vector<std::vector<std::string>> bodies(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Paths t*10+i are distinct because i stays below 10 (thread 2, fetch 3 asks for /23).
            // Each thread pushes only into its own bodies[t], so no lock is needed.
            for (int i = 0; i < kEach; ++i) bodies[t].push_back(fetch(server.url() + "/" + std::to_string(t * 10 + i)));
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(bodies[t][i], "body of /" + std::to_string(t * 10 + i));
    // Once every thread has joined, no transfer is left to keep the library open.
    EXPECT_FALSE(libcurlMapped());
}

TEST(HttpFetchTest, OnlyAnAddressWhereNothingAnswersHasNoServer) {
    LocalHttpServer server([](const std::string& path) -> LocalHttpServer::Answer {
        return path == "/ok" ? LocalHttpServer::Answer{200, "fine"} : LocalHttpServer::Answer{404, "nope"};
    });
    const RefusingAddress nobody;
    struct Case {
        std::string url;
        bool transferred, serverMissing;
    };
    // A 404 still counts as a transfer with a server present; only the refusing address reports no
    // transfer and a missing server.
    const Case cases[] = {
        {server.url() + "/ok", true, false},
        {server.url() + "/missing", true, false},
        {nobody.url() + "/ok", false, true},
    };
    platform::HttpFetchOptions options;
    options.maxBytes = 1024;
    for (const Case& c : cases) {
        platform::HttpRequestParts parts;
        parts.url = c.url;
        std::vector<char> body;
        const platform::HttpAnswer answer = platform::performHttp(parts, options, body);
        EXPECT_EQ(answer.transferred, c.transferred) << c.url;
        EXPECT_EQ(answer.serverMissing, c.serverMissing) << c.url;
    }
}

}  // namespace
