#pragma once
// GL tests of sprites and batches: a portrait offscreen surface of 64 x 64 points driven by the
// director (2D projection, content scale 1 or 2), one running scene to put nodes in, textures
// made from pixels, and a bundle folder of its own for file tests. Pixels are read in GL
// coordinates (x, y from the bottom left, in pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sprites/CCAnimationCache.h"
#include "director/CCConfiguration.h"
#include "platform/CCDirectorIOS.h"
#include "support/CCFileUtils.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "platform/CCTouchDispatcher.h"
#include "DirectorGL.h"
#include "EngineTest.h"
#include "TextureTestSupport.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/OffscreenGL.h"

namespace glimward::test {

// Colour channels only: the surface's alpha is not ours to test.
inline bool sameColour(platform::Rgba a, platform::Rgba b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

constexpr platform::Rgba kBlack{0, 0, 0, 255};
constexpr platform::Rgba kRed{255, 0, 0, 255};
constexpr platform::Rgba kGreen{0, 255, 0, 255};
constexpr platform::Rgba kBlue{0, 0, 255, 255};
constexpr platform::Rgba kWhite{255, 255, 255, 255};
constexpr platform::Rgba kClear{0, 0, 0, 0};

// An RGBA picture of w x h pixels, top row first; `paint` gives each pixel.
template <class Paint>
platform::Image picture(int w, int h, Paint paint) {
    platform::Image image;
    image.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            platform::Rgba c = paint(x, y);
            std::copy(c.begin(), c.end(), image.pixel(x, y));
        }
    return image;
}
// Autoreleased; straight from the pixels (not premultiplied).
inline CCTexture2D* textureOf(const platform::Image& image) {
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_TRUE(texture->initWithData(image.pixels.data(), kPixelFormatRGBA8888, image.width, image.height,
                                      CGSizeMake(image.width, image.height)));
    texture->autorelease();
    return texture;
}
inline CCTexture2D* solidTexture(int w, int h, platform::Rgba c) {
    return textureOf(picture(w, h, [c](int, int) { return c; }));
}

class SpriteGLTest : public EngineTest {
protected:
    static constexpr int kPoints = 64;

    // Call first; false when no GL context can be had.
    bool open(int scale) {
        gl_ = platform::OffscreenGL::create(es1WindowOptions(kPoints, kPoints, scale));
        if (!gl_) return false;
        director_ = startDirectorOnWindow(gl_->window(), &clock_);
        if (!director_) return false;
        scene_ = CCScene::node();
        director_->runWithScene(scene_);
        bundle_ = std::filesystem::path(TEST_BINARY_DIR) / "sprite_gl" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(bundle_);
        std::filesystem::create_directories(bundle_);
        CCFileUtils::setBundlePath(bundle_.string());
        return true;
    }
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCAnimationCache::purgeSharedAnimationCache();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        CCFileUtils::setBundlePath("");
        EngineTest::TearDown();
        gl_.reset();
    }

    CCScene* scene() { return scene_; }
    void drawFrame() { director_->drawScene(); }
    platform::Rgba pixel(int x, int y) { return gl_->pixel(x, gl_->image().height - 1 - y); }
    platform::Image image() { return gl_->image(); }

    // Writes a file into the test's bundle folder, making its folders.
    std::string bundleFile(const std::string& name, const std::string& bytes) {
        std::filesystem::path path = bundle_ / name;
        std::filesystem::create_directories(path.parent_path());
        writeFile(path.string(), Bytes(bytes.begin(), bytes.end()));
        return path.string();
    }
    std::string bundlePng(const std::string& name, const platform::Image& image) {
        std::string bytes;
        EXPECT_TRUE(image.encodePng(bytes));
        return bundleFile(name, bytes);
    }
    const std::filesystem::path& bundle() const { return bundle_; }

private:
    std::unique_ptr<platform::OffscreenGL> gl_;
    platform::FixedStepClock clock_;
    CCDirectorIOS* director_ = nullptr;
    CCScene* scene_ = nullptr;
    std::filesystem::path bundle_;
};

}  // namespace glimward::test
