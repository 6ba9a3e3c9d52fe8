#pragma once
// Offscreen GL with a pixel projection for the label and nine-slice tests: fonts and images made
// on the spot, the bundle's generated fonts, and pixel reads in GL coordinates (y up).
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>

#include "CCAutoreleasePool.h"
#include "CCBMFontConfiguration.h"
#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCMatrixStack.h"
#include "CCShaderCache.h"
#include "CCTextureCache.h"
#include "Mat4.h"
#include "ccGLStateCache.h"
#include "platform/Image.h"
#include "platform/OffscreenGL.h"

namespace labeltest {

using namespace engine;
using Pixel = std::array<int, 4>;

constexpr int kSize = 128;

class GLLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = platform::OffscreenGL::create(platform::GLVersion::ES2, kSize, kSize);
        ASSERT_TRUE(gl);
        CCPoolManager::sharedPoolManager()->push();
        ccGLInvalidateStateCache();
        previousBundle = CCFileUtils::getBundlePath();
        CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle");
        CCFileUtils::purgeSharedFileUtils();
        project();
        clear();
    }
    void TearDown() override {
        CCDirector::sharedDirector()->setContentScaleFactor(1);
        FNTConfigRemoveCache();
        CCPoolManager::sharedPoolManager()->pop();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        CCFileUtils::setBundlePath(previousBundle);
        CCFileUtils::purgeSharedFileUtils();
        ccGLInvalidateStateCache();
    }
    // One point per pixel, origin at the bottom left.
    static void project() {
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        Mat4 ortho;
        mat4Orthographic(&ortho, 0, kSize, 0, kSize, -1024, 1024);
        matrixStackMultiply(&ortho);
        matrixStackMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
    }
    static void clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static Pixel pixel(int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in [x0, x1) x [y0, y1) brighter than the background.
    static int litPixels(int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = pixel(x, y);
                lit += (p[0] + p[1] + p[2]) > 60 ? 1 : 0;
            }
        return lit;
    }
    std::string path(const std::string& name) const {
        return std::string(TEST_BINARY_DIR) + "/" + std::to_string(::getpid()) + "-" + name;
    }
    // A page of opaque white 10 x 10 glyphs side by side ("a", "b", ...) and its ".fnt":
    // every glyph 10 wide with advance 10 and no offsets, line height 12. Extra lines are appended.
    std::string writeBoxFont(const std::string& name, const std::string& glyphs, const std::string& extra = "") {
        platform::Image page;
        page.resize(256, 16);
        for (auto& byte : page.pixels) byte = 255;
        const std::string png = path(name + ".png");
        EXPECT_TRUE(page.savePng(png));
        std::string fnt = "info face=\"Box\" size=10 padding=0,0,0,0\ncommon lineHeight=12 base=10 scaleW=256 "
                          "scaleH=16 pages=1\npage id=0 file=\"" + png.substr(png.rfind('/') + 1) +
                          "\"\nchars count=" + std::to_string(glyphs.size()) + "\n";
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            fnt += "char id=" + std::to_string(static_cast<unsigned char>(glyphs[i])) + " x=" + std::to_string(i * 10) +
                   " y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n";
        fnt += extra;
        const std::string file = path(name + ".fnt");
        std::ofstream(file) << fnt;
        return file;
    }

    std::unique_ptr<platform::OffscreenGL> gl;
    std::string previousBundle;
};

inline bool near(const Pixel& a, const Pixel& b, int tolerance = 8) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

}  // namespace labeltest
