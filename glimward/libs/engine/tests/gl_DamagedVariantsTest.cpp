// At content scale 2, a damaged "-hd" file of the bundle (sheet, its texture, font, picture) is
// passed over for its standard-resolution file with one log line that gives the reason: the
// standard sheet's frames sit on the standard texture, the font reads, the picture loads.
#include <filesystem>
#include <functional>

#include "labels/CCBMFontConfiguration.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCPVRPrefetch.h"
#include "textures/CCTexture2D.h"
#include "TextureTestSupport.h"
#include "platform/FileIO.h"
#include "tools/bundlegen/Manifest.h"

namespace glimward::test {
namespace {

namespace fs = std::filesystem;

class DamagedVariantsTest : public TextureGLTest {
protected:
    void SetUp() override {
        TextureGLTest::SetUp();
        // The generated bundle as links, so that a test may put a damaged file in one's place.
        for (const fs::directory_entry& entry : fs::directory_iterator(GLIMWARD_BUNDLE_DIR)) {
            fs::remove(fs::path(bundle_) / entry.path().filename());
            fs::create_symlink(entry.path(), fs::path(bundle_) / entry.path().filename());
        }
        __ccContentScaleFactor = 2;
        // Its one line at start-up stays out of the lines each case counts.
        CCConfiguration::sharedConfiguration();
    }
    void TearDown() override {
        __ccContentScaleFactor = 1;
        CCFileUtils::forgetDamagedVariants();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        FNTConfigRemoveCache();
        fs::remove_all(bundle_);
        TextureGLTest::TearDown();
    }
    void damage(const std::string& name) {
        fs::remove(fs::path(bundle_) / name);
        writeFile(bundle_ + "/" + name, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'});
    }
    const bundlegen::SheetSpec* sheet(const std::string& name) {
        for (const bundlegen::SheetSpec& s : manifest_.sheets)
            if (s.name == name) return &s;
        return nullptr;
    }
    bundlegen::Manifest manifest_;
};

TEST_F(DamagedVariantsTest, ADamagedHdFileFallsBackToTheStandardFile) {
    std::string error;
    ASSERT_TRUE(bundlegen::loadManifest(GLIMWARD_MANIFEST, manifest_, error)) << error;
    struct Case {
        const char* damaged;
        std::function<void()> check;
    };
    auto sheetReads = [this](const std::string& name) {
        return [this, name] {
            const bundlegen::SheetSpec* spec = sheet(name);
            ASSERT_NE(spec, nullptr) << name;
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name + ".plist");
            for (const bundlegen::FrameSpec& frame : spec->frames) {
                CCSpriteFrame* found = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.name);
                ASSERT_NE(found, nullptr) << frame.name;
                // The standard sheet's frames on its own texture, both at the "-hd" sheet's pixels.
                EXPECT_NEAR(found->rectInPixels().size.width, 2 * frame.width, 2) << frame.name;
                EXPECT_NEAR(found->rectInPixels().size.height, 2 * frame.height, 2) << frame.name;
                EXPECT_LE(found->rectInPixels().origin.x + found->rectInPixels().size.width,
                          found->texture()->pixelsWide())
                    << frame.name;
                EXPECT_EQ(found->texture()->resolutionType(), kCCResolutionStandard) << frame.name;
            }
        };
    };
    // The title's and the level's way: the caller loads the picture, then the sheet onto it.
    auto sheetReadsOnto = [this, sheetReads](const std::string& name) {
        return [this, name, sheetReads] {
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(name + ".pvr.ccz");
            ASSERT_NE(texture, nullptr);
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name + ".plist", texture);
            sheetReads(name)();
            const bundlegen::SheetSpec* spec = sheet(name);
            CCSpriteFrame* found =
                CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spec->frames.front().name);
            EXPECT_EQ(found->texture(), texture) << "the caller's texture holds the standard picture";
        };
    };
    const Case cases[] = {
        {"MenuSheet-hd.plist", sheetReads("MenuSheet")},
        {"MenuSheet-hd.pvr.ccz", sheetReads("MenuSheet")},
        {"MenuSheet-hd.plist", sheetReadsOnto("MenuSheet")},
        {"MenuSheet-hd.pvr.ccz", sheetReadsOnto("MenuSheet")},
        {"LevelTiles_01-hd.plist", sheetReadsOnto("LevelTiles_01")},
        {"LevelTiles_01-hd.pvr.ccz", sheetReads("LevelTiles_01")},
        // Read ahead on a worker, as a level's sheets are: the worker's reader line is not a second one.
        {"LevelTiles_01-hd.pvr.ccz",
         [this, sheetReads] {
             CCPVRPrefetch::start({bundle_ + "/LevelTiles_01-hd.pvr.ccz"});
             sheetReads("LevelTiles_01")();
             CCPVRPrefetch::drop();
         }},
        {"CommonSheet_01-hd.plist", sheetReads("CommonSheet_01")},
        {"goldFont-hd.fnt",
         [this] {
             CCBMFontConfiguration* font = FNTConfigLoadFile("goldFont.fnt");
             ASSERT_NE(font, nullptr);
             EXPECT_EQ(font->atlasName(), bundle_ + "/goldFont.png");
         }},
        {"Default-hd.png",
         [] {
             CCTexture2D* picture = CCTextureCache::sharedTextureCache()->addImage("Default.png");
             ASSERT_NE(picture, nullptr);
             EXPECT_EQ(picture->resolutionType(), kCCResolutionStandard);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        damage(c.damaged);
        LogLines log;
        c.check();
        EXPECT_EQ(log.count(std::string(c.damaged) + " is damaged; the standard-resolution"), 1) << log.all();
        EXPECT_EQ(log.lines.size(), 1u) << "one line for one fallback:\n" << log.all();
        EXPECT_EQ(log.count("is used instead ("), 1) << "the line gives the reason:\n" << log.all();
        fs::remove(fs::path(bundle_) / c.damaged);
        fs::create_symlink(fs::path(GLIMWARD_BUNDLE_DIR) / c.damaged, fs::path(bundle_) / c.damaged);
        CCFileUtils::forgetDamagedVariants();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        FNTConfigRemoveCache();
    }
}

// A missing "-hd" file is said once too, and its standard file stands in with its partner, at the
// "-hd" file's pixels.
TEST_F(DamagedVariantsTest, AMissingHdFileIsSaidOnceAndItsPairStandsIn) {
    std::string error;
    ASSERT_TRUE(bundlegen::loadManifest(GLIMWARD_MANIFEST, manifest_, error)) << error;
    const bundlegen::SheetSpec* menu = sheet("MenuSheet");
    ASSERT_NE(menu, nullptr);
    const bundlegen::FrameSpec& play = menu->frames.front();
    std::string hdText;
    ASSERT_TRUE(platform::readFile(std::string(GLIMWARD_BUNDLE_DIR) + "/goldFont-hd.fnt", hdText, 1 << 20));
    CCBMFontConfiguration hdFont;
    ASSERT_TRUE(hdFont.parseConfigString(hdText, std::string(GLIMWARD_BUNDLE_DIR) + "/goldFont-hd.fnt"));
    for (const char* missing : {"MenuSheet-hd.plist", "MenuSheet-hd.pvr.ccz", "goldFont-hd.fnt", "goldFont-hd.png"}) {
        SCOPED_TRACE(missing);
        fs::remove(fs::path(bundle_) / missing);
        LogLines log;
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("MenuSheet.pvr.ccz");
        ASSERT_NE(texture, nullptr);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("MenuSheet.plist", texture);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(play.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(frame->rectInPixels().size.width, 2 * play.width, 2);
        CCBMFontConfiguration* font = FNTConfigLoadFile("goldFont.fnt");
        ASSERT_NE(font, nullptr);
        CCTexture2D* page = CCTextureCache::sharedTextureCache()->addImage(font->atlasName());
        ASSERT_NE(page, nullptr);
        const bool menuStandard = std::string(missing).rfind("MenuSheet", 0) == 0;
        EXPECT_EQ(texture->resolutionType(), menuStandard ? kCCResolutionStandard : kCCResolutionRetinaDisplay);
        EXPECT_EQ(page->resolutionType(), menuStandard ? kCCResolutionRetinaDisplay : kCCResolutionStandard);
        // The glyphs keep the "-hd" font's pixels, whichever font was read.
        EXPECT_NEAR(font->commonHeight(), hdFont.commonHeight(), 2);
        EXPECT_NEAR(font->BMFontArray()['0'].xAdvance, hdFont.BMFontArray()['0'].xAdvance, 2);
        EXPECT_NEAR(font->BMFontArray()['0'].rect.size.width, hdFont.BMFontArray()['0'].rect.size.width, 2);
        EXPECT_EQ(log.count(std::string(missing) + " is missing; the standard-resolution"), 1) << log.all();
        EXPECT_EQ(log.lines.size(), 1u) << log.all();
        fs::create_symlink(fs::path(GLIMWARD_BUNDLE_DIR) / missing, fs::path(bundle_) / missing);
        CCFileUtils::forgetDamagedVariants();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        FNTConfigRemoveCache();
    }
}

// The reason in a fallback's line names the file that was read: the damaged "-hd" one.
TEST_F(DamagedVariantsTest, TheFallbackReasonNamesTheDamagedFile) {
    fs::remove(fs::path(bundle_) / "goldFont-hd.fnt");
    writeFile(bundle_ + "/goldFont-hd.fnt", Bytes{0xff, 0xfe, 0x80, 0x81, 0xc3, 0x28});
    LogLines log;
    ASSERT_NE(FNTConfigLoadFile("goldFont.fnt"), nullptr);
    EXPECT_EQ(log.count("goldFont-hd.fnt: is not UTF-8 text"), 1) << log.all();
    EXPECT_EQ(log.lines.size(), 1u) << log.all();
}

// With no "-hd" file to fall back to, a damaged sheet or picture still says why it is not loaded.
TEST_F(DamagedVariantsTest, ADamagedStandardFileStillSaysWhy) {
    __ccContentScaleFactor = 1;
    struct Case {
        const char* damaged;
        const char* reason;
        std::function<void()> load;
    };
    const Case cases[] = {
        {"MenuSheet.plist", "No document element",
         [] { CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("MenuSheet.plist"); }},
        {"MenuSheet.pvr.ccz", "is not a CCZ file",
         [] { EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("MenuSheet.pvr.ccz"), nullptr); }},
        {"Default.png", "unknown image format",
         [] { EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("Default.png"), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        damage(c.damaged);
        LogLines log;
        c.load();
        EXPECT_GE(log.count(c.reason), 1) << log.all();
        EXPECT_EQ(log.count("is used instead"), 0) << log.all();
        fs::remove(fs::path(bundle_) / c.damaged);
        fs::create_symlink(fs::path(GLIMWARD_BUNDLE_DIR) / c.damaged, fs::path(bundle_) / c.damaged);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
    }
}

// A damaged "-hd" page beside a good "-hd" font: its glyph rectangles fit that page only, so the
// font falls back whole to the standard font and page, with one log line, and a label draws from it.
TEST_F(DamagedVariantsTest, ADamagedHdPageTakesItsFontBackToTheStandardFont) {
    damage("goldFont-hd.png");
    LogLines log;
    CCBMFontConfiguration* font = FNTConfigLoadFile("goldFont.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->atlasName(), bundle_ + "/goldFont.png");
    CCTexture2D* page = CCTextureCache::sharedTextureCache()->addImage(font->atlasName());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->resolutionType(), kCCResolutionStandard);
    EXPECT_EQ(log.count("goldFont-hd.png is damaged; the standard-resolution"), 1) << log.all();
    EXPECT_EQ(log.count("CCFileUtils:"), 1) << log.all();
    EXPECT_EQ(log.count("CCBMFontConfiguration:"), 0) << log.all();
}

}  // namespace
}  // namespace glimward::test
