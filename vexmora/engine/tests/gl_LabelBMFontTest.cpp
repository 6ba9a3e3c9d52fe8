// Bitmap-font labels: glyph placement from the font's metrics, line breaks, wrapping, alignment,
// sprite reuse, and fonts that are broken or lack a glyph. Drawn offscreen and read back.
#include "CCLabelBMFont.h"
#include "CCSprite.h"
#include "LabelGLSupport.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/LogCapture.h"

namespace labeltest {
namespace {

// Fixture over GLLabelTest that adds helpers to reach glyph sprites and the laid-out text.
class LabelBMFontTest : public GLLabelTest {
protected:
    // Glyph sprites are children tagged with their character's index in the text. A character that
    // gets no sprite leaves a gap in the tags.
    static CCSprite* glyph(CCLabelBMFont* label, int tag) { return static_cast<CCSprite*>(label->getChildByTag(tag)); }
    // Returns the text as laid out, including any line feeds that wrapping inserted.
    static std::u16string laidOut(CCLabelBMFont* label) { return label->getLaidOutString(); }
    // Lines of the laid-out text as plain ASCII.
    static std::vector<std::string> lines(CCLabelBMFont* label) {
        // Starts with one empty line, and each line feed opens the next one. So "a\n" gives {"a",
        // ""} and "ab\n\ncd" gives {"ab", "", "cd"}.
        std::vector<std::string> out(1);
        for (char16_t c : label->getLaidOutString()) {
            if (c == u'\n') out.emplace_back();
            else out.back() += static_cast<char>(c);
        }
        return out;
    }
};

// Uses the bundle's chatFont.fnt to compare sprite placement against the font's own metrics.
TEST_F(LabelBMFontTest, BundleFontPlacesGlyphsByOffsetAndAdvanceWithoutKerning) {
    CCLabelBMFont* label = CCLabelBMFont::create("AV", "chatFont.fnt");
    ASSERT_NE(label, nullptr);
    CCBMFontConfiguration* font = label->getConfiguration();
    const BMFontDef* a = font->fontDefForChar('A');
    const BMFontDef* v = font->fontDefForChar('V');
    ASSERT_TRUE(a && v);
    // The A–V pair carries kerning, so the x check for V below tells whether kerning was applied
    // or skipped.
    EXPECT_NE(font->kerningAmount('A', 'V'), 0) << "the bundle font carries kerning pairs";
    // The font's common line height, which places glyphs measured down from the top of the line.
    const float h = static_cast<float>(font->m_uCommonHeight);

    // A sprite is positioned by its centre: x offset plus half the glyph width.
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPosition().x, a->xOffset + a->rect.size.width / 2);
    // y is counted down from the line top. It is the line height minus the y offset minus half the
    // glyph height.
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPosition().y, h - a->yOffset - a->rect.size.height / 2);
    // the pair's kerning is not applied: V starts one full advance of A later
    EXPECT_FLOAT_EQ(glyph(label, 1)->getPosition().x, a->xAdvance + v->xOffset + v->rect.size.width / 2);
    // The content size is the sum of both advances by one line height.
    EXPECT_TRUE(label->getContentSize().equals(CCSize(a->xAdvance + v->xAdvance, h)));
    // Each sprite shows exactly its glyph's rectangle from the font page.
    EXPECT_TRUE(glyph(label, 0)->getTextureRect().equals(a->rect));
    EXPECT_TRUE(label->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_STREQ(label->getString(), "AV");
}

TEST_F(LabelBMFontTest, DrawsTheGlyphsWhereTheyArePlacedInTheLabelsColour) {
    CCLabelBMFont* label = CCLabelBMFont::create("I", "bigFont.fnt");
    ASSERT_NE(label, nullptr);
    // With anchor (0, 0) at (20, 20), label-local points map to the screen shifted by 20 on both
    // axes.
    label->setAnchorPoint(CCPoint(0, 0));
    label->setPosition(CCPoint(20, 20));
    label->setColor(ccColor3B{255, 0, 0});
    label->visit();
    const BMFontDef* i = label->getConfiguration()->fontDefForChar('I');
    const CCPoint centre = glyph(label, 0)->getPosition();
    const int cx = 20 + static_cast<int>(centre.x), cy = 20 + static_cast<int>(centre.y);
    const int halfW = static_cast<int>(i->rect.size.width / 2), halfH = static_cast<int>(i->rect.size.height / 2);
    const Pixel middle = pixel(cx, cy);
    EXPECT_GT(middle[0], 150) << "the stem of the I is drawn at its sprite";
    // A strong red value with little green shows that the label's red colour tinted the white
    // glyph.
    EXPECT_LT(middle[1], 40) << "in the label's colour";
    // Some pixel inside the glyph's rectangle around that centre is lit.
    EXPECT_GT(litPixels(cx - halfW, cy - halfH, cx + halfW + 1, cy + halfH + 1), 0);
    const int width = static_cast<int>(label->getContentSize().width);
    // Leaves a 2-pixel margin right of the label's width, then expects nothing drawn beyond it.
    EXPECT_EQ(litPixels(20 + width + 2, 0, kSize, kSize), 0) << "nothing drawn past the label";
    // Nothing is drawn left of x = 18, just before the label's origin at 20.
    EXPECT_EQ(litPixels(0, 0, 18, kSize), 0);
}

TEST_F(LabelBMFontTest, LineFeedsStackLinesTopDown) {
    // The numbers below assume the box font's 12-unit line height and 10-unit advance. A glyph
    // centre sits 5 units below its line top.
    const std::string font = writeBoxFont("lines", "ab");
    struct Case {
        const char* text;
        float height;
    };
    // A trailing line feed adds no height ("a\n" stays 12), but an empty line between two lines
    // does ("a\n\nb" is 36).
    for (const Case& c : {Case{"ab", 12}, {"a\nb", 24}, {"a\n", 12}, {"a\n\nb", 36}}) {
        CCLabelBMFont* label = CCLabelBMFont::create(c.text, font.c_str());
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.height) << c.text;
    }
    CCLabelBMFont* label = CCLabelBMFont::create("a\nb", font.c_str());
    // With two lines the height is 24, so 'a' sits one line above 'b', at 24 - 5 versus 12 - 5.
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPosition().y, 12 + 12 - 5) << "a on the upper line";
    EXPECT_FLOAT_EQ(glyph(label, 2)->getPosition().y, 12 - 5);
    // Tag 1 is the line feed, which takes an index but no sprite.
    EXPECT_EQ(label->getChildByTag(1), nullptr) << "a line feed gets no sprite";

    label->setAnchorPoint(CCPoint(0, 0));
    label->setPosition(CCPoint(10, 10));
    label->visit();
    // With the label at (10, 10), the point x = 15 lies inside each 10-wide glyph, 5 units above
    // its line's base.
    EXPECT_TRUE(near(pixel(15, 10 + 12 + 5), {255, 255, 255, 255})) << "a drawn on the upper line";
    EXPECT_TRUE(near(pixel(15, 10 + 5), {255, 255, 255, 255})) << "b drawn on the lower line";
    // x = 25 is past the single glyph on the lower line, so it stays black.
    EXPECT_TRUE(near(pixel(25, 10 + 5), {0, 0, 0, 255}));
}

TEST_F(LabelBMFontTest, WrapsAtTheWidthByWordsOrInsideWords) {
    // Every glyph, the space included, advances 10 units.
    const std::string font = writeBoxFont("wrap", "abcdefgh ");
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        float width;
        bool breakWithoutSpace;
        V expected;
    };
    // "aaaa bbbbbbbb" is 130 wide. At 100 it breaks at the space, which is dropped. At 50 with
    // breaking inside words, each line takes five glyphs and the first keeps its space. Width 0
    // means no wrapping.
    const Case cases[] = {
        {"aaaa bbbbbbbb", 100, false, V{"aaaa", "bbbbbbbb"}},
        {"aaaa bbbbbbbb", 50, true, V{"aaaa ", "bbbbb", "bbb"}},
        {"ab cd", 0, false, V{"ab cd"}},
        // every character survives two line feeds in a row
        {"ab\n\ncd", 100, false, V{"ab", "", "cd"}},
        {"ab\n\ncd", 100, true, V{"ab", "", "cd"}},
    };
    for (const Case& c : cases) {
        CCLabelBMFont* label = CCLabelBMFont::create(c.text, font.c_str());
        ASSERT_NE(label, nullptr);
        // The break mode is set before the width, so the wrap at setWidth already uses it.
        label->setLineBreakWithoutSpace(c.breakWithoutSpace);
        label->setWidth(c.width);
        EXPECT_EQ(lines(label), c.expected) << c.text << " at " << c.width;
        // getString reports the text as passed in, without the line feeds that wrapping added.
        EXPECT_STREQ(label->getString(), c.text) << "the text as set, not as wrapped";
    }
}

TEST_F(LabelBMFontTest, GlyphWiderThanTheLineIsPlacedAfterOneBreak) {
    const std::string font = writeBoxFont("narrow", "ab");
    CCLabelBMFont* label = CCLabelBMFont::create("abab", font.c_str());
    label->setLineBreakWithoutSpace(true);
    // A width of 5 is narrower than one 10-unit glyph. Each line still takes exactly one glyph,
    // with no empty lines.
    label->setWidth(5);
    EXPECT_EQ(lines(label), (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST_F(LabelBMFontTest, RightAndCentreAlignmentMoveEachLine) {
    const std::string font = writeBoxFont("align", "ab");
    // Width -1 means no wrapping. The last argument selects the alignment: 2 here for right, 1
    // below for centre.
    CCLabelBMFont* right = CCLabelBMFont::create("aaa\nb", font.c_str(), -1, 2);
    ASSERT_NE(right, nullptr);
    const float width = right->getContentSize().width;
    // The label is as wide as its longest line, "aaa", 3 × 10.
    EXPECT_FLOAT_EQ(width, 30);
    // Tag 2 (the last 'a') and tag 4 ('b') both end flush at 30: centre plus half a glyph.
    for (int tag : {2, 4}) EXPECT_FLOAT_EQ(glyph(right, tag)->getPosition().x + 5, width) << tag;
    CCLabelBMFont* centre = CCLabelBMFont::create("aaa\nb", font.c_str(), -1, 1);
    // Centred in 30, the 10-wide 'b' starts at 10, so its centre is at 15.
    EXPECT_FLOAT_EQ(glyph(centre, 4)->getPosition().x, 15);
}

TEST_F(LabelBMFontTest, ShorterTextHidesLeftoverSpritesAndEmptyTextKeepsTheSize) {
    const std::string font = writeBoxFont("digits", "0123456789");
    CCLabelBMFont* label = CCLabelBMFont::create("12345", font.c_str());
    ASSERT_NE(label, nullptr);
    CCSprite* first = glyph(label, 0);
    label->setString("7");
    // Setting a shorter text keeps the sprite objects under the same tags.
    EXPECT_EQ(glyph(label, 0), first) << "sprites are reused by tag";
    EXPECT_TRUE(glyph(label, 0)->isVisible());
    for (int tag = 1; tag <= 4; ++tag) {
        ASSERT_NE(glyph(label, tag), nullptr);
        // Sprites for characters past the new end stay as children but are hidden.
        EXPECT_FALSE(glyph(label, tag)->isVisible()) << tag;
    }
    // All five sprites from "12345" remain children.
    EXPECT_EQ(label->getChildrenCount(), 5u);
    label->setString("");
    EXPECT_FALSE(glyph(label, 0)->isVisible());
    // The empty text hides every sprite and keeps the size of "7", one glyph by one line.
    EXPECT_TRUE(label->getContentSize().equals(CCSize(10, 12))) << "the empty text keeps the last size";
}

TEST_F(LabelBMFontTest, ContentScaleTwoHalvesPointsAndRects) {
    // Adds a 'B' glyph with x offset -1, y offset 6 and a 20 x 24 rectangle at page x 30. At scale
    // 1 its centre is at x = -1 + 10 = 9 and y = 12 - 6 - 12 = -6.
    const std::string font = writeBoxFont("scale", "a", "char id=66 x=30 y=0 width=20 height=24 xoffset=-1 "
                                                        "yoffset=6 xadvance=20 page=0 chnl=0\n");
    CCLabelBMFont* one = CCLabelBMFont::create("B", font.c_str());
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(glyph(one, 0)->getPosition().equals(CCPoint(9, -6)))
        << glyph(one, 0)->getPosition().x << "," << glyph(one, 0)->getPosition().y;
    // At content scale 2 the font's pixel values count half in points.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    CCLabelBMFont* two = CCLabelBMFont::create("B", font.c_str());
    // Every value is halved, so the centre moves to (4.5, -3).
    EXPECT_TRUE(glyph(two, 0)->getPosition().equals(CCPoint(4.5f, -3)));
    // The rectangle in points is (30, 0, 20, 24) / 2.
    EXPECT_TRUE(glyph(two, 0)->getTextureRect().equals(CCRect(15, 0, 10, 12)));
}

// A memory warning purges the director's cached data: the next label reads its font file again.
TEST_F(LabelBMFontTest, DirectorPurgeMakesTheNextLabelReadItsFontAgain) {
    const std::string font = writeBoxFont("purged", "ab");
    // The first creation caches the parsed font under its file name.
    ASSERT_NE(CCLabelBMFont::create("ab", font.c_str()), nullptr);
    // Rewrites the same file with an extra 'c' glyph.
    writeBoxFont("purged", "abc");
    CCLabelBMFont* cached = CCLabelBMFont::create("abc", font.c_str());
    ASSERT_NE(cached, nullptr);
    // The cached font is still used, so 'c' takes no room and "abc" is as wide as "ab".
    EXPECT_FLOAT_EQ(cached->getContentSize().width, 20) << "the cached font has no \"c\"";
    // After the purge the cached font is gone, so the next create parses the rewritten file and
    // counts 'c' too.
    CCDirector::sharedDirector()->purgeCachedData();
    CCLabelBMFont* reread = CCLabelBMFont::create("abc", font.c_str());
    ASSERT_NE(reread, nullptr);
    EXPECT_FLOAT_EQ(reread->getContentSize().width, 30);
}

TEST_F(LabelBMFontTest, MissingGlyphIsSkippedWithOneLogLine) {
    const std::string font = writeBoxFont("missing", "ab");
    // Collects the lines logged while it is in scope.
    platform::LogCapture log;
    CCLabelBMFont* label = CCLabelBMFont::create("a?b", font.c_str());
    ASSERT_NE(label, nullptr);
    int missing = 0;
    // Character 63 is '?'. Each log line that names it is counted.
    for (const std::string& line : log.lines) missing += line.find("no glyph for character 63") != std::string::npos;
    EXPECT_EQ(missing, 1) << "one line although the label lays out several times";
    EXPECT_EQ(label->getChildByTag(1), nullptr);
    // 'b' sits at 15, the centre of the second 10-unit slot, so the '?' took no advance.
    EXPECT_FLOAT_EQ(glyph(label, 2)->getPosition().x, 15) << "the missing character takes no room";
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20);
}

TEST_F(LabelBMFontTest, BrokenFontsFailCreationWithALogLine) {
    platform::LogCapture log;
    // A font with a line height and a glyph but no page line.
    const std::string noPage = path("nopage.fnt");
    std::ofstream(noPage) << "common lineHeight=12\nchar id=97 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n";
    // A box font with an extra glyph whose id is 99999.
    const std::string badId = writeBoxFont("badid", "a", "char id=99999 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
                                                         "xadvance=1\n");
    const std::string noImage = path("noimage.fnt");
    // A font whose page names an image that does not exist.
    std::ofstream(noImage) << "common lineHeight=12\npage id=0 file=\"absent.png\"\n";
    // The last case is a font file that is itself absent.
    for (const std::string& file : {noPage, badId, noImage, path("absent.fnt")}) {
        // The log is cleared for each file, so each failure must log on its own.
        log.lines.clear();
        EXPECT_EQ(CCLabelBMFont::create("a", file.c_str()), nullptr) << file;
        EXPECT_FALSE(log.lines.empty()) << file;
    }
}

// A hostile title costs a bounded number of glyphs; the cut never splits a character.
TEST_F(LabelBMFontTest, TextLongerThanTheCapIsCutWithALogLine) {
    // The case of exactly kMaxTextLength bytes must be kept whole and must log nothing.
    const std::string font = writeBoxFont("long", "a");
    struct Case {
        std::string text;
        std::size_t kept;  // bytes
    };
    std::string euros;
    for (int i = 0; i < 3000; ++i) euros += "\xE2\x82\xAC";  // 9000 bytes of three-byte characters
    // Three cases: a 200000-byte text is cut to kMaxTextLength. The euro text is cut two bytes
    // short of it, which keeps the cut on a character boundary. Text exactly at the cap is kept.
    for (const Case& c : {Case{std::string(200000, 'a'), CCLabelBMFont::kMaxTextLength},
                          {euros, CCLabelBMFont::kMaxTextLength - 2},
                          {std::string(CCLabelBMFont::kMaxTextLength, 'a'), CCLabelBMFont::kMaxTextLength}}) {
        platform::LogCapture log;
        // Processor time, so other work on the machine does not count: about half a second under the sanitizers.
        const std::clock_t started = std::clock();
        CCLabelBMFont* label = CCLabelBMFont::create(c.text.c_str(), font.c_str());
        ASSERT_NE(label, nullptr);
        label->setString(c.text.c_str());  // the same text again reuses the glyphs
        const double seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
        // The bound is generous. It catches runaway layout, not small slowdowns.
        EXPECT_LT(seconds, 10.0) << c.text.size() << " bytes";
        EXPECT_EQ(std::string(label->getString()), c.text.substr(0, c.kept));
        // The glyph sprites never outnumber the cap, even for the 200000-byte text.
        EXPECT_LE(label->getChildrenCount(), CCLabelBMFont::kMaxTextLength);
        // The log line naming the kept length appears exactly when text was cut.
        EXPECT_EQ(log.contains("is cut to " + std::to_string(c.kept)), c.text.size() > c.kept) << log.all();
    }
}

// Glyph sprites are found by index, not by searching the children per character.
TEST_F(LabelBMFontTest, LayoutTimeGrowsInLineWithTheText) {
    // The text uses spaces so that the 200-unit width wraps by words.
    const std::string font = writeBoxFont("linear", "ab ");
    auto secondsFor = [&font](std::size_t length) {
        std::string text;
        while (text.size() < length) text += "ab ab ";
        text.resize(length);
        const std::clock_t started = std::clock();
        CCLabelBMFont* label = CCLabelBMFont::create(text.c_str(), font.c_str(), 200, 1);
        EXPECT_NE(label, nullptr);
        label->setString(text.c_str());
        return static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    };
    // Times a text of 800 characters and one ten times longer.
    const double small = secondsFor(800), large = secondsFor(8000);
    std::printf("800 characters %.3f s, 8000 characters %.3f s\n", small, large);
    // Ten times the text may take at most 30 times as long, plus 0.05 s for timer noise. A cost
    // that grew with the square would come near 100 times.
    EXPECT_LT(large, 30 * small + 0.05);
}

// Names inside a font file are data: they may not lead out of the font's folder.
TEST_F(LabelBMFontTest, PageNamesThatLeaveTheFolderAreRefused) {
    // Covers a relative climb, an absolute path, and a climb that starts inside a subfolder.
    for (const char* page : {"../../../../etc/passwd", "/etc/passwd", "fonts/../../x.png"}) {
        const std::string fnt = path("climb.fnt");
        std::ofstream(fnt) << "common lineHeight=12\npage id=0 file=\"" << page
                           << "\"\nchar id=97 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n";
        // Drops the cached font configurations, so each rewrite of climb.fnt is parsed afresh.
        FNTConfigRemoveCache();
        platform::LogCapture log;
        EXPECT_EQ(CCLabelBMFont::create("a", fnt.c_str()), nullptr) << page;
        // The refusal must be logged along with the null result.
        EXPECT_TRUE(log.contains("leaves the folder")) << page << "\n" << log.all();
    }
}

// On a "-hd" screen a damaged "-hd" font or page makes the font standard, page and glyphs together.
TEST_F(LabelBMFontTest, DamagedHdFontFallsBackToTheStandardFont) {
    // At scale 2, file lookups prefer the "-hd" variant.
    CCFileUtils::setContentScaleFactor(2);
    struct Case {
        const char* name;
        bool damagedFont, damagedPage;
        bool standard;
    };
    for (const Case& c : {Case{"goodpair", false, false, false}, {"brokenfont", true, false, true},
                          {"brokenpage", false, true, true}}) {
        const std::string name = c.name;
        // Writes the standard font and its page, then an "-hd" pair.
        const std::string standard = writeBoxFont(name, "ab");
        writeBoxFont(name + "-hd", "ab");
        // Overwrites the "-hd" font with bytes that do not parse.
        if (c.damagedFont) std::ofstream(path(name + "-hd.fnt")) << "\x01\x02 not a font";
        // Overwrites the "-hd" page so it does not load as an image.
        if (c.damagedPage) std::ofstream(path(name + "-hd.png")) << "not a picture";
        platform::LogCapture log;
        CCLabelBMFont* label = CCLabelBMFont::create("ab", standard.c_str());
        ASSERT_NE(label, nullptr) << c.name << "\n" << log.all();
        // The path of the page image the font configuration settled on.
        const std::string page = label->getConfiguration()->m_sAtlasName;
        // With either "-hd" file damaged, the page must be the standard one. Otherwise it must be
        // the "-hd" one.
        EXPECT_EQ(page, path(name + (c.standard ? ".png" : "-hd.png"))) << c.name;
        // The label's texture is the cached texture for that same page, so the glyph rectangles
        // and the image come from one font.
        EXPECT_EQ(label->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey(page.c_str())) << c.name;
        EXPECT_EQ(log.contains("the standard-resolution"), c.standard) << c.name << "\n" << log.all();
    }
    // Sets the file lookup scale back to 1.
    CCFileUtils::setContentScaleFactor(1);
}

}  // namespace
}  // namespace labeltest
