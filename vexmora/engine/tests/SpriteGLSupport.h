/*
 * Test fixture that creates a 64 by 64 offscreen GLES2 context and points file lookups at the test
 * binary folder. It loads an orthographic projection so one unit is one pixel with the origin at
 * the bottom left. TearDown purges the shared caches and restores the bundle path and default
 * pixel format, so no test leaks state into the next. Helpers read single pixels or the whole
 * frame, write four-colour PNGs for sprites to load, and compare colours within a tolerance.
 */
#pragma once
// An offscreen GL context with a pixel projection, a bundle folder for test images, and pixel reads
// in GL coordinates (y up).
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CCAnimationCache.h"
#include "CCConfiguration.h"
#include "CCFileUtils.h"
#include "CCMatrixStack.h"
#include "CCShaderCache.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "Mat4.h"
#include "ccGLStateCache.h"
#include "platform/Image.h"
#include "platform/OffscreenGL.h"

namespace spritetest {

using namespace engine;

// Width and height of both the context and the projection.
constexpr int kSize = 64;

using Pixel = std::array<int, 4>;

class GLSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = platform::OffscreenGL::create(platform::GLVersion::ES2, kSize, kSize);
        ASSERT_TRUE(gl);
        // The GL state cache is reset for each new context so cached bindings never outlive it.
        ccGLInvalidateStateCache();
        // Saved so TearDown can put the bundle path back.
        previousBundle = CCFileUtils::getBundlePath();
        CCFileUtils::setBundlePath(TEST_BINARY_DIR);
        CCFileUtils::purgeSharedFileUtils();
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        Mat4 ortho;
        // Maps 0..64 on x and y onto the whole viewport, so a point at (32, 32) lands in the
        // centre pixel; depth runs -1024..1024.
        mat4Orthographic(&ortho, 0, kSize, 0, kSize, -1024, 1024);
        matrixStackMultiply(&ortho);
        matrixStackMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        clear();
    }
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCAnimationCache::purgeSharedAnimationCache();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        // Restored to RGBA8888 in case a test changed the default.
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
        CCFileUtils::setBundlePath(previousBundle);
        CCFileUtils::purgeSharedFileUtils();
        ccGLInvalidateStateCache();
    }
    void clear() {
        // Opaque black, so anything drawn shows against a known background.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // GL coordinates, so y = 0 is the bottom row of the frame.
    Pixel pixel(int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    // Rows come bottom-first, 64 * 64 * 4 = 16384 bytes.
    std::vector<unsigned char> frame() {
        std::vector<unsigned char> out(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    // An opaque image of four quadrants (top-left, top-right, bottom-left, bottom-right in the picture).
    static std::string writeQuadrants(const std::string& name, int size, Pixel tl, Pixel tr, Pixel bl, Pixel br) {
        platform::Image image;
        image.resize(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Rows below size/2 form the top half; with size 8, pixel (5, 2) takes tr. With an
                // odd size such as 5, row 2 already belongs to the bottom half.
                const Pixel& c = y < size / 2 ? (x < size / 2 ? tl : tr) : (x < size / 2 ? bl : br);
                for (int i = 0; i < 4; ++i)
                    image.pixels[(static_cast<size_t>(y) * size + x) * 4 + i] = static_cast<std::uint8_t>(c[i]);
            }
        const std::string path = std::string(TEST_BINARY_DIR) + "/" + name;
        // EXPECT rather than ASSERT, so the path is still returned when saving fails.
        EXPECT_TRUE(image.savePng(path));
        return path;
    }

    std::unique_ptr<platform::OffscreenGL> gl;
    std::string previousBundle;
};

inline const Pixel kRed = {255, 0, 0, 255};
inline const Pixel kBlue = {0, 0, 255, 255};
inline const Pixel kGreen = {0, 255, 0, 255};
inline const Pixel kWhite = {255, 255, 255, 255};
inline const Pixel kBlack = {0, 0, 0, 255};

// Only red, green and blue are compared, with a difference of up to tolerance allowed; alpha is
// ignored.
inline bool near(const Pixel& a, const Pixel& b, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

}  // namespace spritetest
