#include "LevelSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/LogCapture.h"

namespace glimward {
namespace {

const std::string kLevel = std::string(TEST_SOURCE_DIR) + "/fixtures/levels/Level001.plist";

// The developer setting, through its environment override, for one test.
class DeveloperFeatures {
public:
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
        EXPECT_EQ(level.isDict() && !level.empty(), c.read) << c.url;
        if (!c.read) EXPECT_TRUE(log.contains(c.says)) << log.all();
    }
}

TEST(LevelSource, OnlyNamesInsideTheBundleAreRead) {
    for (const char* name : {"/etc/passwd", "../Level001.plist", "levels/../../x.plist", ""})
        EXPECT_FALSE(LevelSource::isBundleName(name)) << name;
    for (const char* name : {"Level001.plist", "levels/Level001.plist", "a..b.plist"})
        EXPECT_TRUE(LevelSource::isBundleName(name)) << name;
    platform::LogCapture log;
    platform::PlistValue level;
    EXPECT_FALSE(LevelSource::readFromBundle("/etc/passwd", &level));
}

}  // namespace
}  // namespace glimward
