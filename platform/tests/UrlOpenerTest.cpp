/*
 * Tests the URL opener. Only http, https and mailto URLs with something after the scheme are
 * accepted, and the scheme's case is ignored. A refused URL is logged and not opened, and an
 * accepted one reaches xdg-open as a single argument without a shell. The last test puts a
 * recording xdg-open first on PATH through UrlOpenerStandIn.
 */
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "platform/tests/UrlOpenerStandIn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

TEST(UrlOpener, AcceptsOnlyWebAndMailUrls) {
    struct Case { const char* url; bool accepted; };
    // ';' is accepted inside a path with no spaces, but a leading '-', a space, a newline, an
    // unlisted scheme or no scheme at all refuses the URL.
    for (const Case& c : {Case{"http://example.com", true},
                          {"https://example.com/path?q=1&r=2#x", true},
                          {"HTTPS://EXAMPLE.COM", true},
                          {"mailto:someone@example.com?subject=Hi", true},
                          {"https://example.com/a;rm%20-rf", true},
                          {"http://", false},
                          {"mailto:", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"ftp://example.com", false},
                          {"-https://example.com", false},
                          {"https://example.com/ ; rm -rf ~", false},
                          {"https://example.com/\nx", false},
                          {"; rm -rf ~", false},
                          {"", false}})
        EXPECT_EQ(platform::isAcceptedUrl(c.url), c.accepted) << c.url;
}

TEST(UrlOpener, RefusedUrlIsNotOpened) {
    // stderr output is turned off and a sink swapped in so the refusal's line can be counted; both
    // are restored before the checks.
    platform::setLogToStderr(false);
    std::vector<std::string> lines;
    auto old = platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(platform::openUrl("file:///etc/passwd"));
    platform::setLogSink(old);
    platform::setLogToStderr(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("refused"), std::string::npos);
}

// The stand-in xdg-open records its arguments, so the test sees exactly what it was given.
TEST(UrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
    const std::string dir = std::string(TEST_BINARY_DIR) + "/fake-xdg";
    const std::string marker = dir + "/shell-ran";
    // A shell expanding this URL would run touch on the marker through ';', $IFS or $(...);
    // without spaces it still passes the acceptance check.
    const std::string url = "https://example.com/a;touch$IFS" + marker + "&b=$(touch%20" + marker + ")";
    std::string args;
    {
        UrlOpenerStandIn opener(dir);
        // Removed inside the block, so a marker left by an earlier run cannot fail the check.
        std::remove(marker.c_str());
        EXPECT_TRUE(platform::openUrl(url));
        // arguments polls every 10 ms for the record, up to 60 seconds.
        args = opener.arguments();
    }
    // Exactly the URL and one newline: a single, unchanged argument.
    EXPECT_EQ(args, url + "\n");
    struct stat st;
    EXPECT_NE(stat(marker.c_str(), &st), 0) << "the URL was run by a shell";
}
