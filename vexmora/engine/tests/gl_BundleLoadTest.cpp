// Every file the bundle manifest lists loads through the engine's own loaders, at content scale 1
// and 2, without a single log line; then every frame is drawn on one contact sheet.
#include "DirectorTestSupport.h"

#include "CCAutoreleasePool.h"
#include "CCBMFontConfiguration.h"
#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCLabelAtlas.h"
#include "CCLabelBMFont.h"
#include "CCLayerColor.h"
#include "CCParticleSystemQuad.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCString.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"
#include "tools/bundlegen/Manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace enginetest {
namespace {

// Both paths come from build-time macros: the built bundle the loaders read, and the manifest that
// lists what it must hold.
const std::string kBundle = std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle";
const std::string kManifest = std::string(TEST_SOURCE_DIR) + "/../../resources/bundle.manifest";

// Parsed once for the whole run; the lambda reports the loader's error text only on that first
// call.
const bundlegen::Manifest& manifest() {
    static bundlegen::Manifest parsed;
    static bool loaded = [] {
        std::string error;
        const bool ok = bundlegen::loadManifest(kManifest, parsed, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    // Checked on every call, so each test fails after a failed parse, not only the first; the
    // returned manifest may then be empty, which the tests' emptiness asserts stop on.
    EXPECT_TRUE(loaded);
    return parsed;
}

// Points file lookup at the built bundle and attaches a view at a chosen content scale; TearDown
// undoes every setting so the scale-1 and scale-2 runs leave nothing behind.
class BundleFixture : public ::testing::Test {
protected:
    // Its ASSERTs return only from this method, so each caller wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    void open(int factor, int widthPoints = 320, int heightPoints = 480) {
        scale = factor;
        // Autoreleased objects the test makes land in this pool, which TearDown pops.
        CCPoolManager::sharedPoolManager()->push();
        previousBundle = CCFileUtils::getBundlePath();
        CCFileUtils::setBundlePath(kBundle);
        // Purged after the path changes, and again in TearDown after the old path is restored, so
        // the shared file utilities follow the path in force.
        CCFileUtils::purgeSharedFileUtils();
        // File lookup keeps its own factor for picking "-hd" files; set before the view loads any.
        CCFileUtils::setContentScaleFactor(static_cast<float>(factor));
        director = CCDirector::sharedDirector();
        director->setClock(&clock);
        ASSERT_NE(EAGLView::viewWithOptions(testWindow(widthPoints, heightPoints, factor)), nullptr);
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        // Only the scale-2 window is opened with factor 2, so retina can be enabled just then; the
        // next line checks the director took the factor.
        if (factor == 2) ASSERT_TRUE(director->enableRetinaDisplay(true));
        ASSERT_EQ(director->getContentScaleFactor(), static_cast<float>(factor));
        log.lines.clear();  // only what loading the bundle logs
    }
    void TearDown() override {
        // No director means open was never reached, and there is nothing to undo.
        if (!director) return;
        director->end();
        // end takes effect at the next main loop, as DirectorTest checks, so one frame is run to
        // finish it.
        director->mainLoop();
        director->setClock(nullptr);
        director->setContentScaleFactor(1);
        CCFileUtils::setContentScaleFactor(1);
        // Parsed fonts are dropped so the next scale parses its own files again.
        FNTConfigRemoveCache();
        CCFileUtils::setBundlePath(previousBundle);
        CCFileUtils::purgeSharedFileUtils();
        CCPoolManager::sharedPoolManager()->pop();
    }
    void frame() {
        clock.advance(1.0 / 60.0);
        director->mainLoop();
    }
    // Read from the file meant for the scale, the texture keeps the manifest's size in points.
    void expectScaled(CCTexture2D* texture, float width, float height, const std::string& what) {
        ASSERT_NE(texture, nullptr) << what;
        // Only the width in pixels is checked against the scale, e.g. a 144-point texture must be
        // 288 pixels wide at scale 2.
        EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, width * scale) << what;
        EXPECT_FLOAT_EQ(texture->getContentSize().width, width) << what;
        EXPECT_FLOAT_EQ(texture->getContentSize().height, height) << what;
    }

    // Set by open: 1 or 2.
    int scale = 1;
    CCDirector* director = nullptr;
    ManualClock clock;
    std::string previousBundle;
    // Captures engine log lines; open clears it, so only what the test loads is counted.
    platform::LogCapture log;
};

// Run once per content scale, 1 and 2, by the instantiation below.
class BundleLoadTest : public BundleFixture, public ::testing::WithParamInterface<int> {};

// Adds each sheet the manifest lists, then checks each frame it names: its size in points and in
// pixels, its place inside the texture, any alias, and that a sprite can be made from it.
TEST_P(BundleLoadTest, EverySheetLoadsAndEveryListedFrameResolvesAtItsSize) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    ASSERT_FALSE(manifest().sheets.empty());
    for (const bundlegen::SheetSpec& sheet : manifest().sheets) {
        const std::string plist = sheet.name + ".plist";
        cache->addSpriteFramesWithFile(plist.c_str());
        EXPECT_TRUE(cache->isFileLoaded(plist.c_str())) << plist;
        for (const bundlegen::FrameSpec& spec : sheet.frames) {
            CCSpriteFrame* frame = cache->spriteFrameByName(spec.name.c_str());
            ASSERT_NE(frame, nullptr) << spec.name << " of " << plist;
            ASSERT_NE(frame->getTexture(), nullptr) << spec.name;
            EXPECT_FLOAT_EQ(frame->getOriginalSize().width, spec.width) << spec.name;
            EXPECT_FLOAT_EQ(frame->getOriginalSize().height, spec.height) << spec.name;
            const CCSize pixels = frame->getOriginalSizeInPixels();
            // In pixels the frame is scale times wider, e.g. 50 points give 100 pixels at scale 2.
            EXPECT_FLOAT_EQ(pixels.width, spec.width * scale) << spec.name;
            // The frame's rectangle lies inside its picture (a sheet's empty lower rows are not stored).
            const CCRect rect = frame->getRectInPixels();
            // A rotated frame is stored turned on its side, so its rectangle's width and height
            // swap on the picture: a 40 by 20 rectangle that is rotated covers 20 pixels across
            // and 40 down.
            const float w = frame->isRotated() ? rect.size.height : rect.size.width;
            const float h = frame->isRotated() ? rect.size.width : rect.size.height;
            const CCSize picture = frame->getTexture()->getContentSizeInPixels();
            EXPECT_LE(rect.origin.x + w, picture.width) << spec.name;
            EXPECT_LE(rect.origin.y + h, picture.height) << spec.name;
            // An alias must resolve to the very same frame object, not to a copy.
            if (spec.params.has("alias")) {
                EXPECT_EQ(cache->spriteFrameByName(spec.params.text("alias").c_str()), frame) << spec.name;
            }
            EXPECT_NE(CCSprite::createWithSpriteFrameName(spec.name.c_str()), nullptr) << spec.name;
        }
    }
    // Any log line from the loaders, such as a warning, fails the test, and the output shows every
    // line.
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_P(BundleLoadTest, EveryImageLoadsThroughTheTextureCache) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_FALSE(manifest().images.empty());
    for (const bundlegen::FrameSpec& image : manifest().images) {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(image.name.c_str());
        expectScaled(texture, image.width, image.height, image.name);
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_P(BundleLoadTest, EveryBitmapFontSetsPrintableAscii) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    std::string ascii;
    // The 95 printable characters, from the blank (32) up to and including 126.
    for (char c = 32; c < 127; ++c) ascii += c;
    ASSERT_FALSE(manifest().fonts.empty());
    for (const bundlegen::FontSpec& font : manifest().fonts) {
        CCLabelBMFont* label = CCLabelBMFont::create(ascii.c_str(), font.name.c_str());
        ASSERT_NE(label, nullptr) << font.name;
        EXPECT_GT(label->getContentSize().width, 0) << font.name;
        // A page of the wrong scale would halve or double the line in points.
        const float size = font.params.number("size");
        // E.g. a font of size 32 must give a line between 32 and 64 points high.
        EXPECT_GE(label->getContentSize().height, size) << font.name;
        EXPECT_LE(label->getContentSize().height, 2 * size) << font.name;
        // One glyph sprite per character, blank included.
        EXPECT_EQ(label->getChildrenCount(), ascii.size()) << font.name;
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_P(BundleLoadTest, EveryParticleFileMakesASystem) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    // Added before any system is made, so the sheet's frames are already in the cache while the
    // particle files load.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("particleImgSheet.plist");
    ASSERT_FALSE(manifest().particles.empty());
    for (const bundlegen::ParticleSpec& particle : manifest().particles) {
        CCParticleSystemQuad* system = CCParticleSystemQuad::create(particle.name.c_str());
        ASSERT_NE(system, nullptr) << particle.name;
        EXPECT_NE(system->getTexture(), nullptr) << particle.name;
        EXPECT_GT(system->getTotalParticles(), 0u) << particle.name;
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_P(BundleLoadTest, CharMapServesTheStatisticsLabel) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    // Glyphs are 12 by 32 points and start at '.'; the 144-point picture holds 12 of them, '.',
    // '/' and '0' to '9', so 11 characters make a label 132 points wide.
    CCLabelAtlas* label = CCLabelAtlas::create("0123456789.", "fps_images.png", 12, 32, '.');
    ASSERT_NE(label, nullptr);
    expectScaled(label->getTexture(), 144, 32, "fps_images.png");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 12 * 11);
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_P(BundleLoadTest, DataPropertyListsReadAsDictionaries) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    struct Case {
        std::string file;
        const char* someKey;
    };
    ASSERT_FALSE(manifest().settings.empty());
    // The first settings file must hold the key serverHost; the achievements file only has to be
    // non-empty.
    const Case cases[] = {{manifest().settings[0].name, "serverHost"}, {"AchievementsDesc.plist", nullptr}};
    for (const Case& c : cases) {
        CCDictionary* dictionary = CCFileUtils::sharedFileUtils()->dictionaryWithContentsOfFile(c.file.c_str());
        ASSERT_NE(dictionary, nullptr) << c.file;
        EXPECT_GT(dictionary->count(), 0u) << c.file;
        if (c.someKey) EXPECT_NE(dictionary->objectForKey(c.someKey), nullptr) << c.file;
        dictionary->release();
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

// Each achievement names an icon frame the sheets hold.
TEST_P(BundleLoadTest, AchievementIconsAreFramesOfTheSheets) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    for (const bundlegen::SheetSpec& sheet : manifest().sheets)
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((sheet.name + ".plist").c_str());
    CCDictionary* achievements = CCFileUtils::sharedFileUtils()->dictionaryWithContentsOfFile("AchievementsDesc.plist");
    ASSERT_NE(achievements, nullptr);
    int icons = 0;
    // Every top-level entry must be a dictionary that has a string icon, and that icon must name a
    // frame of one of the sheets loaded above.
    CCDICT_FOREACH(achievements, element) {
        auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
        ASSERT_NE(entry, nullptr) << element->getStrKey();
        auto* icon = dynamic_cast<CCString*>(entry->objectForKey("icon"));
        ASSERT_NE(icon, nullptr) << element->getStrKey();
        EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(icon->getCString()), nullptr)
            << element->getStrKey() << " names " << icon->getCString();
        ++icons;
    }
    achievements->release();
    // Proves the achievements file has entries at all; an empty one would pass the loop.
    EXPECT_GT(icons, 0);
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

// Test names end in x1 or x2, after the content scale.
INSTANTIATE_TEST_SUITE_P(ContentScale, BundleLoadTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param); });

// Every frame of every sheet and every image, shrunk into a cell of a grid on a dark background.
class ContactSheetTest : public BundleFixture {};

TEST_F(ContactSheetTest, EveryFrameAndImageDrawsInItsCell) {
    // Each cell is 84 points; with a 6-point margin on each side a picture may take up to 72
    // points.
    constexpr int kCell = 84, kColumns = 12, kMargin = 6;
    const ccColor4B background = {18, 20, 28, 255};
    std::vector<std::string> frames, images;
    for (const bundlegen::SheetSpec& sheet : manifest().sheets)
        for (const bundlegen::FrameSpec& spec : sheet.frames) frames.push_back(spec.name);
    for (const bundlegen::FrameSpec& spec : manifest().images) images.push_back(spec.name);
    const int count = static_cast<int>(frames.size() + images.size());
    // Rounds up to whole rows, e.g. 30 pictures over 12 columns give (30+11)/12 = 3 rows and a
    // 1008 by 252 window.
    const int rows = (count + kColumns - 1) / kColumns;
    const int width = kColumns * kCell, height = rows * kCell;
    // The window is sized to the grid, so it can only be opened after counting; the contact sheet
    // is drawn at scale 1 only.
    ASSERT_NO_FATAL_FAILURE(open(1, width, height));

    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const bundlegen::SheetSpec& sheet : manifest().sheets)
        cache->addSpriteFramesWithFile((sheet.name + ".plist").c_str());
    CCScene* scene = CCScene::create();
    scene->setScale(1);  // laid out in window points, not fitted like a game screen
    scene->addChild(CCLayerColor::create(background));
    int index = 0;
    auto place = [&](CCSprite* sprite, const std::string& name) {
        ASSERT_NE(sprite, nullptr) << name;
        const CCSize size = sprite->getContentSize();
        const float longest = std::max(size.width, size.height);
        // Shrinks only, never enlarges: a 144-point-wide picture is scaled by 72/144 = 0.5, and a
        // 40-point one keeps scale 1.
        sprite->setScale(std::min(1.0f, (kCell - 2.0f * kMargin) / longest));
        const int column = index % kColumns, row = index / kColumns;
        // GL y runs upward, so row 0 sits at the top: its centre is at height - 42.
        sprite->setPosition(CCPoint((column + 0.5f) * kCell, height - (row + 0.5f) * kCell));
        scene->addChild(sprite);
        ++index;
    };
    for (const std::string& name : frames) place(CCSprite::createWithSpriteFrameName(name.c_str()), name);
    for (const std::string& name : images) place(CCSprite::create(name.c_str()), name);
    director->runWithScene(scene);
    EXPECT_TRUE(log.lines.empty()) << log.all();

    const std::string path = std::string(TEST_BINARY_DIR) + "/engine-contact-sheet.png";
    std::remove(path.c_str());
    EAGLView::sharedEGLView()->requestScreenshot(path);
    // The screenshot requested above is written during this frame, the first one that draws the
    // scene.
    frame();

    platform::Image shot;
    ASSERT_TRUE(shot.loadPng(path));
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    // Rows of the picture run from the top, as the grid does.
    for (int i = 0; i < count; ++i) {
        // Image rows run from the top, so y0 needs no flip, unlike the position set in place.
        const int x0 = (i % kColumns) * kCell, y0 = (i / kColumns) * kCell;
        int drawn = 0;
        for (int y = y0; y < y0 + kCell; ++y)
            for (int x = x0; x < x0 + kCell; ++x) {
                const std::uint8_t* p = shot.pixel(x, y);
                // A pixel counts as drawn when its red, green and blue differ from the background
                // by more than 30 in sum.
                drawn += std::abs(p[0] - background.r) + std::abs(p[1] - background.g) +
                                 std::abs(p[2] - background.b) > 30;
            }
        const std::string& name = i < static_cast<int>(frames.size()) ? frames[i] : images[i - frames.size()];
        // Fewer than 21 drawn pixels out of the cell's 84 x 84 = 7056 means the picture is
        // missing.
        EXPECT_GT(drawn, 20) << name << " drew nothing";
    }
    // Between the cells only the background shows.
    const std::uint8_t* corner = shot.pixel(0, 0);
    EXPECT_EQ(corner[0], background.r);
    EXPECT_EQ(corner[2], background.b);
}

}  // namespace
}  // namespace enginetest
