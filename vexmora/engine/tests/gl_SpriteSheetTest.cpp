// Sheets of formats 0 to 3 from the generated bundle load their frames; sheets in fixtures
// cover aliases, first-sheet-wins and the texture-name rules.
#include "CCContentManager.h"
#include "CCDirector.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"
#include "SpriteGLSupport.h"
#include "platform/FileIO.h"
#include "platform/LogCapture.h"

namespace spritetest {

// Base for sheet tests: `useBundle` points file lookup at the generated bundle, and `writeFile`
// writes fixture files into the test binary directory, where bare names passed to the caches are
// found.
class SpriteSheetTest : public GLSpriteTest {
protected:
    // Tests that load generated sheets by bare name call this first; fixture tests skip it.
    void useBundle() { CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle"); }
    // Whole files only: tests of this suite run side by side and rewrite the same fixtures.
    static void writeFile(const std::string& name, const std::string& text) {
        // The name is joined to the directory with a single "/", so it must be a plain file name;
        // files are written with mode 0644.
        platform::writeFileAtomically(std::string(TEST_BINARY_DIR) + "/" + name, text, 0644);
    }
};

// One generated sheet, a frame expected in it, and that frame's original width in points.
struct SheetCase {
    const char* sheet;
    const char* frame;
    float width;
};

TEST_F(SpriteSheetTest, GeneratedSheetsOfEveryFormatLoadTheirFrames) {
    useBundle();
    // One sheet per plist format, so each format's parser is exercised once.
    const SheetCase cases[] = {
        {"VX_LegacySheet0.plist", "legacy0_dot.png", 16},       // format 0
        {"VX_LegacySheet1.plist", "legacy1_square.png", 24},    // format 1
        {"particleImgSheet.plist", "particleStar_001.png", 32}, // format 2
        {"VX_GameSheet.plist", "light_01_001.png", 84},         // format 3
    };
    // The cache is shared, so frames from earlier sheets stay loaded; the alias check after the
    // loop relies on VX_GameSheet having been added in the last case.
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const SheetCase& c : cases) {
        cache->addSpriteFramesWithFile(c.sheet);
        EXPECT_TRUE(cache->isFileLoaded(c.sheet)) << c.sheet;
        CCSpriteFrame* frame = cache->spriteFrameByName(c.frame);
        ASSERT_NE(frame, nullptr) << c.frame;
        EXPECT_NE(frame->getTexture(), nullptr) << c.frame;
        // The width comes from the frame's original size, not its trimmed rect.
        EXPECT_FLOAT_EQ(frame->getOriginalSize().width, c.width) << c.frame;
        CCSprite* sprite = CCSprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr) << c.frame;
        // A sprite made from the frame name must report the same width, so the original size
        // carries through to the content size.
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.width) << c.frame;
    }
    // Aliases of format 3 answer the frame they name.
    EXPECT_EQ(cache->spriteFrameByName("square_dark.png"), cache->spriteFrameByName("square_01_001.png"));
}

TEST_F(SpriteSheetTest, FrameFromTheSheetDrawsItsPartOfTheTexture) {
    useBundle();
    // Loaded from the bundle: legacy1_dot.png is in the format 1 sheet.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("VX_LegacySheet1.plist");
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("legacy1_dot.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CCPoint(32, 32));
    sprite->visit();
    // Index 2 is blue and index 0 is red; the dot must be mostly blue at its centre.
    const Pixel centre = pixel(32, 32);
    EXPECT_GT(centre[2], 100);  // the blue dot
    EXPECT_LT(centre[0], centre[2]);
    // A corner far from the sprite stays black, so no texture outside the frame's rect was drawn.
    EXPECT_TRUE(near(pixel(2, 2), kBlack));
}

TEST_F(SpriteSheetTest, FixtureSheetRulesHold) {
    // Named after sheetA.plist, which has no metadata and so takes its texture from its own name.
    writeQuadrants("sheetA.png", 8, kRed, kBlue, kGreen, kWhite);
    // The texture sheetB names explicitly; it is all white, so its pixels cannot be confused with
    // sheetA's quadrants.
    writeQuadrants("otherImage.png", 8, kWhite, kWhite, kWhite, kWhite);
    // No metadata: format 0, texture from the sheet's own name; a negative width is taken absolute.
    writeFile("sheetA.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>a.png</key><dict><key>x</key><string>0</string><key>y</key><string>0</string>"
              "<key>width</key><string>4</string><key>height</key><string>4</string>"
              "<key>originalWidth</key><string>-32</string><key>originalHeight</key><string>4</string></dict>"
              "</dict></dict></plist>\n");
    // Format 3: a.png repeats sheetA's frame name, and b.png is rotated and has two aliases. For
    // b.png the test expects origin (1,1) from textureRect but width 2 from spriteSize, not the 9
    // in textureRect.
    writeFile("sheetB.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>a.png</key><dict><key>spriteSize</key><string>{8,8}</string>"
              "<key>textureRect</key><string>{{0,0},{8,8}}</string></dict>"
              "<key>b.png</key><dict><key>spriteSize</key><string>{2,2}</string>"
              "<key>textureRect</key><string>{{1,1},{9,9}}</string>"
              "<key>textureRotated</key><true/>"
              "<key>aliases</key><array><string>c</string><string>d</string></array></dict>"
              "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
              "<key>textureFileName</key><string>otherImage.png</string></dict></dict></plist>\n");
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Order matters: sheetA is loaded first, so its a.png (width 32, taken from -32) must survive
    // sheetB's 8-wide a.png.
    cache->addSpriteFramesWithFile("sheetA.plist");
    cache->addSpriteFramesWithFile("sheetB.plist");
    CCSpriteFrame* a = cache->spriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getOriginalSize().width, 32);  // first sheet wins
    // The texture key is the sheet's name with .plist replaced by .png.
    EXPECT_EQ(a->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("sheetA.png"));
    CCSpriteFrame* b = cache->spriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isRotated());
    EXPECT_FLOAT_EQ(b->getRect().origin.x, 1);
    EXPECT_FLOAT_EQ(b->getRect().size.width, 2);
    // Each alias looks up the very same frame object, not a copy.
    EXPECT_EQ(cache->spriteFrameByName("c"), b);
    EXPECT_EQ(cache->spriteFrameByName("d"), b);
    EXPECT_EQ(b->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey("otherImage.png"));
    // A name no sheet defines gives null.
    EXPECT_EQ(cache->spriteFrameByName("e"), nullptr);
}

// The log is captured before loading so the refusal line is caught.
TEST_F(SpriteSheetTest, SheetWithoutTextureIsNotRecordedAsLoaded) {
    platform::LogCapture log;
    // Empty frames and no metadata, and no lonely.png is written, so no texture can be found for
    // it.
    writeFile("lonely.plist",
              "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>\n");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("lonely.plist");
    // Because the sheet is not recorded as loaded, a later load can try again.
    EXPECT_FALSE(CCSpriteFrameCache::sharedSpriteFrameCache()->isFileLoaded("lonely.plist"));
    EXPECT_FALSE(log.lines.empty());
}

// For a rotated 30x40 rect at (10,20) in a 128-pixel texture, u runs over the rect's height:
// 10/128 to (10+40)/128. v runs over its width: 20/128 to (20+30)/128. The top-left vertex gets
// the right-hand u.
TEST_F(SpriteSheetTest, RotatedFrameTextureCoordinates) {
    writeQuadrants("big.png", 128, kRed, kRed, kRed, kRed);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("big.png");
    ASSERT_NE(texture, nullptr);
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(texture, CCRect(10, 20, 30, 40), true, CCPoint(0, 0), CCSize(30, 40));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    const auto& q = sprite->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, 10.0f / 128);  // left
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 50.0f / 128);  // right
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 20.0f / 128);  // top
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 50.0f / 128);  // bottom
}

// A damaged half of an "-hd" sheet makes the whole sheet standard: frames and picture always match.
TEST_F(SpriteSheetTest, DamagedHdSheetFallsBackToTheStandardSheet) {
    // Builds a format 3 sheet with one frame of the given side. The frame key is the name cut at
    // its first '-', plus "_all.png". For example, sheet("fbList-hd", 16) names frame
    // fbList_all.png with texture fbList-hd.png, so both resolutions define the same frame name.
    auto sheet = [](const std::string& name, int size) {
        const std::string side = std::to_string(size);
        return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
               "<key>" + name.substr(0, name.find('-') == std::string::npos ? name.size() : name.find('-')) +
               "_all.png</key><dict><key>spriteSize</key><string>{" + side + "," + side + "}</string>"
               "<key>spriteSourceSize</key><string>{" + side + "," + side + "}</string>"
               "<key>textureRect</key><string>{{0,0},{" + side + "," + side + "}}</string></dict>"
               "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
               "<key>textureFileName</key><string>" + name + ".png</string></dict></dict></plist>\n";
    };
    struct Case {
        const char* name;
        bool damagedPicture, damagedList;
        // A damaged picture or list, or both, is expected to fall back; only the undamaged pair
        // does not.
        bool fellBack;  // the standard pair stands in, at the "-hd" sheet's pixels
    };
    // A scale of 2 makes loading look for the "-hd" files; it is set back to 1 after the loop.
    CCFileUtils::setContentScaleFactor(2);
    for (const Case& c : {Case{"fbGood", false, false, false}, {"fbPicture", true, false, true},
                          {"fbList", false, true, true}, {"fbBoth", true, true, true}}) {
        const std::string name = c.name;
        writeQuadrants(name + ".png", 8, kRed, kBlue, kGreen, kWhite);
        writeFile(name + ".plist", sheet(name, 8));
        if (c.damagedPicture)
            writeFile(name + "-hd.png", "not a picture");
        else
            writeQuadrants(name + "-hd.png", 16, kRed, kBlue, kGreen, kWhite);
        // The damaged list is cut off mid-key, so it cannot be parsed.
        writeFile(name + "-hd.plist", c.damagedList ? "<plist><dict><key>frames" : sheet(name + "-hd", 16));

        // Scoped to one case, so the fallback message is checked per case.
        platform::LogCapture log;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((name + ".plist").c_str());
        CCSpriteFrame* frame =
            CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName((name + "_all.png").c_str());
        ASSERT_NE(frame, nullptr) << c.name;
        // Every case, the fallback ones included, must end with a 16-pixel rect and a
        // 16-pixel-wide texture.
        EXPECT_FLOAT_EQ(frame->getRectInPixels().size.width, 16) << c.name;
        ASSERT_NE(frame->getTexture(), nullptr) << c.name;
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 16u) << c.name;
        // The fallback is reported in the log exactly when the case expects it, and never for the
        // undamaged pair.
        EXPECT_EQ(log.contains("the standard-resolution"), c.fellBack) << c.name;

        // Clears the framebuffer left by the previous case before drawing.
        clear();
        CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
        sprite->setPosition(CCPoint(32, 32));
        sprite->visit();
        // Left and up of the centre must be red and right and down white, so the picture is not
        // flipped or mismatched to its frame.
        EXPECT_TRUE(near(pixel(30, 34), kRed)) << c.name << ": the picture's top-left quarter";
        EXPECT_TRUE(near(pixel(34, 30), kWhite)) << c.name << ": the picture's bottom-right quarter";
    }
    // Resets the global scale so later tests load standard files.
    CCFileUtils::setContentScaleFactor(1);
}

}  // namespace spritetest
