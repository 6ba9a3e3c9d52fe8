/*
 * Tests MailComposer and Analytics. MailComposer writes each mail as an .eml file under the
 * library's Outbox. Analytics appends one line per event to analytics.log. The mail tests check
 * CRLF line endings, check that newlines in To or Subject cannot start extra headers, and check
 * that a non-ASCII subject is encoded.
 */
#include "platform/Analytics.h"
#include "platform/MailComposer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Wipes the whole per-test directory, not just Library, and returns the Library path without
// creating it.
std::string freshLibrary(const char* name) {
    std::string dir = std::string(TEST_BINARY_DIR) + "/" + name + "/Library";
    std::system(("rm -rf '" + std::string(TEST_BINARY_DIR) + "/" + name + "'").c_str());
    return dir;
}
}  // namespace

TEST(MailComposer, WritesTheMailIntoTheOutbox) {
    const std::string library = freshLibrary("mail-home");
    platform::MailComposer composer(library);
    std::string path = composer.send({"support@example.com", "Hello", "Line one\nLine two"});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(library + "/Outbox/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".eml");
    std::string eml = readFile(path);
    EXPECT_NE(eml.find("To: support@example.com\r\n"), std::string::npos);
    EXPECT_NE(eml.find("Subject: Hello\r\n"), std::string::npos);
    // The blank line ending the headers comes before the body, whose bare newlines are written as
    // CRLF.
    EXPECT_NE(eml.find("\r\n\r\nLine one\r\nLine two\r\n"), std::string::npos);

    std::string second = composer.send({"a@example.com", "Again", ""});
    EXPECT_NE(second, path) << "a second mail must not overwrite the first";
}

TEST(MailComposer, HeaderTextCannotAddHeaders) {
    platform::MailComposer composer(freshLibrary("mail-inject"));
    std::string eml = readFile(composer.send({"a@example.com\r\nBcc: x@evil.example", "Hi\nBcc: y@evil.example", "b"}));
    EXPECT_EQ(eml.find("\nBcc:"), std::string::npos) << eml;
}

TEST(MailComposer, NonAsciiSubjectIsEncoded) {
    platform::MailComposer composer(freshLibrary("mail-utf8"));
    std::string eml = readFile(composer.send({"a@example.com", "Caf\xc3\xa9", "b"}));
    EXPECT_NE(eml.find("Subject: =?UTF-8?B?Q2Fmw6k=?=\r\n"), std::string::npos) << eml;
}

TEST(Analytics, AppendsOneLinePerEventAndNeverTheWholeId) {
    const std::string library = freshLibrary("analytics-home");
    {
        platform::Analytics a(library);
        a.setUserId("4f2a9c1e-7777-4d5e-9999-0123456789ab");
        a.logEvent("level_won", {{"level", "3"}, {"note", "two\nlines"}});
    }
    platform::Analytics b(library);
    b.logEvent("opened");
    std::string log = readFile(library + "/analytics.log");
    // Two lines from two Analytics objects means the second appends rather than truncating; the
    // newline inside note becomes a space.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("\tlevel_won\tuser=4f2a...\tlevel=3\tnote=two lines\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("4f2a9c1e"), std::string::npos);
    EXPECT_EQ(platform::maskIdentifier("short"), "...");
}
