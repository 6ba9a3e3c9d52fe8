/*
 * Feeds CCTexturePVR and the texture cache PVR files built two ways. One is by hand: pvrFile
 * writes a 52-byte header of thirteen little-endian words from a Header and appends the data. The
 * other is bundlegen's encoders, optionally wrapped in CCZ or gzip. The tests check that good
 * files load and draw in every wrapping, and that each kind of damaged header is refused with one
 * log line and no cache entry. They also check that cut sheet pages draw like whole ones, how
 * mipmap levels are walked, and how CCPVRPrefetch reads ahead.
 */
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTexturePVR.h"
#include "textures/CCPVRPrefetch.h"
#include "textures/CCTextureCache.h"
#include "base/NSAutoreleasePool.h"
#include "platform/SharedGLContext.h"
#include "platform/Window.h"
#include "TextureTestSupport.h"
#include "tools/bundlegen/PvrFile.h"
#include "tools/bundlegen/SpriteSheet.h"

namespace glimward::test {
namespace {

using CCTexturePVRTest = TextureGLTest;

struct Header {
    // The defaults describe a 4 x 4 file of pixel type 0x12 that loads, as good.pvr shows; each
    // damaged case changes one field.
    unsigned width = 4, height = 4, pixelType = 0x12;
    long dataLength = -1;  // -1: the data's own length
    unsigned tag = 0x21525650;
    unsigned alphaMask = 0xFF;
};

// Writes the value low byte first.
void putWord(Bytes& out, unsigned value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

Bytes pvrFile(const Header& h, const Bytes& data) {
    Bytes out;
    // Thirteen words make 52 bytes, the length the first word gives, and height comes before
    // width. dataLength is cast to unsigned, so the data's own size is used only when it is
    // negative.
    for (unsigned word : {52u, h.height, h.width, 0u, h.pixelType,
                          static_cast<unsigned>(h.dataLength < 0 ? data.size() : h.dataLength), 32u, 0u, 0u, 0u,
                          h.alphaMask, h.tag, 1u})
        putWord(out, word);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void writeGzip(const std::string& path, const Bytes& bytes) {
    // Writes the bytes gzip-compressed straight to path rather than through addFile. A failed open
    // records a failure and returns from here without writing.
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(file);
}

// A 4 x 4 picture: top half red, bottom half half-transparent green, as bundlegen draws it.
bundlegen::Image picture() {
    // Rows 0 and 1 are red; rows 2 and 3 are green at half strength with half alpha.
    bundlegen::Image image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, y < 2 ? bundlegen::Color{1, 0, 0, 1} : bundlegen::Color{0, 0.5f, 0, 0.5f});
    return image;
}

// Bundlegen's textures in every wrapping and both pixel formats; the name keeps its spelling.
TEST_F(CCTexturePVRTest, BundleTexturesLoadInEveryWrappingAndDraw) {
    struct Case {
        const char* name;
        bundlegen::PvrPixels pixels;
        CCTexture2DPixelFormat format;
        int tolerance;
    };
    // The PVR premultiplied-alpha flag is shared by all PVR loads and is set back to false after
    // the loop.
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    CCConfiguration::sharedConfiguration();  // its one report line comes before the loads
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    int slot = 0;
    // The case of each extension varies, and the cache still keeps each texture under its name as
    // written. The RGBA4444 cases get a tolerance of 9 for their 4-bit channels.
    for (const Case& c : {Case{"X.PVR.CCZ", bundlegen::PvrPixels::RGBA8888, kPixelFormatRGBA8888, 1},
                          {"four.pvr.ccz", bundlegen::PvrPixels::RGBA4444, kPixelFormatRGBA4444, 9},
                          {"plain.pvr", bundlegen::PvrPixels::RGBA8888, kPixelFormatRGBA8888, 1},
                          {"zipped.Pvr.Gz", bundlegen::PvrPixels::RGBA4444, kPixelFormatRGBA4444, 9}}) {
        const Bytes raw = bundlegen::encodePvr(picture(), c.pixels);
        const std::string name = c.name;
        // A name containing .Gz is written gzipped by zlib, a name containing CCZ or ccz goes
        // through encodeCcz, and the rest are the raw PVR bytes.
        if (name.find(".Gz") != std::string::npos) writeGzip(bundle_ + "/" + name, raw);
        else addFile(name, name.find("CCZ") != std::string::npos || name.find("ccz") != std::string::npos
                               ? bundlegen::encodeCcz(raw)
                               : raw);
        LogLines log;
        CCTexture2D* texture = cache->addImage(name);
        ASSERT_TRUE(texture) << name << "\n" << log.all();
        // A good load writes no log lines.
        EXPECT_TRUE(log.lines.empty()) << log.all();
        EXPECT_EQ(cache->textureForKey(name), texture) << "kept under the name as written";
        EXPECT_EQ(texture->pixelFormat(), c.format) << name;
        EXPECT_EQ(texture->pixelsWide(), 4u);
        // A side of 4 is already a power of two, so there is no padding and maxS is 1.
        EXPECT_FLOAT_EQ(texture->maxS(), 1);
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        // Each texture goes into its own 10-pixel slot. Drawn from y 0, its top rows land at y 2
        // and 3 and its bottom rows at y 0 and 1, so y 3 samples red and y 0 samples green.
        texture->drawAtPoint(CGPoint{10.0f * slot, 0});
        const platform::Image image = frame();
        const platform::Rgba top = pixelAt(image, 10 * slot + 1, 3), bottom = pixelAt(image, 10 * slot + 1, 0);
        EXPECT_NEAR(top[0], 255, c.tolerance) << name;
        EXPECT_NEAR(bottom[1], 128, c.tolerance) << name << ": premultiplied green over black";
        EXPECT_NEAR(bottom[0], 0, c.tolerance) << name;
        ++slot;
    }
    CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
}

TEST_F(CCTexturePVRTest, DamagedOrUnsupportedFilesAreRefusedAndNothingIsCached) {
    const Bytes four(64, 0x7F);  // 4 x 4 RGBA8888
    Header base;
    const Bytes whole = pvrFile(base, four);
    // Each copy of base changes one field, so any refusal comes from that field alone; good.pvr at
    // the end loads base unchanged.
    Header tag = base, type14 = base, type15 = base, lying = base, zeroSide = base, noData = base, levels = base,
           pvrtc = base, bgra = base, npot = base, shortLevel = base, huge = base;
    tag.tag = 0x21525651;
    type14.pixelType = 0x14;
    type15.pixelType = 0x15;
    // The header claims 65 bytes of data, but only 64 are supplied.
    lying.dataLength = 65;
    zeroSide.width = 0;
    noData.dataLength = 0;
    levels.width = levels.height = 1;  // every level is at least 2 x 2 blocks: 16 bytes
    pvrtc.pixelType = 0x19;
    bgra.pixelType = 0x1A;
    npot.width = 6;
    npot.pixelType = 0x19;  // compressed blocks need power-of-two sides
    // The header claims 32 bytes where 4 x 4 pixels of four bytes need 64, while the full 64 still
    // follow.
    shortLevel.dataLength = 32;
    huge.width = huge.height = 0x40000000;  // its byte count wraps to nothing
    huge.pixelType = 0x11;
    struct Case {
        const char* label;
        Bytes bytes;
    };
    // The cut-short case keeps 40 of the 52 header bytes.
    const Case cases[] = {
        {"a wrong tag", pvrFile(tag, four)},
        {"type 0x14", pvrFile(type14, four)},
        {"type 0x15", pvrFile(type15, four)},
        {"a header cut short", Bytes(whole.begin(), whole.begin() + 40)},
        {"a data length past the file", pvrFile(lying, four)},
        {"a side of zero", pvrFile(zeroSide, four)},
        {"no data", pvrFile(noData, four)},
        {"17 levels", pvrFile(levels, Bytes(17 * 16, 1))},
        {"PVRTC without the extension", pvrFile(pvrtc, Bytes(32, 1))},
        {"BGRA without the extension", pvrFile(bgra, four)},
        {"PVRTC with a side not a power of two", pvrFile(npot, Bytes(96, 1))},
        {"a level shorter than its pixels", pvrFile(shortLevel, four)},
        {"sides past the GL's limit", pvrFile(huge, four)},
    };
    // Neither extension is present on this GL, and the PVRTC and BGRA cases rely on that.
    ASSERT_FALSE(CCConfiguration::sharedConfiguration()->supportsPVRTC());
    ASSERT_FALSE(CCConfiguration::sharedConfiguration()->supportsBGRA8888());
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // Every case rewrites bad.pvr and must give null, no entry and exactly one log line.
    for (const Case& c : cases) {
        addFile("bad.pvr", c.bytes);
        LogLines log;
        EXPECT_EQ(cache->addImage("bad.pvr"), nullptr) << c.label;
        EXPECT_EQ(cache->textureForKey("bad.pvr"), nullptr) << c.label;
        EXPECT_EQ(log.lines.size(), 1u) << c.label << ":\n" << log.all();
    }
    addFile("good.pvr", pvrFile(base, four));
    EXPECT_TRUE(cache->addImage("good.pvr")) << "the base of every case loads";
}

// A sheet page 256 rows high with art in its top 70: stored whole, or cut below the art as bundlegen
// cuts it. Its frames draw the same pixels from both, scaled so that edges are sampled between rows.
class TrimmedSheetTest : public CCTexturePVRTest, public ::testing::WithParamInterface<int> {
protected:
    // Runs even when a check fails, putting back the content scale and the PVR flag that the test
    // sets.
    void TearDown() override {
        __ccContentScaleFactor = 1;
        CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
        CCTexturePVRTest::TearDown();
    }
    // Draws the frame as a sprite with its corner at the origin, moved by 10.3, 4.4 and scaled by
    // 1.6, so pixel centres fall between texel rows. The matrix push and pop leave the GL matrix
    // as it was found.
    platform::Image drawn(CCTexture2D* texture, const CGRect& rect) {
        glClear(GL_COLOR_BUFFER_BIT);
        CCSprite* sprite = CCSprite::spriteWithTexture(texture, rect);
        sprite->setAnchorPoint(CGPointZero);
        glPushMatrix();
        glTranslatef(10.3f, 4.4f, 0);
        glScalef(1.6f, 1.6f, 1);
        sprite->visit();
        glPopMatrix();
        return frame();
    }
};

TEST_P(TrimmedSheetTest, AFrameDrawsTheSameFromTheCutPageAsFromTheWholeOne) {
    constexpr int kWide = 64, kHigh = 256, kArtRows = 70;
    bundlegen::Packing packing;
    packing.width = kWide;
    packing.height = kHigh;
    // usedHeight is the 70 art rows plus 2 rows of padding, and storedSheetHeight turns that into
    // a 72-row page.
    packing.usedHeight = kArtRows + 2;  // the packer's padding below the last frame
    const int stored = bundlegen::storedSheetHeight(packing);
    ASSERT_EQ(stored, 72);
    bundlegen::Image whole(kWide, kHigh), cut(kWide, stored);
    // The art covers rows 0 to 69 and columns 2 to 61 of both pages, the same pixel for pixel. Its
    // channels change between neighbours and alpha is 0.4 or 1, so a shifted or wrongly blended
    // sample shows up.
    for (int y = 0; y < kArtRows; ++y)
        for (int x = 2; x < kWide - 2; ++x) {
            const bundlegen::Color c{float((x * 7 + y * 3) % 16) / 15, float(y % 5) / 4, float(x % 3) / 2,
                                     0.4f + 0.6f * float((x + y) % 2)};
            whole.setPixel(x, y, c);
            cut.setPixel(x, y, c);
        }
    const int scale = GetParam();
    // The parameter, 1 or 2, becomes the content scale.
    __ccContentScaleFactor = static_cast<float>(scale);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    CCConfiguration::sharedConfiguration();
    // The plain and -hd files hold the same pages, so either scale loads the same pixels.
    for (const char* suffix : {"", "-hd"}) {
        addFile(std::string("whole") + suffix + ".pvr.ccz",
                bundlegen::encodeCcz(bundlegen::encodePvr(whole, bundlegen::PvrPixels::RGBA4444)));
        addFile(std::string("cut") + suffix + ".pvr.ccz",
                bundlegen::encodeCcz(bundlegen::encodePvr(cut, bundlegen::PvrPixels::RGBA4444)));
    }
    LogLines log;
    CCTexture2D* fromWhole = CCTextureCache::sharedTextureCache()->addImage("whole.pvr.ccz");
    CCTexture2D* fromCut = CCTextureCache::sharedTextureCache()->addImage("cut.pvr.ccz");
    ASSERT_TRUE(fromWhole && fromCut) << log.all();
    EXPECT_TRUE(log.lines.empty()) << log.all();
    EXPECT_EQ(fromWhole->pixelsHigh(), unsigned(kHigh));
    // Stored at its own height where the GL takes such sides, else padded to the next power of two.
    EXPECT_EQ(fromCut->pixelsHigh(), CCConfiguration::sharedConfiguration()->uploadsNPOT() ? 72u : 128u);
    EXPECT_FLOAT_EQ(fromCut->contentSizeInPixels().height, 72);
    // Frames in points: the page's whole art, one reaching its last row, and a thin one at its foot.
    const float s = static_cast<float>(scale);
    for (const CGRect& rect : {CGRect{{0, 0}, {kWide / s, kArtRows / s}}, CGRect{{4 / s, 41 / s}, {40 / s, 29 / s}},
                               CGRect{{2 / s, 66 / s}, {60 / s, 4 / s}}}) {
        const platform::Image a = drawn(fromWhole, rect), b = drawn(fromCut, rect);
        int worst = 0, lit = 0;
        // Compares every channel of the two frames. worst is the largest difference, and lit
        // counts the pixels of the whole-page frame with any red, once per pixel since only k of 0
        // adds.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int k = 0; k < 4; ++k) {
                    worst = std::max(worst, std::abs(int(a.pixel(x, y)[k]) - int(b.pixel(x, y)[k])));
                    lit += k == 0 && a.pixel(x, y)[0] > 0;
                }
        EXPECT_LE(worst, 1) << "frame at " << rect.origin.y << " scale " << scale;
        EXPECT_GT(lit, 20) << "something of the frame is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(ContentScale, TrimmedSheetTest, ::testing::Values(1, 2));

// Levels are walked without an upload: 4 x 4 blocks of 16 bytes, never fewer than 2 x 2 blocks.
TEST_F(CCTexturePVRTest, PvrtcLevelsShrinkToTheTwoByTwoBlockMinimum) {
    Header h;
    h.width = h.height = 256;
    h.pixelType = 0x19;
    // Nine levels run from 256 pixels down to 1. Each is a quarter of the one before until 32
    // bytes at 8 x 8, and the 4, 2 and 1 pixel levels stay at 32 bytes.
    const std::vector<unsigned> expected = {32768, 8192, 2048, 512, 128, 32, 32, 32, 32};
    unsigned total = 0;
    // The levels total 43776 bytes.
    for (unsigned length : expected) total += length;
    const Bytes file = pvrFile(h, Bytes(total, 0));
    CCTexturePVR* pvr = new CCTexturePVR();
    // unpackPVRData only walks the bytes and does no GL upload. Each level's address points into
    // file itself, just past the 52-byte header and the levels before it.
    ASSERT_TRUE(pvr->unpackPVRData(file.data(), static_cast<unsigned>(file.size())));
    ASSERT_EQ(pvr->numberOfMipmaps(), static_cast<int>(expected.size()));
    unsigned offset = 52;
    for (int level = 0; level < pvr->numberOfMipmaps(); ++level) {
        EXPECT_EQ(pvr->mipmap(level).len, expected[level]) << "level " << level;
        EXPECT_EQ(pvr->mipmap(level).address, file.data() + offset) << "level " << level;
        offset += expected[level];
    }
    EXPECT_EQ(pvr->format(), kPixelFormatPVRTC4);
    EXPECT_TRUE(pvr->hasAlpha());

    // Data ending inside a level: that level is as long as what is left.
    const Bytes cut = pvrFile(h, Bytes(32768 + 100, 0));
    ASSERT_TRUE(pvr->unpackPVRData(cut.data(), static_cast<unsigned>(cut.size())));
    ASSERT_EQ(pvr->numberOfMipmaps(), 2);
    EXPECT_EQ(pvr->mipmap(1).len, 100u);
    pvr->release();
}

// A level's sheets are read on workers ahead of their upload: what is asked for draws as if read
// then, a damaged file fails as it would, and what is never asked for is freed and loads later.
TEST_F(CCTexturePVRTest, PrefetchedSheetsUploadAsReadThenAndUnaskedOnesAreDropped) {
    struct Sheet {
        const char* name;
        bundlegen::Color color;
    };
    // Four one-colour 8 x 8 sheets are stored as RGBA4444 inside CCZ.
    const Sheet sheets[] = {{"red.pvr.ccz", {1, 0, 0, 1}}, {"green.pvr.ccz", {0, 1, 0, 1}},
                            {"blue.pvr.ccz", {0, 0, 1, 1}}, {"unasked.pvr.ccz", {1, 1, 0, 1}}};
    for (const Sheet& sheet : sheets) {
        bundlegen::Image image(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) image.setPixel(x, y, sheet.color);
        addFile(sheet.name, bundlegen::encodeCcz(bundlegen::encodePvr(image, bundlegen::PvrPixels::RGBA4444)));
    }
    Bytes damaged = bundlegen::encodeCcz(bundlegen::encodePvr(picture(), bundlegen::PvrPixels::RGBA8888));
    // Flipping one byte midway through the compressed data damages the file.
    damaged[damaged.size() / 2] ^= 0x5A;
    addFile("damaged.pvr.ccz", damaged);
    CCConfiguration::sharedConfiguration();
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // blue is cached before prefetch starts, so its later addImage must be answered from the
    // cache.
    CCTexture2D* blue = cache->addImage("blue.pvr.ccz");
    ASSERT_TRUE(blue);
    std::vector<std::string> paths;
    // The list names red twice, a damaged file, a missing file, and unasked, which no load will
    // ask for.
    for (const char* name : {"red.pvr.ccz", "green.pvr.ccz", "red.pvr.ccz", "damaged.pvr.ccz", "missing.pvr.ccz",
                             "unasked.pvr.ccz"})
        paths.push_back(bundle_ + "/" + name);
    CCPVRPrefetch::start(paths);
    {
        LogLines log;
        EXPECT_EQ(cache->addImage("damaged.pvr.ccz"), nullptr);
        EXPECT_EQ(cache->addImage("missing.pvr.ccz"), nullptr);
        // Both loads fail with at least one line each; GE allows for more lines than that.
        EXPECT_GE(log.lines.size(), 2u) << log.all();
    }
    // Asked for out of order, from another thread than the one that prefetched, as the loader does.
    CCTexture2D* green = nullptr;
    CCTexture2D* red = nullptr;
    std::unique_ptr<platform::SharedGLContext> context = gl_->window().createSharedContext();
    ASSERT_TRUE(context);
    // Green is asked for before red, the reverse of their prefetch order, on a thread with its own
    // shared context. glFinish completes the uploads before the context is released.
    std::thread([&] {
        NSAutoreleasePool pool;
        ASSERT_TRUE(context->makeCurrent());
        green = cache->addImage("green.pvr.ccz");
        red = cache->addImage("red.pvr.ccz");
        glFinish();
        context->release();
    }).join();
    ASSERT_TRUE(green && red);
    EXPECT_EQ(cache->addImage("blue.pvr.ccz"), blue) << "a cached file is not read again";
    // drop frees what prefetch read but no load asked for, which here is unasked.
    CCPVRPrefetch::drop();
    int slot = 0;
    for (CCTexture2D* texture : {red, green, blue}) {
        texture->drawAtPoint(CGPoint{10.0f * slot++, 0});
    }
    const platform::Image image = frame();
    // Sheet i is pure channel i at full strength, read at (10 * i + 3, 3) inside its 8 x 8 square.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pixelAt(image, 10 * i + 3, 3)[k], k == i ? 255 : 0) << "sheet " << i << " channel " << k;
    // The dropped file never entered the cache, yet it loads normally when asked for afterwards.
    EXPECT_EQ(cache->textureForKey("unasked.pvr.ccz"), nullptr);
    EXPECT_TRUE(cache->addImage("unasked.pvr.ccz")) << "a dropped file still loads when asked for later";
}

TEST_F(CCTexturePVRTest, OnlyFileUrlsAreRead) {
    addFile("url.pvr", pvrFile(Header{}, Bytes(64, 9)));
    EXPECT_TRUE(CCTexturePVR::pvrTextureWithContentsOfURL("file://" + bundle_ + "/url.pvr"));
    LogLines log;
    EXPECT_EQ(CCTexturePVR::pvrTextureWithContentsOfURL("http://127.0.0.1/url.pvr"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace glimward::test
