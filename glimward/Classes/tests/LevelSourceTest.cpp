/*
 * Checks the rules LevelSource keeps before it reads a level. The developer setting must be on,
 * the address must use https or file, only a regular file no larger than kMaxLevelBytes is read,
 * and a bundle name must stay inside the bundle. DeveloperFeatures turns the setting on or off
 * through its environment variable for as long as it lives. The cap test builds a temporary folder
 * holding a pipe, a link to /dev/zero and an oversized plist. It points the bundle path there for
 * one read and then restores the path.
 */
#include "LevelSource.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/CCFileUtils.h"
#include "platform/LogCapture.h"

namespace glimward {
namespace {

// An existing fixture, so a refusal in the cases below comes from the rules and not from a missing
// file.
const std::string kLevel = std::string(TEST_SOURCE_DIR) + "/fixtures/levels/Level001.plist";

// The developer setting, through its environment override, for one test.
class DeveloperFeatures {
public:
    // setenv overwrites any earlier value, and the destructor removes the variable, so each case's
    // setting ends with its loop iteration.
    explicit DeveloperFeatures(const char* value) { setenv("GLIMWARD_DEVELOPER_FEATURES", value, 1); }
    ~DeveloperFeatures() { unsetenv("GLIMWARD_DEVELOPER_FEATURES"); }
};

TEST(LevelSource, AddressesNeedTheDeveloperSettingAndHttpsOrFile) {
    struct Case {
        const char* developer;
        std::string url;
        bool read;
        const char* says;
    };
    // The setting "0" refuses even a readable file address, http is refused like ftp, a bare path
    // with no scheme is refused, and a file address that does not exist is refused as unreadable.
    const Case cases[] = {
        {"0", "file://" + kLevel, false, "developerFeatures"},
        {"1", "file://" + kLevel, true, ""},
        {"1", "http://127.0.0.1:9/Level001.plist", false, "https or file"},
        {"1", "ftp://127.0.0.1/Level001.plist", false, "https or file"},
        {"1", "file:///no/such/level.plist", false, "cannot be read"},
        {"1", kLevel, false, "https or file"},
    };
    for (const Case& c : cases) {
        DeveloperFeatures developer(c.developer);
        platform::LogCapture log;
        platform::PlistValue level;
        EXPECT_EQ(LevelSource::readFromURL(c.url, &level), c.read) << c.url;
        // On success the level must be a non-empty dict; on any refusal it must not be.
        EXPECT_EQ(level.isDict() && !level.empty(), c.read) << c.url;
        if (!c.read) EXPECT_TRUE(log.contains(c.says)) << log.all();
    }
}

// A device, a pipe with no writer, a folder or a link to a device in a test level's place: each is
// refused at once as not a regular file, without growing memory or waiting, and one level cap
// holds for the bundle as for an address.
TEST(LevelSource, OnlyRegularFilesWithinTheLevelCapAreRead) {
    DeveloperFeatures developer("1");
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/glimward-level-source-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string fifo = dir + "/fifo.plist", link = dir + "/zero.plist", big = dir + "/big.plist";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    {
        std::ofstream out(big, std::ios::binary);
        out << "<plist><array>";
        while (out.tellp() < static_cast<std::streamoff>(LevelSource::kMaxLevelBytes)) out << "<integer>1</integer>";
        out << "</array></plist>";
    }
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir, link, big}) {
        platform::LogCapture log;
        platform::PlistValue level;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(LevelSource::readFromURL("file://" + path, &level)) << path;
        // A refusal takes a moment; a read of a pipe with no writer or of an endless device never ends.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0) << path;
        // The big file is refused for its size; the folder may be refused as a folder; the others
        // are refused as not regular files.
        EXPECT_TRUE(path == big ? log.contains("larger than") : log.contains("not a regular file") || log.contains("folder"))
            << log.all();
    }
    const std::string bundle = CCFileUtils::bundlePath();
    // The bundle path is swapped to the temporary folder so the same big file is read as a bundle
    // level, and it is restored afterwards.
    CCFileUtils::setBundlePath(dir);
    platform::LogCapture log;
    platform::PlistValue level;
    EXPECT_FALSE(LevelSource::readFromBundle("big.plist", &level)) << "a bundle level has the same cap";
    EXPECT_TRUE(log.contains("larger than")) << log.all();
    CCFileUtils::setBundlePath(bundle);
    std::filesystem::remove_all(dir);
}

TEST(LevelSource, OnlyNamesInsideTheBundleAreRead) {
    // Absolute names, names that climb above the bundle through "..", and the empty name are
    // refused. "a..b.plist" is accepted because ".." there is part of a name, not a step up.
    for (const char* name : {"/etc/passwd", "../Level001.plist", "levels/../../x.plist", ""})
        EXPECT_FALSE(LevelSource::isBundleName(name)) << name;
    for (const char* name : {"Level001.plist", "levels/Level001.plist", "a..b.plist"})
        EXPECT_TRUE(LevelSource::isBundleName(name)) << name;
    platform::LogCapture log;
    platform::PlistValue level;
    EXPECT_FALSE(LevelSource::readFromBundle("/etc/passwd", &level));
}

TEST(LevelSource, FileNamesALevelGivesStayInTheBundleOrAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        const char* taken;
    };
    for (const Case& c : {Case{"roar.caf", "roar.caf"}, Case{"popups/tip.png", "popups/tip.png"}, Case{"", ""},
                          Case{"/etc/passwd", ""}, Case{"../../home/x.caf", ""}, Case{"a/../../b.png", ""}}) {
        platform::LogCapture log;
        EXPECT_EQ(LevelSource::bundleName(c.name, "soundName"), c.taken) << c.name;
        // Exactly one line is logged when a non-empty name is refused. An accepted name, or an
        // empty one, logs nothing.
        EXPECT_EQ(log.lines.size(), std::string(c.taken).empty() && *c.name ? 1u : 0u) << log.all();
    }
}

}  // namespace
}  // namespace glimward
