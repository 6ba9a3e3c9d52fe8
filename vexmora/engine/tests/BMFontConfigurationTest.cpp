// The ".fnt" reader: the fields each line gives, the shared cache, and malformed files refused.
#include "CCBMFontConfiguration.h"
#include "FileTestSupport.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempFolder;

namespace {

// kGoodFont puts every line kind into one file, along with several edge cases: two page lines with
// the same id, both "\n" and "\r\n" endings, runs of spaces between fields, a blank line, an
// xadvance too big for 16 bits, and count lines that the test expects to yield no glyph.
const char* const kGoodFont =
    "info face=\"Test\" size=32 bold=0 padding=1,2,3,4 spacing=2,2\n"
    "common lineHeight=38 base=30 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"first.png\"\n"
    "page id=0 file=\"second.png\"\n"
    "chars count=3\n"
    "char id=65 x=1 y=2 width=20 height=24 xoffset=-3 yoffset=6 xadvance=70000 page=0 chnl=0\n"
    "char id=66   x=30 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=11 page=0 chnl=0\r\n"
    "\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

class BMFontConfigurationTest : public PoolTest {
protected:
    // The shared cache is purged before PoolTest's teardown, so each test begins with no
    // configuration left from an earlier test.
    void TearDown() override {
        FNTConfigRemoveCache();
        PoolTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) { return folder.write(name, text); }
    TempFolder folder{"fnt"};
};

TEST_F(BMFontConfigurationTest, ReadsEveryLineKind) {
    CCBMFontConfiguration* font = CCBMFontConfiguration::create(write("good.fnt", kGoodFont).c_str());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_uCommonHeight, 38u);
    EXPECT_EQ(font->m_tPadding.top, 1);
    EXPECT_EQ(font->m_tPadding.right, 2);
    EXPECT_EQ(font->m_tPadding.bottom, 3);
    EXPECT_EQ(font->m_tPadding.left, 4);
    // The atlas name is the page file resolved beside the .fnt file. The second page line replaces
    // the first even though both use id 0.
    EXPECT_EQ(font->m_sAtlasName, folder / "second.png") << "the last page line wins";
    EXPECT_EQ(font->glyphCount(), 2u) << "the count lines are no glyphs";

    const BMFontDef* a = font->fontDefForChar('A');
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->rect.equals(CCRect(1, 2, 20, 24)));
    EXPECT_EQ(a->xOffset, -3);
    EXPECT_EQ(a->yOffset, 6);
    // 70000 is larger than 65535, and 70000 - 65536 = 4464.
    EXPECT_EQ(a->xAdvance, 4464) << "the low 16 bits of 70000";
    ASSERT_NE(font->fontDefForChar('B'), nullptr);
    EXPECT_EQ(font->fontDefForChar('B')->xAdvance, 11);
    EXPECT_EQ(font->fontDefForChar('C'), nullptr);

    ASSERT_EQ(font->kerningCount(), 1u);
    // The key packs both glyphs into one int: (65 << 16) | 86 = 4259840 + 86 = 4259926. Order
    // matters, so the pair (86, 65) has its own key and finds no amount.
    EXPECT_EQ(font->m_pKerningDictionary.begin()->first, 4259926);
    EXPECT_EQ(font->kerningAmount(65, 86), -2);
    EXPECT_EQ(font->kerningAmount(86, 65), 0);
}

TEST_F(BMFontConfigurationTest, CacheSharesOneConfigurationUntilPurged) {
    const std::string path = write("shared.fnt", kGoodFont);
    CCBMFontConfiguration* first = FNTConfigLoadFile(path.c_str());
    ASSERT_NE(first, nullptr);
    // The extra retain keeps first alive through the purge. Without it, a fresh parse could reuse
    // the same address, and the EXPECT_NE below would prove nothing.
    first->retain();
    EXPECT_EQ(FNTConfigLoadFile(path.c_str()), first);
    FNTConfigRemoveCache();
    CCBMFontConfiguration* again = FNTConfigLoadFile(path.c_str());
    EXPECT_NE(again, first) << "a purge makes the next load parse again";
    first->release();
}

TEST_F(BMFontConfigurationTest, MalformedFilesFailWithOneLogLine) {
    // head supplies valid common and page lines, so each case that uses it fails only on its own
    // added line.
    const std::string head = "common lineHeight=38\npage id=0 file=\"p.png\"\n";
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"nopage", "common lineHeight=38\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
         "no page image"},
        {"unquoted", "page id=0 file=p.png\n", "quoted"},
        {"badnumber", head + "char id=65 x=zero y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", "bad number"},
        {"missingfield", head + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0\n", "bad number"},
        {"hugenumber", head + "char id=65 x=0 y=0 width=1 height=1 xoffset=99999999999 yoffset=0 xadvance=1\n",
         "bad number"},
        {"bigid", head + "char id=70000 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", "out of range"},
        {"negativeid", head + "char id=-1 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", "out of range"},
        {"negativerect", head + "char id=65 x=0 y=0 width=-4 height=1 xoffset=0 yoffset=0 xadvance=1\n", "negative"},
        {"badheight", "common lineHeight=tall\npage id=0 file=\"p.png\"\n", "lineHeight"},
        {"badkerning", head + "kerning first=65 second=x amount=1\n", "kerning"},
        {"empty", "", "no page image"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh capture, so the single-line check counts only what this one load
        // logged.
        LogCapture log;
        const std::string path = write(std::string(c.name) + ".fnt", c.text);
        EXPECT_EQ(FNTConfigLoadFile(path.c_str()), nullptr) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << ": " << log.lines[0];
    }
    LogCapture log;
    EXPECT_EQ(FNTConfigLoadFile((folder / "missing.fnt").c_str()), nullptr);
    EXPECT_TRUE(log.contains("cannot read"));
    // Loading the missing file a second time must fail again, rather than hand back a cached
    // entry.
    EXPECT_EQ(FNTConfigLoadFile((folder / "missing.fnt").c_str()), nullptr) << "failures are not cached";
}

}  // namespace
