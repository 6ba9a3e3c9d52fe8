#pragma once
// An offscreen ES 1.1 surface of w x h pixels with a pixel projection (origin bottom left), the
// engine's default client states on and node transforms going to GL, for drawing a node or a
// primitive and reading pixels back. EngineTest's tear-down takes the matrix backend away.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "director/CCConfiguration.h"
#include "textures/CCTextureCache.h"
#include "EngineTest.h"
#include "support/ccGLMatrix.h"
#include "platform/OffscreenGL.h"

namespace glimward::test {

class GLCanvas {
public:
    // Null (the test should stop) when no ES 1.1 context can be had.
    static std::unique_ptr<GLCanvas> create(int width, int height) {
        std::unique_ptr<GLCanvas> canvas(new GLCanvas());
        canvas->gl_ = platform::OffscreenGL::create(platform::GLVersion::ES11, width, height);
        if (!canvas->gl_) return nullptr;
        canvas->width_ = width;
        canvas->height_ = height;
        static const ccGLMatrixBackend backend{[] { glPushMatrix(); }, [] { glPopMatrix(); },
                                               [](const float m[16]) { glMultMatrixf(m); },
                                               [](float x, float y, float z) { glTranslatef(x, y, z); }};
        ccGLSetMatrixBackend(&backend);
        canvas->resetState();
        return canvas;
    }

    // Pixel projection, blending as the director sets it, client states on, black background.
    void resetState() {
        glViewport(0, 0, width_, height_);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0, static_cast<float>(width_), 0, static_cast<float>(height_), -1024, 1024);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Reads the surface; pixel() then answers from this picture.
    void capture() { image_ = gl_->image(); }
    // x, y in GL pixels from the bottom left; zero outside.
    platform::Rgba pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return platform::Rgba{0, 0, 0, 0};
        const std::uint8_t* p = image_.pixel(x, image_.height - 1 - y);
        return platform::Rgba{p[0], p[1], p[2], p[3]};
    }
    // Any colour but black (the surface may have no alpha to read).
    bool lit(int x, int y) const {
        const platform::Rgba p = pixel(x, y);
        return p[0] || p[1] || p[2];
    }
    // Lit at (x, y) or a pixel beside it: line rasterisers may put a diagonal one pixel off.
    bool litNear(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (lit(x + dx, y + dy)) return true;
        return false;
    }

    platform::OffscreenGL& gl() { return *gl_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::unique_ptr<platform::OffscreenGL> gl_;
    int width_ = 0, height_ = 0;
    platform::Image image_;
};

// A 64 x 80 canvas for each test; the texture cache and the GL configuration go with it.
class GLCanvasTest : public EngineTest {
protected:
    void SetUp() override {
        canvas_ = GLCanvas::create(64, 80);
        ASSERT_TRUE(canvas_);
        CCConfiguration::sharedConfiguration();  // its log line comes now, not in a test's capture
    }
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
        EngineTest::TearDown();
    }

    std::unique_ptr<GLCanvas> canvas_;
};

}  // namespace glimward::test
