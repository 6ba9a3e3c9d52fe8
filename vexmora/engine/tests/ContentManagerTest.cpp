/*
 * CCContentManager keeps one process-wide cache of property-list dictionaries and resolved paths.
 * The first answer for a name is kept even after the file appears or changes, and each distinct
 * name string is a separate entry. Every test points the bundle at a fresh folder and uses names
 * no other test uses, because cached entries outlive the test.
 */
#include "CCContentManager.h"
#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCString.h"
#include "FileTestSupport.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempFolder;

namespace {

// Builds a plist with one key, "v", mapped to value. The value is inserted without escaping.
std::string plistWith(const std::string& value) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>v</key><string>" + value +
           "</string></dict></plist>";
}

// The cache lives for the whole process, so each test uses names of its own.
class ContentManagerTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // The bundle path is set for each test, so relative names resolve inside this test's
        // folder.
        CCFileUtils::setBundlePath(bundle.path());
    }
    TempFolder bundle{"content"};
    CCContentManager* cache = CCContentManager::sharedManager();
};

TEST_F(ContentManagerTest, SecondDictionaryRequestIsTheSameObjectWithoutRereading) {
    bundle.write("cm-same.plist", plistWith("first"));
    CCDictionary* first = cache->dictionaryForFile("cm-same.plist");
    bundle.write("cm-same.plist", plistWith("second"));
    CCDictionary* again = cache->dictionaryForFile("cm-same.plist");
    EXPECT_EQ(first, again);
    EXPECT_STREQ(again->valueForKey("v")->getCString(), "first");
}

TEST_F(ContentManagerTest, MissingFileCachesAnEmptyDictionary) {
    // The capture keeps the expected missing-file log line off standard error.
    LogCapture quiet;
    CCDictionary* missing = cache->dictionaryForFile("cm-late.plist");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->count(), 0u);
    bundle.write("cm-late.plist", plistWith("now here"));
    EXPECT_EQ(cache->dictionaryForFile("cm-late.plist"), missing);
    EXPECT_EQ(missing->count(), 0u);
}

TEST_F(ContentManagerTest, PathKeepsItsFirstResolution) {
    const std::string before = cache->fullPathForFile("cm-path.png");
    // A file that cannot be found resolves to the name itself. Writing the file afterwards does
    // not change the cached answer, even through CCFileUtils. resolveFullPath bypasses the cache
    // and finds the new file.
    EXPECT_EQ(before, "cm-path.png");
    bundle.write("cm-path.png", "x");
    EXPECT_EQ(std::string(cache->fullPathForFile("cm-path.png")), before);
    EXPECT_STREQ(CCFileUtils::sharedFileUtils()->fullPathFromRelativePath("cm-path.png"), before.c_str());
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->resolveFullPath("cm-path.png"), bundle / "cm-path.png");
}

TEST_F(ContentManagerTest, RelativeAndFullNamesAreSeparateEntries) {
    const std::string full = bundle.write("cm-two.plist", plistWith("one"));
    CCDictionary* byName = cache->dictionaryForFile("cm-two.plist");
    CCDictionary* byPath = cache->dictionaryForFile(full.c_str());
    // The relative name and the full path are separate keys, so the same file is parsed into two
    // dictionaries.
    EXPECT_NE(byName, byPath);
    EXPECT_STREQ(byPath->valueForKey("v")->getCString(), "one");
    EXPECT_EQ(std::string(cache->fullPathForFile("cm-two.plist")), full);
}

TEST_F(ContentManagerTest, DictionaryLookupAlsoRemembersThePath) {
    LogCapture quiet;
    cache->dictionaryForFile("cm-side.plist");
    bundle.write("cm-side.plist", plistWith("late"));
    // dictionaryForFile also stores the path lookup, so the name stays unresolved after the file
    // is written.
    EXPECT_STREQ(cache->fullPathForFile("cm-side.plist"), "cm-side.plist");
}

}  // namespace
