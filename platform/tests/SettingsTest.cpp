/*
 * Tests settings loading. Values come from a bundle's settings.plist, and each key can be
 * overridden by an environment variable named from a prefix plus the key in upper snake case.
 * Lookups consult the environment on every call, so unsetting a variable brings the file's value
 * back. Also checks that values are not logged, that a missing file logs once, and that redact
 * shows only a short prefix of a secret.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Plist.h"
#include "platform/LogCapture.h"

using platform::LogCapture;

using platform::PlistValue;
using platform::Settings;

namespace {

// Writes the values as settings.plist in a folder under the build tree and returns that folder as
// the bundle path; it uses EXPECT because gtest's ASSERT needs a void function.
std::string makeBundle(const std::string& name, const PlistValue& settings) {
    std::string dir = std::string(TEST_BINARY_DIR) + "/" + name;
    ::mkdir(dir.c_str(), 0700);
    EXPECT_TRUE(platform::Plist::writeFile(dir + "/settings.plist", settings));
    return dir;
}

}  // namespace

TEST(Settings, EnvironmentNameIsPrefixAndUpperSnakeKey) {
    struct Case { const char* prefix; const char* key; const char* name; };
    // A capital begins a new word, but a run of capitals stays together (adUnitID gives
    // AD_UNIT_ID, webURLPath gives WEB_URL_PATH). Digits stay with the word before them, a dot
    // becomes an underscore, and a lowercase prefix is upper-cased.
    const Case cases[] = {
        {"VEXMORA", "saveKey", "VEXMORA_SAVE_KEY"},
        {"GLIMWARD", "serverHost", "GLIMWARD_SERVER_HOST"},
        {"VEXMORA", "adUnitID", "VEXMORA_AD_UNIT_ID"},
        {"VEXMORA", "webURLPath", "VEXMORA_WEB_URL_PATH"},
        {"VEXMORA", "api2Key", "VEXMORA_API2_KEY"},
        {"VEXMORA", "mail.address", "VEXMORA_MAIL_ADDRESS"},
        {"glimward", "port", "GLIMWARD_PORT"},
    };
    for (const Case& c : cases) EXPECT_EQ(Settings::environmentName(c.prefix, c.key), c.name);
}

TEST(Settings, EnvironmentOverridesTheFileAndValuesAreNotLogged) {
    PlistValue file;
    file.set("saveKey", PlistValue::string("file-secret-key-0123456789"));
    file.set("serverHost", PlistValue::string("127.0.0.1"));
    file.set("port", PlistValue::integer(8080));
    file.set("analytics", PlistValue::boolean(false));
    file.set("bindings", PlistValue::dict()).set("jump", PlistValue::string("space"));
    std::string bundle = makeBundle("settings-bundle", file);

    ::setenv("TESTGAME_SAVE_KEY", "env-secret-key-abcdefgh", 1);
    ::setenv("TESTGAME_ANALYTICS", "1", 1);
    // The variables are set before load; "1" must read as true even though the file holds false.
    Settings s;
    LogCapture log;
    ASSERT_TRUE(s.load(bundle, "TESTGAME"));
    EXPECT_EQ(s.get("saveKey"), "env-secret-key-abcdefgh");
    EXPECT_EQ(s.get("serverHost"), "127.0.0.1");
    EXPECT_EQ(s.get("port"), "8080");
    EXPECT_EQ(s.getInt("port"), 8080);
    EXPECT_TRUE(s.getBool("analytics"));
    // get yields the default for a dictionary value; nested entries are reached through values().
    EXPECT_EQ(s.get("bindings", "none"), "none");
    EXPECT_EQ(s.values().get("bindings").getString("jump"), "space");
    EXPECT_EQ(s.get("missing", "dflt"), "dflt");
    EXPECT_FALSE(s.has("missing"));
    ::unsetenv("TESTGAME_SAVE_KEY");
    ::unsetenv("TESTGAME_ANALYTICS");
    // With the variable gone, the file's value returns without reloading.
    EXPECT_EQ(s.get("saveKey"), "file-secret-key-0123456789");
    // No captured line may contain either secret or the host, whether it came from the file or the
    // environment.
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    }
}

TEST(Settings, MissingFileLogsOnceAndStillReadsTheEnvironment) {
    LogCapture log;
    Settings s;
    EXPECT_FALSE(s.load(std::string(TEST_BINARY_DIR) + "/no-bundle", "TESTGAME"));
    // Exactly one line for the missing file; load returns false, yet the object still answers from
    // the environment.
    EXPECT_EQ(log.lines.size(), 1u);
    ::setenv("TESTGAME_SERVER_HOST", "localhost", 1);
    EXPECT_EQ(s.get("serverHost", "x"), "localhost");
    ::unsetenv("TESTGAME_SERVER_HOST");
    EXPECT_EQ(s.get("serverHost", "x"), "x");
}

TEST(Settings, RedactNeverShowsASecretWhole) {
    struct Case { const char* secret; const char* shown; };
    // The shown prefix grows with length, counted in characters: 1 shows none, 4 shows 1, 8 shows
    // 2, 32 shows 4. Four two-byte characters show one whole character, and an empty secret gets
    // no "...".
    const Case cases[] = {
        {"", ""},
        {"a", "..."},
        {"abcd", "a..."},
        {"abcdefgh", "ab..."},
        {"0123456789abcdef0123456789abcdef", "0123..."},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9..."},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::redact(c.secret), c.shown) << c.secret;
}
