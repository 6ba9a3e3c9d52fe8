// Pictures decoded ahead on worker threads: what the texture cache uploads from them, whatever the
// order they are taken in, equals what it makes of the same files without them; a picture decoded
// for another pixel format is not used, and a damaged one fails once.
#include "SpriteGLSupport.h"
#include "platform/LogCapture.h"

#include "CCSprite.h"

#include <cstdio>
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

}  // namespace
}  // namespace spritetest
