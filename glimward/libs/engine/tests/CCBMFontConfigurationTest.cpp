/*
 * Tests for the bitmap-font loader: FNTConfigLoadFile should parse glyphs, the common line height,
 * the single page image and the kerning pairs. It should refuse a malformed file with exactly one
 * log line and skip glyph ids past the table. Its shared table should parse each path once and
 * keep retain counts right across threads. The fixture makes a private temporary folder for each
 * test, and each case writes its own .fnt text there. Teardown empties the font table before
 * deleting those files, so no cached font outlives the test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "labels/CCBMFontConfiguration.h"
#include "EngineTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

// The checked-in fonts sit under the source tree, so paths built from this are absolute and the
// expected atlas name can be compared as a full path.
const std::string kFixtures = std::string(TEST_SOURCE_DIR) + "/fixtures/bmfont/";

class BMFontConfigurationTest : public EngineTest {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place with a unique suffix, so the array must be writable,
        // and each test gets its own folder.
        char pattern[] = "/tmp/bmfont-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The table is emptied first so a font parsed from this folder is not left cached for a
        // later test that uses the same path.
        FNTConfigRemoveCache();
        for (const std::string& file : written_) std::remove(file.c_str());
        // rmdir only removes an empty folder, which works here because every file made in it went
        // through write and is listed in written_.
        rmdir(folder_.c_str());
        EngineTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = folder_ + "/" + name;
        // Binary mode keeps "\r\n" endings exactly as written, which the glyph-id test relies on.
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }

    std::string folder_;
    std::vector<std::string> written_;
};

TEST_F(BMFontConfigurationTest, ReadsGlyphsLineHeightPageAndKerning) {
    CCBMFontConfiguration* font = FNTConfigLoadFile(kFixtures + "abd.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->commonHeight(), 32u);
    EXPECT_EQ(font->atlasName(), kFixtures + "abd.png");
    struct Glyph { unsigned id; float x, y, w, h; int xOffset, yOffset, xAdvance; };
    for (const Glyph& g : {Glyph{65, 0, 0, 16, 20, 1, 2, 18}, {66, 16, 0, 14, 20, 0, 4, 15},
                           {68, 32, 0, 12, 16, 2, 6, 14}, {32, 48, 0, 0, 0, 0, 0, 8}, {67, 0, 0, 0, 0, 0, 0, 0}}) {
        // The glyph table is indexed by character id. 67 is not in the file, so its slot is
        // expected to be all zeros, and a zero xAdvance is what makes the loop expect charID 0.
        const ccBMFontDef& d = font->BMFontArray()[g.id];
        EXPECT_EQ(d.charID, g.xAdvance ? g.id : 0u) << g.id;
        EXPECT_TRUE(CGRectEqualToRect(d.rect, CGRectMake(g.x, g.y, g.w, g.h))) << g.id;
        EXPECT_EQ(d.xOffset, g.xOffset) << g.id;
        EXPECT_EQ(d.yOffset, g.yOffset) << g.id;
        EXPECT_EQ(d.xAdvance, g.xAdvance) << g.id;
    }
    const auto& kerning = font->kerningDictionary();
    EXPECT_EQ(kerning.size(), 3u);
    // The key packs the first character into the upper 16 bits and the second into the lower: 66
    // and 68 give 0x00420044.
    EXPECT_EQ(kerning.count((66u << 16) | 68u), 1u);
    EXPECT_EQ(kerning.find(CCBMFontConfiguration::kerningKey(66, 68))->second, -3);
    // A repeated pair is a second entry; either one answers.
    EXPECT_EQ(kerning.count(CCBMFontConfiguration::kerningKey(65, 66)), 2u);
    EXPECT_EQ(kerning.count(CCBMFontConfiguration::kerningKey(0xFFFF, 65)), 0u);
    // Each id is cut to its low 16 bits before packing: 0x12345 keeps 0x2345 and 0x1FFFF keeps
    // 0xFFFF, which gives 0x2345FFFF.
    EXPECT_EQ(CCBMFontConfiguration::kerningKey(0x12345, 0x1FFFF), 0x2345FFFFu);
    const std::string text = font->description();
    // rfind starting at position 0 can only match at the start, so this checks that the
    // description begins with the prefix.
    EXPECT_EQ(text.rfind("<CCBMFontConfiguration = ", 0), 0u) << text;
    EXPECT_NE(text.find(" | Kernings:3 | Image = " + kFixtures + "abd.png>"), std::string::npos) << text;
}

// Each malformed font is refused with one log line and stays out of the table (a second load
// tries again and logs again).
TEST_F(BMFontConfigurationTest, MalformedFontsAreRefusedWithOneLogLine) {
    const std::string common = "common lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1 packed=0\n";
    const std::string page = "page id=0 file=\"abd.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=16 height=20 xoffset=1 yoffset=2 xadvance=18 page=0 chnl=0\n";
    struct Case { const char* name; std::string text; const char* logged; };
    // Each entry holds a file name, the full text, and a fragment the single log line must
    // contain. abd.png is never written into the temp folder, so every case must fail on its own
    // reason before any image is looked for.
    const std::vector<Case> cases = {
        {"no_page", common + glyph, "names no page image"},
        {"unquoted_page", common + "page id=0 file=abd.png\n" + glyph, "not quoted"},
        {"half_quoted_page", common + "page id=0 file=\"abd.png\n" + glyph, "not quoted"},
        {"page_id_1", common + "page id=1 file=\"abd.png\"\n" + glyph, "page id 0"},
        {"two_pages", common + page + "page id=0 file=\"two.png\"\n" + glyph, "more than one page"},
        {"pages_2", "common lineHeight=32 base=26 scaleW=64 scaleH=64 pages=2 packed=0\n" + page, "one page"},
        {"page_outside", common + "page id=0 file=\"../abd.png\"\n", "outside the font's folder"},
        {"page_absolute", common + "page id=0 file=\"/etc/abd.png\"\n", "outside the font's folder"},
        {"page_unnamed", common + "page id=0 file=\"\"\n", "page file name empty"},
        {"page_without_file", common + "page id=0\n", "without a file name"},
        {"letters_for_x", common + page + "char id=65 x=ab y=0 width=16 height=20 xoffset=1 yoffset=2 xadvance=18\n",
         "bad glyph numbers"},
        {"digits_then_letters", common + page + "char id=65x x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
         "bad glyph numbers"},
        {"overflowing_number", common + page + "kerning first=65 second=66 amount=99999999999\n", "bad kerning"},
        // The "=" splitter stops at the line's end: the next line's numbers are not borrowed.
        {"short_glyph_line", common + page + "char id=65 x=0 y=0 width=16\nxoffset=1 yoffset=2 xadvance=18\n",
         "bad glyph numbers"},
        {"negative_width", common + page + "char id=65 x=0 y=0 width=-16 height=20 xoffset=1 yoffset=2 xadvance=18\n",
         "negative glyph rectangle"},
        {"negative_x", common + page + "char id=65 x=-1 y=0 width=16 height=20 xoffset=1 yoffset=2 xadvance=18\n",
         "negative glyph rectangle"},
        {"negative_line_height", "common lineHeight=-32 base=26 scaleW=64 scaleH=64 pages=1\n" + page, "bad common"},
        {"short_common", "common lineHeight=32 base=26\n" + page, "bad common"},
        {"not_utf8", common + page + "info face=\"\xff\xfe\"\n", "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(std::string(c.name) + ".fnt", c.text);
        // Each attempt gets its own LogCapture, so the count of one line applies to each load
        // separately.
        for (int attempt = 0; attempt < 2; ++attempt) {
            platform::LogCapture log;
            EXPECT_EQ(FNTConfigLoadFile(path), nullptr);
            ASSERT_EQ(log.lines.size(), 1u) << log.all();
            EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        }
    }
    platform::LogCapture log;
    // Three failures are checked together: an absent file, an empty path, and a page image that
    // does not exist beside the font. The wording of the middle line is not checked.
    EXPECT_EQ(FNTConfigLoadFile(folder_ + "/missing.fnt"), nullptr);
    EXPECT_EQ(FNTConfigLoadFile(""), nullptr);
    EXPECT_EQ(FNTConfigLoadFile(write("no_page_file.fnt", common + "page id=0 file=\"gone.png\"\n")), nullptr);
    ASSERT_EQ(log.lines.size(), 3u) << log.all();
    EXPECT_NE(log.lines[0].find("missing.fnt: cannot be read"), std::string::npos) << log.lines[0];
    // The page name is resolved against the font's own folder, so the message names the full temp
    // path.
    EXPECT_NE(log.lines[2].find("page " + folder_ + "/gone.png cannot be read"), std::string::npos) << log.lines[2];
}

// Glyph ids beyond the table skip their own line, with a log line each; the font still loads.
TEST_F(BMFontConfigurationTest, GlyphIdsBeyond2047SkipTheirLine) {
    // The page image only has to exist, not be a real picture, for the font to load.
    write("wide.png", "a page");
    const std::string path = write("wide.fnt",
                                   "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n"
                                   "page id=0 file=\"wide.png\"\n"
                                   "char id=8217 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=3\n"
                                   "char id=2048 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=3\n"
                                   "char id=-1 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=3\n"
                                   "char id=2047 x=4 y=5 width=6 height=7 xoffset=0 yoffset=0 xadvance=9\r\n");
    platform::LogCapture log;
    CCBMFontConfiguration* font = FNTConfigLoadFile(path);
    ASSERT_TRUE(font);
    // There are three skipped lines: 8217 and 2048 lie past the last slot, 2047, and -1 is refused
    // too, each logging once.
    ASSERT_EQ(log.lines.size(), 3u) << log.all();
    EXPECT_NE(log.lines[0].find("line 3: glyph id 8217 is beyond 2047, skipped"), std::string::npos) << log.lines[0];
    // The last line ends in "\r\n" and still parses, so a trailing carriage return does not spoil
    // the final number.
    EXPECT_EQ(font->BMFontArray()[2047].xAdvance, 9);
    EXPECT_EQ(font->BMFontArray()[0].xAdvance, 0);
    // 8217 % 2048 is 25, the slot a wrapping index would have hit.
    EXPECT_EQ(font->BMFontArray()[8217 % 2048].xAdvance, 0);  // not wrapped into the table
}

TEST_F(BMFontConfigurationTest, TableParsesAFileOnceUntilItIsEmptied) {
    const std::string path = kFixtures + "abd.fnt";
    // RetainFile gives the caller its own reference on top of the table's. LoadFile then returns
    // the same object without adding one, so the count is 2.
    CCBMFontConfiguration* first = FNTConfigRetainFile(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(FNTConfigLoadFile(path), first);
    EXPECT_EQ(first->retainCount(), 2u);
    FNTConfigRemoveCache();
    // The holder keeps its font; the table parses the file again.
    EXPECT_EQ(first->retainCount(), 1u);
    CCBMFontConfiguration* second = FNTConfigLoadFile(path);
    ASSERT_TRUE(second);
    // A fresh parse makes a new object. The old one stays alive only through the caller's
    // reference, which is released at the end.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->commonHeight(), first->commonHeight());
    FNTConfigRelease(first);
}

// Labels are made on the level loader while the main thread makes and frees others.
TEST_F(BMFontConfigurationTest, ThreadsShareOneConfigurationAndKeepItsCountRight) {
    const std::string path = kFixtures + "abd.fnt";
    std::vector<std::thread> threads;
    std::vector<CCBMFontConfiguration*> seen(4, nullptr);
    for (int t = 0; t < 4; ++t) {
        // Four threads each retain and release the same path 2000 times, and seen keeps the last
        // pointer each thread got.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                CCBMFontConfiguration* font = FNTConfigRetainFile(path);
                seen[t] = font;
                FNTConfigRelease(font);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    CCBMFontConfiguration* font = FNTConfigLoadFile(path);
    // Every thread got the one object the table holds. After every retain was matched by a
    // release, only the table's reference remains.
    for (CCBMFontConfiguration* s : seen) EXPECT_EQ(s, font);
    EXPECT_EQ(font->retainCount(), 1u);
}

}  // namespace
}  // namespace glimward::test
