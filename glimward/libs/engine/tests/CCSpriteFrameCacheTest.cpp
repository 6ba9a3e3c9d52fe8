/*
 * Checks that the shared sprite frame cache turns sheet dictionaries of formats 0 to 3 into frames
 * in pixels, and how aliases, later sheets and each kind of removal change what a name finds. It
 * also checks that a bad sheet or frame adds nothing for itself and logs one line. Sheets come
 * either from fixture files or from XML built in memory by sheet(). The animation cache is covered
 * as well: it is shared with a loader thread, it replaces entries by name, and it cannot be
 * created twice. TearDown purges both singleton caches before the base teardown, so no frames or
 * animations leak into the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "base/CCArray.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "EngineTest.h"
#include "TextureStub.h"
#include "platform/Plist.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class SpriteFrameCacheTest : public EngineTest {
protected:
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCAnimationCache::purgeSharedAnimationCache();
        EngineTest::TearDown();
    }
    static CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
    // Fixture sheets are read from the source tree through TEST_SOURCE_DIR, not from the working
    // directory.
    static platform::PlistValue fixture(const std::string& name) {
        return platform::Plist::loadFile(std::string(TEST_SOURCE_DIR) + "/fixtures/sheets/" + name);
    }
    // A sheet of one format whose frames dictionary is `frames` (XML of its entries).
    static platform::PlistValue sheet(int format, const std::string& frames) {
        // Wraps the given frame entries and a metadata format into a whole plist and parses it. A
        // parse failure is reported by EXPECT_TRUE, and the empty value is still returned.
        platform::PlistValue out;
        std::string text = "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
                           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
                           "</integer></dict></dict></plist>";
        EXPECT_TRUE(platform::Plist::readData(text, out));
        return out;
    }
};

// Exact comparison, with the actual rectangle printed when it fails.
void expectRect(CGRect r, CGRect expected, const std::string& label) {
    EXPECT_TRUE(CGRectEqualToRect(r, expected)) << label << ": (" << r.origin.x << ", " << r.origin.y << ", "
                                                << r.size.width << ", " << r.size.height << ")";
}

TEST_F(SpriteFrameCacheTest, EveryFormatGivesThePixelValuesOfItsFrames) {
    struct Case {
        const char* file;
        CGRect rect;
        bool rotated;
        CGPoint offset;
        CGSize original;
    };
    const Case cases[] = {
        // No metadata: format 0; a negative original width counts as its size.
        {"format0.plist", CGRectMake(1, 2, 30, 40), false, ccp(1.5f, -2), CGSizeMake(64, 48)},
        // Format 1 never rotates, whatever "rotated" says.
        {"format1.plist", CGRectMake(4, 6, 10, 12), false, ccp(1, -1), CGSizeMake(14, 16)},
        {"format2.plist", CGRectMake(4, 6, 10, 12), true, ccp(1, -1), CGSizeMake(14, 16)},
        // Only the origin of "textureRect" counts; its size is "spriteSize".
        {"format3.plist", CGRectMake(2, 4, 30, 40), true, ccp(3, -1), CGSizeMake(36, 44)},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so coin.png can only come from the current file.
        cache()->removeSpriteFrames();
        cache()->addSpriteFramesWithDictionary(fixture(c.file), nullptr);
        CCSpriteFrame* frame = cache()->spriteFrameByName("coin.png");
        ASSERT_NE(frame, nullptr) << c.file;
        expectRect(frame->rectInPixels(), c.rect, c.file);
        EXPECT_EQ(frame->rotated(), c.rotated) << c.file;
        EXPECT_TRUE(CGPointEqualToPoint(frame->offsetInPixels(), c.offset)) << c.file;
        EXPECT_TRUE(CGSizeEqualToSize(frame->originalSizeInPixels(), c.original)) << c.file;
    }
}

TEST_F(SpriteFrameCacheTest, PixelRectanglesBecomePointsByTheContentScale) {
    // With a content scale of 2, the 64 x 32 pixel rect reads as 32 x 16 points. setRect takes
    // points, so (1, 2, 3, 4) becomes (2, 4, 6, 8) in pixels. A frame made from a 10 x 5 point
    // rect gets an original size of 20 x 10 pixels.
    __ccContentScaleFactor = 2;
    CCSpriteFrame* frame = CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 64, 32), false, CGPointZero,
                                                           CGSizeMake(64, 32));
    expectRect(frame->rect(), CGRectMake(0, 0, 32, 16), "points");
    frame->setRect(CGRectMake(1, 2, 3, 4));
    expectRect(frame->rectInPixels(), CGRectMake(2, 4, 6, 8), "pixels");
    CCSpriteFrame* fromPoints = CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 10, 5));
    EXPECT_TRUE(CGSizeEqualToSize(fromPoints->originalSizeInPixels(), CGSizeMake(20, 10)));
}

TEST_F(SpriteFrameCacheTest, LaterSheetsReplaceFramesAndAliasesNameFrames) {
    // Unlike texture64, these are not autoreleased and are released at the end of the test.
    TextureStub* first = TextureStub::make(64, 64);
    TextureStub* second = TextureStub::make(64, 64);
    cache()->addSpriteFramesWithDictionary(fixture("format3.plist"), first);
    EXPECT_EQ(cache()->spriteFrameByName("gold.png"), cache()->spriteFrameByName("coin.png"));
    EXPECT_EQ(cache()->spriteFrameByName("money.png")->texture(), first);
    // The later sheet replaces coin.png with a frame on the second texture. gem.png, which that
    // sheet lacks, keeps the first texture.
    cache()->addSpriteFramesWithDictionary(fixture("format1.plist"), second);
    CCSpriteFrame* coin = cache()->spriteFrameByName("coin.png");
    EXPECT_EQ(coin->texture(), second);
    EXPECT_EQ(cache()->spriteFrameByName("gold.png"), coin);  // an alias names a frame, not an object
    EXPECT_EQ(cache()->spriteFrameByName("gem.png")->texture(), first);

    // Removing by an alias removes the frame it names together with that alias. Re-adding the
    // sheet brings the frame back but not the alias.
    cache()->removeSpriteFrameByName("gold.png");
    EXPECT_EQ(cache()->spriteFrameByName("coin.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("gold.png"), nullptr);
    cache()->addSpriteFramesWithDictionary(fixture("format1.plist"), second);
    EXPECT_EQ(cache()->spriteFrameByName("gold.png"), nullptr);  // that alias went with it
    EXPECT_NE(cache()->spriteFrameByName("money.png"), nullptr);  // the other one stays
    cache()->removeSpriteFrameByName("no such frame");
    first->release();
    second->release();
}

// coin.png comes from format0 on coinTexture, since it is added after format3 and replaces that
// sheet's coin. gem.png comes from format3 on gemTexture. Because the test retains coin, "unused"
// drops only gem. Removing by texture or by sheet (format1 lists coin) drops only coin. In every
// case the held frame keeps its texture.
TEST_F(SpriteFrameCacheTest, RemovalsTakeWhatTheyName) {
    struct Case {
        const char* name;
        void (*remove)(CCSpriteFrameCache*, CCSpriteFrame* held, CCTexture2D* texture);
        bool coin, gem, heldSurvives;
    };
    const Case cases[] = {
        {"all", [](CCSpriteFrameCache* c, CCSpriteFrame*, CCTexture2D*) { c->removeSpriteFrames(); }, false, false,
         true},
        {"unused", [](CCSpriteFrameCache* c, CCSpriteFrame*, CCTexture2D*) { c->removeUnusedSpriteFrames(); },
         true, false, true},
        {"by texture",
         [](CCSpriteFrameCache* c, CCSpriteFrame*, CCTexture2D* t) { c->removeSpriteFramesFromTexture(t); }, false,
         true, true},
        {"by sheet",
         [](CCSpriteFrameCache* c, CCSpriteFrame*, CCTexture2D*) {
             c->removeSpriteFramesFromDictionary(platform::Plist::loadFile(std::string(TEST_SOURCE_DIR) +
                                                                           "/fixtures/sheets/format1.plist"));
         },
         false, true, true},
    };
    TextureStub* coinTexture = TextureStub::make(8, 8);
    TextureStub* gemTexture = TextureStub::make(8, 8);
    for (const Case& c : cases) {
        cache()->addSpriteFramesWithDictionary(fixture("format3.plist"), gemTexture);
        cache()->addSpriteFramesWithDictionary(fixture("format0.plist"), coinTexture);
        CCSpriteFrame* held = cache()->spriteFrameByName("coin.png");
        held->retain();
        c.remove(cache(), held, coinTexture);
        EXPECT_EQ(cache()->spriteFrameByName("coin.png") != nullptr, c.coin) << c.name;
        EXPECT_EQ(cache()->spriteFrameByName("gem.png") != nullptr, c.gem) << c.name;
        EXPECT_EQ(held->texture(), coinTexture) << c.name;  // a holder keeps its frame
        held->release();
        cache()->removeSpriteFrames();
    }
    coinTexture->release();
    gemTexture->release();
}

// Formats 4 and -1 reject the whole sheet, so even the good frame is missing. In the other cases
// only bad.png is skipped: a non-dictionary entry, malformed rectangle or point text, or a format
// 3 entry with no spriteSize. Each case must log exactly one line.
TEST_F(SpriteFrameCacheTest, BadSheetsAndFramesAddNothingForThemselvesWithOneLine) {
    const std::string good =
        "<key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
        "<string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>";
    struct Case {
        const char* name;
        int format;
        std::string frames;
        bool goodAdded;
    };
    const Case cases[] = {
        {"format 4", 4, good, false},
        {"format -1", -1, good, false},
        {"frame not a dictionary", 2, "<key>bad.png</key><string>{{0,0},{4,4}}</string>" + good, true},
        {"rectangle text", 2,
         "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4}}</string><key>offset</key><string>{0,0}"
         "</string><key>sourceSize</key><string>{4,4}</string></dict>" + good,
         true},
        {"point text", 1,
         "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0;0}"
         "</string><key>sourceSize</key><string>{4,4}</string></dict>" + good,
         true},
        {"missing size", 3,
         "<key>bad.png</key><dict><key>textureRect</key><string>{{0,0},{4,4}}</string><key>spriteOffset</key>"
         "<string>{0,0}</string><key>spriteSourceSize</key><string>{4,4}</string></dict>",
         false},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        cache()->addSpriteFramesWithDictionary(sheet(c.format, c.frames), nullptr);
        EXPECT_EQ(cache()->spriteFrameByName("bad.png"), nullptr) << c.name;
        EXPECT_EQ(cache()->spriteFrameByName("good.png") != nullptr, c.goodAdded) << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
        cache()->removeSpriteFrames();
    }
    platform::LogCapture log;
    // A missing file also logs one line and leaves the cache empty. The description's two spaces
    // before the 0 are part of its text.
    cache()->addSpriteFramesWithFile("no/such/sheet.plist");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_NE(cache()->description().find("num of sprite frames =  0"), std::string::npos);
}

TEST_F(SpriteFrameCacheTest, TheLoaderThreadAndTheMainThreadShareTheCaches) {
    platform::PlistValue sheetValue = fixture("format3.plist");
    // The loader thread keeps adding frames and animations while the main thread looks them up by
    // name. After the join, both lookups must find their entries.
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            cache()->addSpriteFramesWithDictionary(sheetValue, nullptr);
            CCAnimation* animation = new CCAnimation();
            animation->init();
            CCAnimationCache::sharedAnimationCache()->addAnimation(animation, "walk");
            animation->release();
        }
    });
    for (int i = 0; i < 200; ++i) {
        cache()->spriteFrameByName("gem.png");
        CCAnimationCache::sharedAnimationCache()->animationByName("walk");
    }
    loader.join();
    EXPECT_NE(cache()->spriteFrameByName("gem.png"), nullptr);
    EXPECT_NE(CCAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AnimationsKeepTheirOwnFrameListAndTheCacheKeepsTheLatest) {
    CCArray* frames = CCArray::array();
    frames->addObject(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 4, 4)));
    // The animation keeps its own copy of the list, so the frame added to frames afterwards is not
    // in walk.
    CCAnimation* walk = CCAnimation::animationWithFrames(frames, 0.1f);
    frames->addObject(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(4, 0, 4, 4)));
    EXPECT_EQ(walk->frames()->count(), 1u);
    // A null list still yields an empty array that frames can be added to, and the delay defaults
    // to 0.
    CCAnimation* empty = CCAnimation::animationWithFrames(nullptr);
    ASSERT_NE(empty->frames(), nullptr);
    empty->addFrameWithTexture(nullptr, CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(empty->frames()->count(), 1u);
    EXPECT_EQ(empty->delay(), 0);

    CCAnimationCache* animations = CCAnimationCache::sharedAnimationCache();
    animations->addAnimation(walk, "walk");
    // Adding under a name already in use replaces the first entry. Removing a name twice is
    // harmless.
    animations->addAnimation(empty, "walk");
    EXPECT_EQ(animations->animationByName("walk"), empty);
    EXPECT_EQ(walk->name(), "");  // the cache does not name what it holds
    animations->removeAnimationByName("walk");
    animations->removeAnimationByName("walk");
    EXPECT_EQ(animations->animationByName("walk"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASecondCacheIsAProgrammingError) {
    CCSpriteFrameCache::sharedSpriteFrameCache();
    CCAnimationCache::sharedAnimationCache();
    // Both shared caches exist by now, so a direct new of either stops with the singleton message.
    EXPECT_DEATH(new CCSpriteFrameCache(), "Attempted to allocate a second instance of a singleton\\.");
    EXPECT_DEATH(new CCAnimationCache(), "Attempted to allocate a second instance of a singleton\\.");
}

}  // namespace
}  // namespace glimward::test
