// Glyph widths read from ".fnt" files, shared per font file and scale.
#include "BitmapFontCache.h"

#include "CCAutoreleasePool.h"
#include "CCFileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Test data: a char line ahead of the common line, blank lines, extra spaces, a char with no width
// or xadvance, a code above the others and a kerning line.
const char* const kFont =
    "char id=66 x=0 y=0 width=50 height=1 xoffset=0 yoffset=0 xadvance=50 page=0 chnl=0\n"
    "common lineHeight=30 base=24 scaleW=64 scaleH=64 pages=1\n"
    "\n\n"
    "page id=0 file=\"x.png\"\n"
    "chars count=4\n"
    "char id=65   x=3 y=4 width=20 height=24 xoffset=-1 yoffset=6 xadvance=22 page=0 chnl=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=0\n"
    "char id=8217 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=0\n"
    "char id=67 x=0 y=0\n"
    "kerning first=65 second=66 amount=-2\n";

class BitmapFontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A pool is pushed so objects autoreleased in the test are freed at pop; the pid keeps
        // runs in parallel from writing the same file.
        engine::CCPoolManager::sharedPoolManager()->push();
        path = std::string(TEST_BINARY_DIR) + "/widths-" + std::to_string(::getpid()) + ".fnt";
        std::ofstream(path) << kFont;
    }
    void TearDown() override {
        std::filesystem::remove(path);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    std::string path;
};

// Each entry is width + xadvance: 65 gives 20 + 22 = 42 and 32 gives 0 + 8 = 8. The char line
// before the common line leaves 66 at 0; code 0 holds 11, the 5 + 6 of the id 8217 line; 67 lacks
// both fields, and 299, 300 and -1 give 0.
TEST_F(BitmapFontCacheTest, EntriesHoldWidthPlusAdvance) {
    FontObject* font = BitmapFontCache::sharedFontCache()->fontWithConfigFile(path.c_str(), 1.0f);
    ASSERT_NE(font, nullptr);
    struct Case {
        int code, width;
    };
    for (const Case& c : {Case{65, 42}, {32, 8}, {66, 0}, {0, 11}, {67, 0}, {299, 0}, {300, 0}, {-1, 0}})
        EXPECT_EQ(font->getFontWidth(c.code), c.width) << "code " << c.code;
}

// Cached objects are keyed by file and scale: the same pair returns the same pointer, a new scale
// a new object, yet the widths do not change with the scale.
TEST_F(BitmapFontCacheTest, OneObjectPerFileAndScale) {
    BitmapFontCache* cache = BitmapFontCache::sharedFontCache();
    FontObject* one = cache->fontWithConfigFile(path.c_str(), 1.0f);
    EXPECT_EQ(cache->fontWithConfigFile(path.c_str(), 1.0f), one);
    FontObject* half = cache->fontWithConfigFile(path.c_str(), 0.5f);
    ASSERT_NE(half, one);
    for (int code = 0; code < FontObject::kFontWidthCount; ++code)
        ASSERT_EQ(half->getFontWidth(code), one->getFontWidth(code)) << code;
}

// A standard font read where "-hd" files are wanted stands in for its "-hd" twin: its widths are
// in the "-hd" font's pixels, as its labels lay the glyphs out.
TEST_F(BitmapFontCacheTest, AStandardFontStandingInGivesHdWidths) {
    // With a content scale of 2 the widths double: 42 becomes 84 and 8 becomes 16. The scale is
    // reset before the checks so a failed one cannot leave it at 2.
    engine::CCFileUtils::setContentScaleFactor(2);
    FontObject* font = FontObject::create(path.c_str(), 1.0f);
    engine::CCFileUtils::setContentScaleFactor(1);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFontWidth(65), 84);
    EXPECT_EQ(font->getFontWidth(32), 16);
}

// A file that cannot be read still yields an object, with every width in the table at 0.
TEST(BitmapFontCacheMissing, UnreadableFileGivesAnAllZeroTable) {
    engine::CCPoolManager::sharedPoolManager()->push();
    FontObject* font = BitmapFontCache::sharedFontCache()->fontWithConfigFile("/nonexistent/none.fnt", 1.0f);
    ASSERT_NE(font, nullptr);
    for (int code = 0; code < FontObject::kFontWidthCount; ++code) ASSERT_EQ(font->getFontWidth(code), 0);
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
