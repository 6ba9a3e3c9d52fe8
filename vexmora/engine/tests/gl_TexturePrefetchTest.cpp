// Pictures decoded ahead on worker threads: what the texture cache uploads from them, whatever the
// order they are taken in, equals what it makes of the same files without them; a picture decoded
// for another pixel format is not used, a damaged one fails once, and a tall sheet's empty lower
// rows are not stored yet draw as before.
#include "SpriteGLSupport.h"
#include "platform/LogCapture.h"

#include "CCSprite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace spritetest {
namespace {

// Half-transparent quadrants, so premultiplying and the 16-bit packing both show.
const Pixel kHalfRed = {255, 0, 0, 128}, kHalfGreen = {0, 255, 0, 200}, kClearBlue = {0, 0, 255, 40};

class TexturePrefetchTest : public GLSpriteTest {
protected:
    void SetUp() override {
        GLSpriteTest::SetUp();
        log.lines.clear();  // only what the prefetch logs
        for (int i = 0; i < 3; ++i)
            writeQuadrants(name(i), 8 << i, kHalfRed, kHalfGreen, kClearBlue, kWhite);
    }
    static std::string name(int i) { return "prefetch" + std::to_string(i) + ".png"; }

    // The frame with the picture's texture drawn at the middle, and the texture's properties.
    std::vector<unsigned char> drawn(CCTexture2D* texture) {
        clear();
        if (!texture)
            return {};
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setPosition(CCPoint(kSize / 2, kSize / 2));
        sprite->visit();
        return frame();
    }
    // The part `rect` of the texture drawn at the middle.
    std::vector<unsigned char> drawn(CCTexture2D* texture, const CCRect& rect) {
        clear();
        CCSprite* sprite = CCSprite::createWithTexture(texture, rect);
        sprite->setPosition(CCPoint(kSize / 2, kSize / 2));
        sprite->visit();
        return frame();
    }
    // Each picture drawn from a cache that loads it without any prefetching.
    std::vector<std::vector<unsigned char>> directFrames() {
        std::vector<std::vector<unsigned char>> frames;
        for (int i = 0; i < 3; ++i)
            frames.push_back(drawn(CCTextureCache::sharedTextureCache()->addImage(name(i).c_str())));
        CCTextureCache::purgeSharedTextureCache();
        return frames;
    }
    int loggedContaining(const std::string& text) const { return log.count(text); }

    platform::LogCapture log;
};

TEST_F(TexturePrefetchTest, PrefetchedPicturesUploadAsTheFilesDoInWhateverOrderTheyAreTaken) {
    for (CCTexture2DPixelFormat format : {kCCTexture2DPixelFormat_RGBA4444, kCCTexture2DPixelFormat_RGBA8888}) {
        CCTexture2D::setDefaultAlphaPixelFormat(format);
        const std::vector<std::vector<unsigned char>> direct = directFrames();
        CCTextureCache* cache = CCTextureCache::sharedTextureCache();
        for (int i = 0; i < 3; ++i)
            cache->prefetchImage(name(i).c_str());
        for (int i : {2, 0, 1}) {
            CCTexture2D* texture = cache->addImage(name(i).c_str());
            ASSERT_NE(texture, nullptr) << i;
            EXPECT_EQ(texture->getPixelFormat(), format) << i;
            EXPECT_EQ(texture->getPixelsWide(), 8u << i);
            EXPECT_TRUE(texture->hasPremultipliedAlpha()) << i;
            EXPECT_EQ(drawn(texture), direct[i]) << "picture " << i << " in format " << format;
        }
        cache->dropPrefetchedImages();
        CCTextureCache::purgeSharedTextureCache();
    }
}

TEST_F(TexturePrefetchTest, AnotherFormatIsDecodedAgainAndADamagedFileFailsOnce) {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // Asked for while the default was RGBA8888; the format changed before it was added.
    cache->prefetchImage(name(0).c_str());
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    CCTexture2D* texture = cache->addImage(name(0).c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);

    std::ofstream(std::string(TEST_BINARY_DIR) + "/damaged.png") << "\x89PNG\r\n\x1a\n but nothing after";
    cache->prefetchImage("damaged.png");
    EXPECT_EQ(cache->addImage("damaged.png"), nullptr);
    EXPECT_EQ(loggedContaining("cannot decode"), 1);
    // Never prefetched again, so now it is decoded (and refused) here.
    EXPECT_EQ(cache->addImage("damaged.png"), nullptr);
    EXPECT_EQ(loggedContaining("cannot decode"), 2);
    cache->prefetchImage("no-such-picture.png");
    EXPECT_EQ(cache->addImage("no-such-picture.png"), nullptr);
    cache->dropPrefetchedImages();
}

// Art in the top rows of a tall picture, nothing below; `markBottom` puts one white pixel in the
// bottom corner, so that picture is stored whole.
void writeTallSheet(const std::string& name, int wide, int high, int artRows, bool markBottom) {
    platform::Image image;
    image.resize(wide, high);
    for (int y = 0; y < artRows; ++y)
        for (int x = 0; x < wide; ++x) {
            const Pixel& c = x < wide / 2 ? kHalfRed : kHalfGreen;
            std::copy(c.begin(), c.end(), image.pixel(x, y));
        }
    if (markBottom)
        std::copy(kWhite.begin(), kWhite.end(), image.pixel(wide - 1, high - 1));
    EXPECT_TRUE(image.savePng(std::string(TEST_BINARY_DIR) + "/" + name));
}

TEST_F(TexturePrefetchTest, ATallSheetStoresOnlyItsArtRowsAndDrawsAsTheWholePictureDoes) {
    constexpr unsigned kWide = 32, kHigh = 512;
    writeTallSheet("tall-art-top.png", kWide, kHigh, 40, false);
    writeTallSheet("tall-whole.png", kWide, kHigh, 40, true);
    // The art and 20 empty rows below it: past what is stored of the first picture.
    const CCRect rect(0, 0, kWide, 60);
    for (CCTexture2DPixelFormat format : {kCCTexture2DPixelFormat_RGBA4444, kCCTexture2DPixelFormat_RGBA8888}) {
        CCTexture2D::setDefaultAlphaPixelFormat(format);
        CCTextureCache* cache = CCTextureCache::sharedTextureCache();
        cache->prefetchImage("tall-art-top.png");  // one decoded by a worker, one here
        CCTexture2D* trimmed = cache->addImage("tall-art-top.png");
        CCTexture2D* whole = cache->addImage("tall-whole.png");
        ASSERT_NE(trimmed, nullptr);
        ASSERT_NE(whole, nullptr);
        EXPECT_LT(trimmed->getPixelsHigh(), kHigh / 4);
        EXPECT_EQ(trimmed->getContentSizeInPixels().height, static_cast<float>(kHigh));
        EXPECT_EQ(whole->getPixelsHigh(), kHigh);

        const std::vector<unsigned char> fromTrimmed = drawn(trimmed, rect);
        const std::vector<unsigned char> fromWhole = drawn(whole, rect);
        ASSERT_EQ(fromTrimmed.size(), fromWhole.size());
        int worst = 0;
        for (std::size_t i = 0; i < fromTrimmed.size(); ++i)
            worst = std::max(worst, std::abs(fromTrimmed[i] - fromWhole[i]));
        EXPECT_LE(worst, 2) << "format " << format;
        // The empty rows at the sprite's foot stay empty: nothing of the art is smeared into them.
        drawn(trimmed, rect);
        EXPECT_TRUE(near(pixel(kSize / 2, 4), kBlack)) << "format " << format;
        EXPECT_FALSE(near(pixel(kSize / 2 - 4, kSize - 6), kBlack)) << "format " << format;
        cache->dropPrefetchedImages();
        CCTextureCache::purgeSharedTextureCache();
    }
}

}  // namespace
}  // namespace spritetest
