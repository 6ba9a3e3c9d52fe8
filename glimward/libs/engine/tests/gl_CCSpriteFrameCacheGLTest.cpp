/*
 * Checks the sprite frame cache against real GL textures. Each test writes plist sheets and image
 * files into the test bundle, loads a sheet through the shared cache, and then checks which cached
 * texture a frame uses, the frame's rect in points and how many log lines the load wrote. The
 * fixture builds sheets as XML strings and builds PVR data wrapped in CCZ. key() turns a
 * bundle-relative name into the key the texture cache is compared against. Tests that loop over
 * cases call TearDown at the end of each case, before the next open.
 */
#include <functional>
#include <string>
#include <vector>

#include "sprites/CCAnimation.h"
#include "base/CCArray.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "SpriteGLTest.h"
#include "platform/LogCapture.h"
#include "tools/bundlegen/PvrFile.h"

namespace glimward::test {
namespace {

class CCSpriteFrameCacheGLTest : public SpriteGLTest {
protected:
    // A format 3 sheet with one frame "menu.png" of (0, 0, 8, 4) pixels; `metadata` adds entries.
    static std::string sheetWith(const std::string& metadata) {
        // The metadata text is spliced into the metadata dict right after the format key, so
        // callers can add keys such as textureFileName.
        return "<plist version=\"1.0\"><dict><key>frames</key><dict><key>menu.png</key><dict>"
               "<key>textureRect</key><string>{{0,0},{8,4}}</string><key>spriteSize</key><string>{8,4}</string>"
               "<key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{8,4}</string>"
               "</dict></dict><key>metadata</key><dict><key>format</key><integer>3</integer>" + metadata +
               "</dict></dict></plist>";
    }
    // Without a name the sheet has no "textureFileName".
    static std::string sheet(const std::string& textureFileName) {
        // An empty name leaves the key out entirely. This differs from sheetWith with an empty
        // string element, which the refusal test uses.
        return sheetWith(textureFileName.empty() ? ""
                                                 : "<key>textureFileName</key><string>" + textureFileName + "</string>");
    }
    // A PVR file of w x h red pixels in its CCZ wrapper, as the bundle's are.
    static std::string redPvrCcz(int w, int h) {
        // Every pixel is set to opaque red, then encoded as RGBA8888 PVR and wrapped in CCZ.
        bundlegen::Image red(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) red.setPixel(x, y, bundlegen::Color{1, 0, 0, 1});
        std::vector<uint8_t> bytes = bundlegen::encodeCcz(bundlegen::encodePvr(red, bundlegen::PvrPixels::RGBA8888));
        return std::string(bytes.begin(), bytes.end());
    }
    // Joins the bundle folder with the name, giving the form used for textureForKey lookups in the
    // expectations.
    std::string key(const std::string& name) { return (bundle() / name).string(); }
};

TEST_F(CCSpriteFrameCacheGLTest, ASheetTakesTheTextureBesideIt) {
    struct Case {
        const char* name;
        int scale;
        std::vector<std::string> pictures;
        std::string textureFileName, expectedKey;
        CGRect points;
    };
    // At scale 2 the 8 x 4 pixel frame is expected as 4 x 2 points. The texture is still expected
    // under "Ui/Menu.png", even though Ui/Menu-hd.png exists.
    const Case cases[] = {
        {"own name with png", 1, {"Ui/Menu.png"}, "", "Ui/Menu.png", CGRectMake(0, 0, 8, 4)},
        {"named texture", 1, {"Ui/Menu.png", "Ui/Menu.pvr.ccz"}, "Menu.pvr.ccz", "Ui/Menu.pvr.ccz",
         CGRectMake(0, 0, 8, 4)},
        {"named in a subfolder", 1, {"Ui/art/Sheet.png"}, "art/Sheet.png", "Ui/art/Sheet.png", CGRectMake(0, 0, 8, 4)},
        {"double resolution", 2, {"Ui/Menu.png", "Ui/Menu-hd.png"}, "", "Ui/Menu.png", CGRectMake(0, 0, 4, 2)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(c.scale)) << c.name;
        for (const std::string& p : c.pictures) {
            // Names containing ".pvr.ccz" get encoded PVR data and all other names get a PNG. Both
            // are 16 x 16.
            if (p.find(".pvr.ccz") != std::string::npos) {
                bundleFile(p, redPvrCcz(16, 16));
            } else {
                bundlePng(p, picture(16, 16, [](int, int) { return kGreen; }));
            }
        }
        bundleFile("Ui/Menu.plist", sheet(c.textureFileName));
        // The "-hd" plist has the same content as the standard one.
        if (c.scale == 2) bundleFile("Ui/Menu-hd.plist", sheet(c.textureFileName));
        platform::LogCapture log;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Ui/Menu.plist");
        // A load that succeeds must log nothing; on failure the first logged line is shown.
        EXPECT_TRUE(log.lines.empty()) << c.name << ": " << (log.lines.empty() ? "" : log.lines[0]);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("menu.png");
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->texture(), CCTextureCache::sharedTextureCache()->textureForKey(key(c.expectedKey))) << c.name;
        EXPECT_TRUE(CGRectEqualToRect(frame->rect(), c.points)) << c.name;
        TearDown();
    }
}

TEST_F(CCSpriteFrameCacheGLTest, TextureNamesLeavingTheSheetsFolderAreRefused) {
    ASSERT_TRUE(open(1));
    bundlePng("Menu.png", picture(8, 8, [](int, int) { return kGreen; }));
    bundlePng("Ui/Menu.png", picture(8, 8, [](int, int) { return kGreen; }));
    // The rejected names are the full bundle path, a parent-relative name, a name that climbs past
    // the folder through "x/..", a bare "..", and an empty string element.
    for (const std::string& name : {key("Menu.png"), std::string("../Menu.png"), std::string("x/../../Menu.png"),
                                    std::string(".."), std::string("")}) {
        bundleFile("Ui/Bad.plist", sheetWith("<key>textureFileName</key><string>" + name + "</string>"));
        platform::LogCapture log;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Ui/Bad.plist");
        EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("menu.png"), nullptr) << name;
        // Each refused sheet writes exactly one log line and registers no frame.
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
}

TEST_F(CCSpriteFrameCacheGLTest, FilesThatDoNotLoadGiveNothingWithOneLine) {
    ASSERT_TRUE(open(1));
    // This sheet has no textureFileName and no image is written beside it, so the texture it looks
    // for is missing.
    bundleFile("Sheet.plist", sheet(""));
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"sprite", [] { return CCSprite::spriteWithFile("missing.png") == nullptr; }},
        {"sprite with rectangle", [] { return CCSprite::spriteWithFile("missing.png", CGRectMake(0, 0, 2, 2)) == nullptr; }},
        {"batch", [] { return CCSpriteBatchNode::batchNodeWithFile("missing.png") == nullptr; }},
        {"sheet without its texture",
         [] {
             CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Sheet.plist");
             return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("menu.png") == nullptr;
         }},
        {"animation frame",
         [] {
             CCAnimation* animation = CCAnimation::animation();
             animation->addFrameWithFilename("missing.png");
             // The animation still gains a frame for the missing file, but that frame has no
             // texture and a zero rect.
             auto* frame = static_cast<CCSpriteFrame*>(animation->frames()->objectAtIndex(0));
             return frame->texture() == nullptr && CGRectEqualToRect(frame->rect(), CGRectZero);
         }},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
    }
}

// A standard file on a double-resolution screen stands in at its "-hd" twin's size: its sprite keeps
// the scale it is given, as the "-hd" file's does.
TEST_F(CCSpriteFrameCacheGLTest, StandardFilesOnDoubleScreensDrawAtTheHdSize) {
    struct Case {
        bool hdFile;
        float created, afterScale;
    };
    // Both cases expect a scale of 1 at creation and exactly 1.5 after setScale(1.5); no hidden
    // factor is applied.
    for (const Case& c : {Case{false, 1, 1.5f}, Case{true, 1, 1.5f}}) {
        ASSERT_TRUE(open(2));
        bundlePng("hero.png", picture(8, 8, [](int, int) { return kGreen; }));
        // Without this file only the 8 x 8 hero.png exists, yet it is still expected to cover 16 x
        // 16 pixels on the scale 2 screen.
        if (c.hdFile) bundlePng("hero-hd.png", picture(16, 16, [](int, int) { return kGreen; }));
        CCSprite* sprite = CCSprite::spriteWithFile("hero.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->scale(), c.created) << c.hdFile;
        sprite->setScale(1.5f);
        EXPECT_FLOAT_EQ(sprite->scale(), c.afterScale) << c.hdFile;
        // Either way the picture covers 16 x 16 pixels at scale 1.
        sprite->setScale(1);
        sprite->setAnchorPoint(CGPointZero);
        scene()->addChild(sprite);
        drawFrame();
        EXPECT_TRUE(sameColour(pixel(15, 15), kGreen)) << c.hdFile;
        EXPECT_TRUE(sameColour(pixel(16, 15), kBlack)) << c.hdFile;
        TearDown();
    }
}

}  // namespace
}  // namespace glimward::test
