#pragma once
// For texture tests: an ES 1.1 offscreen window drawn in pixels (origin bottom left, as GL), a
// scratch bundle folder with picture files written on demand, and a log capture.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "director/CCConfiguration.h"
#include "support/CCFileUtils.h"
#include "textures/CCTextureCache.h"
#include "EngineTest.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"
#include "platform/OffscreenGL.h"

namespace glimward::test {

using Bytes = std::vector<unsigned char>;

// Without alpha the file is RGB, as an opaque picture's file is.
inline Bytes pngBytes(int width, int height, bool alpha, const Bytes& rgba) {
    platform::Image image{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
    std::string png;
    EXPECT_TRUE(image.encodePng(png, alpha));
    return Bytes(png.begin(), png.end());
}

// width x height of one opaque colour.
inline Bytes solidPng(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    Bytes pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    return pngBytes(width, height, false, pixels);
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file) << path;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

using LogLines = platform::LogCapture;

// On the current ES 1.1 context of width x height: the projection in pixels, the engine's drawing
// state on (premultiplied blending), cleared to black.
inline void startPixelDrawing(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, float(width), 0, float(height), -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// A fresh ES 1.1 context per test, the projection in pixels, the engine's drawing state on, and a
// bundle folder of its own.
class TextureGLTest : public EngineTest {
protected:
    void SetUp() override {
        gl_ = platform::OffscreenGL::create(platform::GLVersion::ES11, kWidth, kHeight);
        ASSERT_TRUE(gl_);
        startPixelDrawing(kWidth, kHeight);
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) c = c == '/' ? '_' : c;  // a parameterised test's "Name/0"
        bundle_ = testing::TempDir() + "glimward-textures-" + name;
        ::mkdir(bundle_.c_str(), 0700);
        CCFileUtils::setBundlePath(bundle_);
    }
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
        CCFileUtils::setBundlePath("");
        pool_.drain();
        gl_.reset();
        EngineTest::TearDown();
    }

    void addFile(const std::string& name, const Bytes& bytes) { writeFile(bundle_ + "/" + name, bytes); }
    // GL's bottom-left origin.
    platform::Rgba pixelAt(const platform::Image& image, int x, int y) const {
        const std::uint8_t* p = image.pixel(x, kHeight - 1 - y);
        return platform::Rgba{p[0], p[1], p[2], p[3]};
    }
    platform::Image frame() { return gl_->image(); }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    std::unique_ptr<platform::OffscreenGL> gl_;
    std::string bundle_;
};

}  // namespace glimward::test
