/*
 * These tests check how CCFileUtils resolves names against a temporary bundle. They cover choosing
 * "-hd" variants from the content and iPad scale factors, stripping the suffix, and resolving
 * names beside another file while refusing names that climb out of its folder. They also cover
 * falling back from a damaged "-hd" property list, whole-file and string reads, property-list
 * conversion, and the writable path. The scale factors are static, so the fixture sets both to 1
 * before and after every test.
 */
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCString.h"
#include "FileTestSupport.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempFolder;

namespace {

class FileUtilsTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // Some names have "-hd" twins and some do not, and a nested name and compressed extensions
        // are included, so the cases below can reach both outcomes.
        for (const char* name : {"button.png", "button-hd.png", "plain.png", "sprites.pvr.ccz", "sprites-hd.pvr.ccz",
                                 "level.pvr.gz", "img/tile-hd.png", "img/tile.png", "fonts/chat.fnt"}) {
            bundle.write(name, "x");
        }
        CCFileUtils::setBundlePath(bundle.path());
        setScales(1, 1);
    }
    void TearDown() override {
        setScales(1, 1);
        PoolTest::TearDown();
    }
    static void setScales(float content, float iPad) {
        CCFileUtils::setContentScaleFactor(content);
        CCFileUtils::setIPadScaleFactor(iPad);
    }

    TempFolder bundle{"bundle"};
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
};

TEST_F(FileUtilsTest, PrefersHdVariantsOnDoubleResolutionAndIPad) {
    struct Case {
        float content, iPad;
        const char* name;
        // type is the value written through the out-parameter: 2 in every case where a "-hd" file
        // is returned, 1 otherwise.
        const char* expected;  // inside the bundle, or "=" for the name itself
        int type;
    };
    // level.pvr.gz has no "-hd" file, so it stays. missing.png and "../outside.png" come back
    // unchanged. Asking for button-hd.png directly still reports type 2. An iPad factor of 2 alone
    // is enough to choose the variant.
    const Case cases[] = {
        {2, 1, "button.png", "button-hd.png", 2},
        {2, 1, "plain.png", "plain.png", 1},
        {2, 1, "button-hd.png", "button-hd.png", 2},
        {2, 1, "sprites.pvr.ccz", "sprites-hd.pvr.ccz", 2},
        {1, 2, "button.png", "button-hd.png", 2},
        {1, 1, "button.png", "button.png", 1},
        {1, 1, "sprites.pvr.ccz", "sprites.pvr.ccz", 1},
        {2, 1, "level.pvr.gz", "level.pvr.gz", 1},
        {2, 1, "img/tile.png", "img/tile-hd.png", 2},
        {2, 1, "missing.png", "=", 1},
        {1, 1, "../outside.png", "=", 1},
    };
    for (const Case& c : cases) {
        setScales(c.content, c.iPad);
        int type = 0;
        const std::string path = files->fullPathFromRelativePath(c.name, &type);
        const std::string expected = std::string(c.expected) == "=" ? c.name : bundle / c.expected;
        EXPECT_EQ(path, expected) << c.name << " content=" << c.content << " iPad=" << c.iPad;
        EXPECT_EQ(type, c.type) << c.name;
    }
}

TEST_F(FileUtilsTest, AbsolutePathsSkipTheBundleButStillGetVariants) {
    setScales(2, 1);
    int type = 0;
    // An absolute name is not joined to the bundle, yet its "-hd" twin beside it is still found.
    EXPECT_EQ(files->fullPathFromRelativePath((bundle / "button.png").c_str(), &type), bundle / "button-hd.png");
    EXPECT_EQ(type, 2);
}

TEST_F(FileUtilsTest, RemovesSuffixOnlyOnHdScreens) {
    struct Case {
        float content, iPad;
        std::string in, out;
    };
    // The suffix is stripped only when either factor is 2, and only from the file name, so
    // "img-hd/" is kept. Repeated suffixes all go: a-hd-hd.png becomes a.png.
    const Case cases[] = {
        {2, 1, "img/tile-hd.png", "img/tile.png"},
        {1, 2, "img/tile-hd.png", "img/tile.png"},
        {1, 1, "img/tile-hd.png", "img/tile-hd.png"},
        {2, 1, "img-hd/tile.png", "img-hd/tile.png"},
        {2, 1, "a-hd-hd.png", "a.png"},
        {2, 1, "plain.png", "plain.png"},
    };
    for (const Case& c : cases) {
        setScales(c.content, c.iPad);
        std::string path = c.in;
        EXPECT_EQ(files->removeSuffixFromFile(path), c.out) << c.in;
        // removeSuffixFromFile edits its argument in place as well as returning the result.
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST_F(FileUtilsTest, RelativeFileSitsBesideItsResolvedNeighbour) {
    EXPECT_EQ(std::string(files->fullPathFromRelativeFile("chat.png", "fonts/chat.fnt")), bundle / "fonts/chat.png");
    // When the neighbour file cannot be found, the name comes back unchanged.
    EXPECT_STREQ(files->fullPathFromRelativeFile("chat.png", "nowhere.fnt"), "chat.png");
}

// Names read from sheets, fonts and particle files resolve beside their file, never outside it.
TEST_F(FileUtilsTest, NamesFromDataThatLeaveTheFolderAreRefused) {
    bundle.write("fonts/climb.fnt", "x");  // a name of its own: resolved paths are cached process-wide
    struct Case {
        const char* name;
        bool refused;
    };
    // Plain names and names in a subfolder resolve inside fonts/. Climbing names, absolute names,
    // and "sub/../../" (which ends one level above the folder) are refused with an empty path and
    // a log line.
    for (const Case& c : {Case{"chat.png", false}, {"sub/chat.png", false}, {"../../../../etc/passwd", true},
                          {"/etc/passwd", true}, {"sub/../../chat.png", true}}) {
        LogCapture log;
        const std::string path = files->fullPathFromRelativeFile(c.name, "fonts/climb.fnt");
        EXPECT_EQ(path.empty(), c.refused) << c.name;
        EXPECT_EQ(log.contains("leaves the folder"), c.refused) << c.name;
        if (!c.refused) EXPECT_EQ(path, bundle / (std::string("fonts/") + c.name));
    }
}

// A damaged "-hd" property list is read again from its standard file, and lookups then skip it.
TEST_F(FileUtilsTest, DamagedHdPropertyListFallsBackToTheStandardOne) {
    bundle.write("sheet.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>from</key>"
                                "<string>standard</string></dict></plist>");
    // The "-hd" file is cut off in the middle, so parsing it fails.
    bundle.write("sheet-hd.plist", "<plist><dict><key>from</key>");
    setScales(2, 1);
    // Before the failed read, the cached lookup still picks the "-hd" file.
    EXPECT_EQ(std::string(files->fullPathFromRelativePath("sheet.plist")), bundle / "sheet-hd.plist");
    LogCapture log;
    CCDictionary* dict = files->dictionaryWithContentsOfFile("sheet.plist");
    EXPECT_STREQ(dict->valueForKey("from")->getCString(), "standard");
    dict->release();
    EXPECT_TRUE(log.contains("sheet-hd.plist is passed over: the standard-resolution")) << log.all();
    EXPECT_EQ(std::string(files->fullPathFromRelativePath("sheet.plist")), bundle / "sheet.plist")
        << "the cached lookup follows";
    // fallBackFromVariant succeeds only the first time for a file. It returns false for a file
    // without the suffix, and false on a standard screen.
    EXPECT_FALSE(files->fallBackFromVariant(bundle / "sheet-hd.plist")) << "once is enough";
    EXPECT_FALSE(files->fallBackFromVariant(bundle / "plain.png")) << "no \"-hd\" file";
    setScales(1, 1);
    EXPECT_FALSE(files->fallBackFromVariant(bundle / "button-hd.png")) << "not on a standard screen";
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndFailsQuietly) {
    TempFolder folder("data");
    unsigned long size = 99;
    // On failure the size is set to 0. A folder or a FIFO is refused rather than read from, so the
    // call does not block.
    EXPECT_EQ(files->getFileData((folder / "missing").c_str(), "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files->getFileData(folder.path().c_str(), "rb", &size), nullptr) << "a folder is no file";
    ::mkfifo((folder / "fifo").c_str(), 0600);
    EXPECT_EQ(files->getFileData((folder / "fifo").c_str(), "rb", &size), nullptr) << "a FIFO is not waited on";

    // An empty file gives a non-null buffer with size 0. The caller frees the buffer with
    // delete[].
    unsigned char* empty = files->getFileData(folder.write("empty", "").c_str(), "rb", &size);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] empty;

    unsigned char* bytes = files->getFileData(folder.write("five", std::string("ab\0cd", 5)).c_str(), "rb", &size);
    ASSERT_NE(bytes, nullptr);
    // The NUL in the middle is kept, because the length comes from size rather than from the
    // bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), std::string("ab\0cd", 5));
    delete[] bytes;
}

TEST_F(FileUtilsTest, StringFromFileStopsAtNulAndMissingGivesNull) {
    TempFolder folder("text");
    CCString* text = CCString::createWithContentsOfFile(folder.write("t.txt", std::string("info\0tail", 9)).c_str());
    ASSERT_NE(text, nullptr);
    // Unlike getFileData, the string read stops at the first NUL.
    EXPECT_STREQ(text->getCString(), "info");
    EXPECT_EQ(CCString::createWithContentsOfFile((folder / "none.txt").c_str()), nullptr);
}

TEST_F(FileUtilsTest, PropertyListConvertsInDocumentOrder) {
    CCDictionary* dict =
        CCDictionary::createWithContentsOfFile((std::string(TEST_SOURCE_DIR) + "/fixtures/plist/nested.plist").c_str());
    ASSERT_NE(dict, nullptr);
    std::string keys;
    CCDICT_FOREACH(dict, element) {
        keys += std::string(element->getStrKey()) + " ";
    }
    // Keys come in document order, and dates and data entries are dropped. Numbers and booleans
    // become strings, with true as "1" and false as "0".
    EXPECT_EQ(keys, "zeta count scale enabled hidden frames ") << "dates and data are left out";
    EXPECT_STREQ(dict->valueForKey("count")->getCString(), "2");
    EXPECT_STREQ(dict->valueForKey("scale")->getCString(), "1.5");
    EXPECT_STREQ(dict->valueForKey("enabled")->getCString(), "1");
    EXPECT_STREQ(dict->valueForKey("hidden")->getCString(), "0");

    CCArray* frames = dynamic_cast<CCArray*>(dict->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->count(), 2u);
    CCDictionary* first = dynamic_cast<CCDictionary*>(frames->objectAtIndex(0));
    CCDictionary* second = dynamic_cast<CCDictionary*>(frames->objectAtIndex(1));
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->valueForKey("name")->getCString(), "a.png");
    EXPECT_STREQ(first->valueForKey("rotated")->getCString(), "1");
    CCArray* sizes = dynamic_cast<CCArray*>(second->objectForKey("sizes"));
    ASSERT_NE(sizes, nullptr);
    ASSERT_EQ(sizes->count(), 3u) << "the date item is left out";
    EXPECT_STREQ(static_cast<CCString*>(sizes->objectAtIndex(0))->getCString(), "7");
    EXPECT_STREQ(static_cast<CCString*>(sizes->objectAtIndex(1))->getCString(), "x");
    // A nested array is kept as a CCArray.
    EXPECT_NE(dynamic_cast<CCArray*>(sizes->objectAtIndex(2)), nullptr);
}

TEST_F(FileUtilsTest, BrokenOrMissingPropertyListGivesEmptyDictionaryAndLogLine) {
    TempFolder folder("plists");
    // A plist whose root is an array cannot give a dictionary, so it fails like the broken and
    // missing files.
    const std::string arrayRoot = folder.write(
        "array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>");
    for (const std::string& path :
         {std::string(TEST_SOURCE_DIR) + "/fixtures/plist/broken.plist", arrayRoot, folder / "missing.plist"}) {
        LogCapture log;
        CCDictionary* dict = files->dictionaryWithContentsOfFile(path.c_str());
        ASSERT_NE(dict, nullptr) << path;
        EXPECT_EQ(dict->count(), 0u) << path;
        // Every failure still gives a fresh empty dictionary with a count of one, which the caller
        // must release.
        EXPECT_EQ(dict->retainCount(), 1u);
        EXPECT_FALSE(log.lines.empty()) << path;
        dict->release();
    }
}

TEST_F(FileUtilsTest, WritablePathIsAnExistingFolderEndingInSlash) {
    TempFolder home("home");
    // The path given ends in a slash. getWritablePath returns it unchanged, and the folder exists
    // afterwards.
    CCFileUtils::setWritablePath(home / "Documents/");
    EXPECT_EQ(files->getWritablePath(), home / "Documents/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Documents"));
}

}  // namespace
