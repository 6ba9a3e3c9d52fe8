/*
 * Checks CCTextureCache's keys, lifetimes and loaders over files that addFile places in the test
 * bundle. Retina names and full paths fold onto one bare key. Unused textures, removals and failed
 * loads leave the cache in the expected state. Loads from two threads, each on its own shared GL
 * context, end in a single texture the main context can draw. CCTextureCacheAsyncTest adds a
 * display-link director on a fixed-step clock, and its drawScene frames deliver addImageAsync
 * callbacks on the test's thread.
 */
#include <GLES/gl.h>

#include <chrono>
#include <thread>

#include "platform/CCDirectorIOS.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "platform/EAGLView.h"
#include "TextureTestSupport.h"
#include "platform/UIImage.h"
#include "platform/Clock.h"
#include "platform/ImageDecoder.h"
#include "platform/SharedGLContext.h"

namespace glimward::test {
namespace {

using CCTextureCacheTest = TextureGLTest;

TEST_F(CCTextureCacheTest, RetinaNameAndPlainNameShareOneEntryKeptWithoutTheSuffix) {
    addFile("a.png", solidPng(8, 8, 255, 0, 0));
    addFile("a-hd.png", solidPng(16, 16, 0, 0, 255));
    // At scale 2, the -hd name and the plain name meet in one entry under a.png. The 16-pixel -hd
    // file is what loads, with a content size of 16 / 2 = 8 points.
    __ccContentScaleFactor = 2;
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* retina = cache->addImage("a-hd.png");
    ASSERT_TRUE(retina);
    EXPECT_EQ(cache->addImage("a.png"), retina);
    EXPECT_EQ(cache->textureForKey("a.png"), retina);
    EXPECT_EQ(cache->textureForKey("a-hd.png"), nullptr);
    EXPECT_EQ(retina->pixelsWide(), 16u) << "the double-resolution file is the one loaded";
    EXPECT_EQ(retina->resolutionType(), 2);
    EXPECT_FLOAT_EQ(retina->contentSize().width, 8);

    // Back at scale 1, with the cache emptied, a.png loads its own 8-pixel file and a-hd.png is an
    // ordinary name with an entry of its own.
    __ccContentScaleFactor = 1;
    cache->removeAllTextures();
    CCTexture2D* standard = cache->addImage("a.png");
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->pixelsWide(), 8u);
    EXPECT_EQ(standard->resolutionType(), 1);
    EXPECT_NE(cache->addImage("a-hd.png"), standard) << "at scale 1 the suffix is part of the name";
}

// A sheet's plist names its texture by full path; level and menu code ask by the bare name.
TEST_F(CCTextureCacheTest, FullPathAndBareNameOfOneFileDecodeItOnce) {
    addFile("sheet.png", solidPng(8, 8, 255, 0, 0));
    addFile("sheet-hd.png", solidPng(16, 16, 0, 0, 255));
    __ccContentScaleFactor = 2;
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // The full path to the -hd file, the bare name and a path with a doubled slash all resolve to
    // one texture kept under sheet.png, so the file is decoded once.
    const std::string fullPath = bundle_ + "/sheet-hd.png";
    CCTexture2D* texture = cache->addImage(fullPath);
    ASSERT_TRUE(texture);
    EXPECT_EQ(cache->addImage("sheet.png"), texture);
    EXPECT_EQ(cache->addImage(bundle_ + "//sheet.png"), texture);
    EXPECT_EQ(cache->textureForKey(bundle_ + "/sheet.png"), texture);
    EXPECT_TRUE(cache->containsFilename("sheet.png"));
    EXPECT_EQ(cache->allCachedNames(), std::vector<std::string>{"sheet.png"});
    EXPECT_EQ(cache->filenameForTexture(texture), "sheet.png");

    // Removing by full path finds the bare key. A folder whose name only begins with the bundle
    // path keeps that prefix and so matches nothing.
    cache->removeTextureForKey(bundle_ + "/sheet.png");
    EXPECT_TRUE(cache->allCachedNames().empty());
    EXPECT_EQ(cache->textureForKey(bundle_ + "-other/sheet.png"), nullptr) << "a look-alike folder is not the bundle";
    __ccContentScaleFactor = 1;
}

TEST_F(CCTextureCacheTest, UnusedTexturesGoAndHeldOnesStay) {
    addFile("held.png", solidPng(4, 4, 1, 2, 3));
    addFile("loose.png", solidPng(4, 4, 1, 2, 3));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* held = cache->addImage("held.png");
    ASSERT_TRUE(held && cache->addImage("loose.png"));
    // The extra retain keeps held alive. Draining pool_ first settles pending autoreleases, so
    // removeUnusedTextures decides by who else holds each texture: held has the test's retain, and
    // loose has only the cache.
    held->retain();
    pool_.drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("held.png"), held);
    EXPECT_EQ(cache->textureForKey("loose.png"), nullptr);
    EXPECT_NE(cache->description().find("num of textures =  1 | keys: (held.png)"), std::string::npos)
        << cache->description();

    // Removal by texture pointer drops held's entry. Removing an unknown key is allowed and
    // changes nothing. The last release balances the retain.
    cache->removeTexture(held);
    EXPECT_EQ(cache->textureForKey("held.png"), nullptr);
    cache->removeTextureForKey("no such key");
    held->release();
}

TEST_F(CCTextureCacheTest, FilesThatDoNotLoadGiveNothingAndLeaveNoEntry) {
    addFile("junk.png", Bytes{'n', 'o', 'p', 'e'});
    addFile("empty.jpg", Bytes{});
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // A missing file, bytes that are no image, an empty file and a missing compressed PVR each
    // give null and leave no entry. Each writes exactly one log line, and a fresh LogLines per
    // name keeps the counts apart.
    for (const char* name : {"missing.png", "junk.png", "empty.jpg", "missing.pvr.ccz"}) {
        LogLines log;
        EXPECT_EQ(cache->addImage(name), nullptr) << name;
        EXPECT_EQ(cache->textureForKey(name), nullptr) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name << ":\n" << log.all();
    }
}

TEST_F(CCTextureCacheTest, JpegPicturesLoadAsOpaqueTextures) {
    std::FILE* file = std::fopen(
        (std::string(TEST_SOURCE_DIR) + "/../../../../platform/tests/fuzz/corpus_fuzz_image/small.jpg").c_str(), "rb");
    ASSERT_TRUE(file);
    // Reads up to 64 KiB of the sample JPEG; resize then trims the buffer to the count fread
    // returned.
    Bytes jpeg(1 << 16);
    jpeg.resize(std::fread(jpeg.data(), 1, jpeg.size(), file));
    std::fclose(file);
    platform::Image decoded;
    // The platform decoder's output is the reference the drawn pixels are compared against.
    ASSERT_TRUE(platform::decodeImage(jpeg.data(), jpeg.size(), decoded));
    addFile("photo.JPG", jpeg);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("photo.JPG");
    ASSERT_TRUE(texture);
    // A JPEG carries no alpha, so the texture is not premultiplied and draws at full alpha.
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_FLOAT_EQ(texture->contentSizeInPixels().width, decoded.width);
    texture->drawAtPoint(CGPoint{0, 0});
    // The picture's top-left pixel, drawn at the top left of the rectangle.
    const platform::Rgba drawn = pixelAt(frame(), 0, decoded.height - 1);
    // decoded.pixels begins with the picture's top-left pixel, and its first three bytes are the
    // colour; each drawn channel may differ from them by 1.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c], decoded.pixels[c], 1) << c;
    EXPECT_EQ(drawn[3], 255);
}

TEST_F(CCTextureCacheTest, DecodedPicturesAreCachedUnderTheirKey) {
    CGImage picture;
    picture.width = picture.height = 2;
    picture.pixels.assign(16, 255);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // addCGImage caches under its key and returns the same texture for the same key. An empty key
    // is never kept, so each call with it makes a new texture. A null image and an empty file name
    // stop the program.
    CCTexture2D* texture = cache->addCGImage(&picture, "made");
    ASSERT_TRUE(texture);
    EXPECT_EQ(cache->addCGImage(&picture, "made"), texture);
    EXPECT_NE(cache->addCGImage(&picture, ""), texture);
    EXPECT_EQ(cache->textureForKey(""), nullptr);
    EXPECT_DEATH(cache->addCGImage(nullptr, "x"), "TextureCache: image MUST not be nill");
    EXPECT_DEATH(cache->addImage(""), "TextureCache: fileimage MUST not be nill");
}

// Two loader threads with contexts of their own ask for one file at once: one texture.
TEST_F(CCTextureCacheTest, TwoThreadsLoadingOneFileGetOneTexture) {
    addFile("shared.png", solidPng(64, 64, 9, 9, 9));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // The shared configuration is made here on the main thread, before either loader starts.
    CCConfiguration::sharedConfiguration();
    auto first = gl_->window().createSharedContext();
    auto second = gl_->window().createSharedContext();
    ASSERT_TRUE(first && second);
    // Each slot is written by one loader only and read after the joins.
    CCTexture2D* results[2] = {nullptr, nullptr};
    platform::SharedGLContext* contexts[2] = {first.get(), second.get()};
    std::vector<std::thread> loaders;
    for (int i = 0; i < 2; ++i)
        loaders.emplace_back([&, i] {
            NSAutoreleasePool pool;
            ASSERT_TRUE(contexts[i]->makeCurrent());
            results[i] = cache->addImage("shared.png");
            if (results[i]) results[i]->retain();
            glFinish();
            contexts[i]->release();
        });
    for (std::thread& loader : loaders) loader.join();
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(cache->textureForKey("shared.png"), results[0]);
    // Made on a loader's context, drawn on the main one.
    results[0]->drawAtPoint(CGPoint{0, 0});
    EXPECT_EQ(pixelAt(frame(), 10, 10), (platform::Rgba{9, 9, 9, 255}));
    results[0]->release();
    results[1]->release();
}

// A receiver of finished loads, with the thread each one arrived on.
class Receiver : public NSObject {
public:
    // The cache calls this with the finished texture, or with null for a failed load; it records
    // the texture and the thread it ran on.
    void loaded(CCTexture2D* texture) {
        textures.push_back(texture);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<CCTexture2D*> textures;
    std::vector<std::thread::id> threads;
};

class CCTextureCacheAsyncTest : public TextureGLTest {
protected:
    void SetUp() override {
        TextureGLTest::SetUp();
        // Sets up a display-link director on the fixed-step clock, with frame pacing off, drawing
        // into a view over the test window; drawUntil relies on its drawScene to run the pending
        // callbacks.
        CCDirector::setDirectorType(kCCDirectorTypeDisplayLink);
        director_ = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
        director_->setClock(&clock_);
        director_->setFramePacing(false);
        EAGLView* view = EAGLView::viewWithWindow(&gl_->window());
        ASSERT_TRUE(view);
        director_->setOpenGLView(view);
        receiver_ = new Receiver();
    }
    void TearDown() override {
        // The cache is purged before the director, and the receiver is released last.
        CCTextureCache::purgeSharedTextureCache();
        CCDirector::purgeSharedDirector();
        receiver_->release();
        TextureGLTest::TearDown();
    }
    // Frames until the receiver heard of `count` loads, for as long as the loader may take in a
    // sanitizer build on a loaded machine (a minute); it is done at once when the loads are.
    void drawUntil(size_t count) {
        // Returns once count callbacks have arrived or the deadline passes, whichever is first;
        // callers check the count themselves.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (receiver_->textures.size() < count && std::chrono::steady_clock::now() < giveUp) {
            director_->drawScene();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    platform::FixedStepClock clock_;
    CCDirectorIOS* director_ = nullptr;
    Receiver* receiver_ = nullptr;
};

TEST_F(CCTextureCacheAsyncTest, BackgroundLoadsCallBackOnTheMainThreadAtALaterFrame) {
    addFile("async.png", solidPng(32, 32, 0, 0, 255));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // Casts the member function to the cache's selector type.
    const auto selector = static_cast<ccTextureLoadedSelector>(&Receiver::loaded);
    cache->addImageAsync("async.png", receiver_, selector);
    cache->addImageAsync("missing.png", receiver_, selector);
    // Neither request is answered synchronously, not even the one for the missing file.
    EXPECT_TRUE(receiver_->textures.empty()) << "not before a frame";
    // The count is the receiver's own reference plus one per pending request: 1 + 2 = 3.
    EXPECT_EQ(receiver_->retainCount(), 3u) << "each request holds the target";
    LogLines log;
    drawUntil(2);
    ASSERT_EQ(receiver_->textures.size(), 2u);
    // Each request released its hold once answered, leaving only the receiver's own reference.
    EXPECT_EQ(receiver_->retainCount(), 1u);
    EXPECT_EQ(receiver_->threads[0], std::this_thread::get_id());
    EXPECT_EQ(receiver_->threads[1], std::this_thread::get_id());
    EXPECT_EQ(receiver_->textures[0], cache->textureForKey("async.png"));
    EXPECT_EQ(receiver_->textures[1], nullptr) << "a file that does not load still answers";

    // Cached now: the answer comes at once.
    cache->addImageAsync("async.png", receiver_, selector);
    // The count is taken before any frame is drawn, so the cached answer arrived inside
    // addImageAsync.
    ASSERT_EQ(receiver_->textures.size(), 3u);
    EXPECT_EQ(receiver_->textures[2], receiver_->textures[0]);

    // glIsTexture runs on the main context.
    EXPECT_TRUE(glIsTexture(receiver_->textures[0]->name())) << "made on the loader's context, valid on this one";
}

TEST_F(CCTextureCacheAsyncTest, PurgingTheCacheJoinsItsLoaderAndDropsPendingCallbacks) {
    for (int i = 0; i < 4; ++i) addFile("p" + std::to_string(i) + ".png", solidPng(256, 256, 1, 2, 3));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (int i = 0; i < 4; ++i)
        cache->addImageAsync("p" + std::to_string(i) + ".png", receiver_, static_cast<ccTextureLoadedSelector>(&Receiver::loaded));
    // The purge comes right after the four requests. It releases every request's hold on the
    // receiver, and the frames drawn afterwards deliver none of the four answers.
    CCTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(receiver_->retainCount(), 1u) << "every request was released";
    for (int frame = 0; frame < 5; ++frame) director_->drawScene();
    EXPECT_TRUE(receiver_->textures.empty());
}

TEST_F(CCTextureCacheAsyncTest, DirectorPurgesUnusedTexturesAndTheWholeCacheAtTheEnd) {
    addFile("kept.png", solidPng(4, 4, 1, 1, 1));
    addFile("dropped.png", solidPng(4, 4, 1, 1, 1));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* kept = cache->addImage("kept.png");
    // kept is retained and the pool drained, so purgeCachedData drops only dropped.png.
    kept->retain();
    cache->addImage("dropped.png");
    pool_.drain();
    director_->purgeCachedData();
    EXPECT_EQ(cache->textureForKey("dropped.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("kept.png"), kept);
    // end purges the whole cache. kept's count falls back to the test's own retain, and the fresh
    // cache that sharedTextureCache then makes has no entry.
    director_->end();
    EXPECT_EQ(kept->retainCount(), 1u) << "the cache let go of it";
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("kept.png"), nullptr);
    kept->release();
}

}  // namespace
}  // namespace glimward::test
