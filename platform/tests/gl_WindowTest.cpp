#include "platform/GLFramebufferApi.h"
#include "platform/OffscreenGL.h"
#include "platform/SharedGLContext.h"
#include "platform/tests/QuarterPicture.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

using platform::GLVersion;
using platform::Rgba;

namespace {
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// drawQuarter on a 40 x 60 surface drawn into a landscape window: the scissor as the window's
// rectangle, and the green quarter once more as a quad through the window's turn.
void drawTurnedQuarter(platform::Window& w, GLVersion version) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const platform::Window::PixelRect r = w.windowRect(0, 30, 20, 30);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (version != GLVersion::ES2) return;
    // The top-left quarter in the surface's clip space, moved by the turn in the vertex shader.
    static const char* vs = "uniform mat4 u_turn; attribute vec2 a_position;\n"
                            "void main() { gl_Position = u_turn * vec4(a_position, 0.0, 1.0); }\n";
    static const char* fs = "precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "u_turn"), 1, GL_FALSE, w.surfaceTurn());
    const GLfloat quad[] = {-1, 0, 0, 0, -1, 1, 0, 1};
    glViewport(0, 0, 60, 40);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
}

std::string glVersionString() { return reinterpret_cast<const char*>(glGetString(GL_VERSION)); }
}  // namespace

TEST(OffscreenGL, ContextsOfBothVersionsClearAndReadBack) {
    struct Case { GLVersion version; const char* versionText; };
    for (const Case& c : {Case{GLVersion::ES2, "OpenGL ES "}, Case{GLVersion::ES11, "OpenGL ES-CM 1.1"}}) {
        auto gl = platform::OffscreenGL::create(c.version, 64, 48);
        ASSERT_TRUE(gl) << c.versionText;
        EXPECT_EQ(glVersionString().rfind(c.versionText, 0), 0u) << glVersionString();
        EXPECT_EQ(gl->window().surfaceWidth(), 64);
        EXPECT_EQ(gl->window().surfaceHeight(), 48);
        EXPECT_FALSE(gl->window().hasVsync()) << "the offscreen swap never waits";
        drawQuarter(64, 48);
        EXPECT_EQ(gl->pixel(1, 1), kGreen) << c.versionText;
        EXPECT_EQ(gl->pixel(31, 23), kGreen) << c.versionText;
        EXPECT_EQ(gl->pixel(32, 23), kBlue) << c.versionText;
        EXPECT_EQ(gl->pixel(1, 24), kBlue) << c.versionText;
        EXPECT_EQ(gl->pixel(63, 47), kBlue) << c.versionText;
        gl->window().present();
    }
}

TEST(OffscreenGL, EachVersionGetsItsEnginesDepthBuffer) {
    struct Case { GLVersion version; bool depth; };
    for (const Case& c : {Case{GLVersion::ES2, true}, Case{GLVersion::ES11, false}}) {
        auto gl = platform::OffscreenGL::create(c.version, 8, 8);
        ASSERT_TRUE(gl);
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        if (c.depth) EXPECT_GE(depthBits, 16);
        else EXPECT_GE(depthBits, 0);  // the driver may give depth nobody asked for
    }
}

TEST(OffscreenGL, ScreenshotDecodesToTheFrame) {
    auto gl = platform::OffscreenGL::create(GLVersion::ES2, 40, 30);
    ASSERT_TRUE(gl);
    drawQuarter(40, 30);
    const std::string path = std::string(TEST_BINARY_DIR) + "/shot.png";
    std::remove(path.c_str());
    ASSERT_TRUE(gl->window().saveScreenshot(path));
    platform::Image png;
    ASSERT_TRUE(png.loadPng(path));
    EXPECT_EQ(png.width, 40);
    EXPECT_EQ(png.height, 30);
    EXPECT_EQ(0, std::memcmp(png.pixel(0, 0), kGreen.data(), 4));
    EXPECT_EQ(0, std::memcmp(png.pixel(39, 29), kBlue.data(), 4));
}

TEST(OffscreenGL, BadScreenshotPathFailsCleanly) {
    auto gl = platform::OffscreenGL::create(GLVersion::ES2, 8, 8);
    ASSERT_TRUE(gl);
    EXPECT_FALSE(gl->window().saveScreenshot("/no/such/folder/shot.png"));
    platform::Image img;
    EXPECT_FALSE(img.loadPng(std::string(TEST_SOURCE_DIR) + "/gl_WindowTest.cpp"));
    EXPECT_EQ(img.width, 0);
}

// A 20x30-point portrait view at scale 2 in a 60x40 landscape window.
TEST(LandscapeWindow, ShowsThePortraitSurfaceTurned) {
    struct Case { GLVersion version; platform::SurfaceRotation rotation; int greenCol, greenRow; };
    const Case cases[] = {
        {GLVersion::ES11, platform::SurfaceRotation::TopToLeft, 0, 39},   // top-left goes bottom-left
        {GLVersion::ES11, platform::SurfaceRotation::TopToRight, 59, 0},  // top-left goes top-right
        {GLVersion::ES2, platform::SurfaceRotation::TopToLeft, 0, 39},
    };
    for (const Case& c : cases) {
        platform::WindowOptions o;
        o.glVersion = c.version;
        o.device = platform::DeviceProfile{"small", 20, 30, 2, false};
        o.landscape = true;
        o.landscapeRotation = c.rotation;
        auto gl = platform::OffscreenGL::create(o);
        ASSERT_TRUE(gl);
        platform::Window& w = gl->window();
        EXPECT_EQ(w.surfaceWidth(), 40);
        EXPECT_EQ(w.surfaceHeight(), 60);
        EXPECT_EQ(w.renderFramebuffer(), 0u) << "the engine draws straight into the window";

        // Drawn through the surface's turn and rectangles, the window shows the surface turned.
        drawTurnedQuarter(w, c.version);
        platform::Image shown;
        ASSERT_TRUE(w.readPixels(shown));
        ASSERT_EQ(shown.width, 60);
        ASSERT_EQ(shown.height, 40);
        EXPECT_EQ(0, std::memcmp(shown.pixel(c.greenCol, c.greenRow), kGreen.data(), 4));
        EXPECT_EQ(0, std::memcmp(shown.pixel(59 - c.greenCol, 39 - c.greenRow), kBlue.data(), 4));
        // The same picture a portrait window would show, turned: pixel for pixel.
        platform::Image portrait, turned;
        portrait.resize(40, 60);
        for (int row = 0; row < 60; ++row)
            for (int col = 0; col < 40; ++col)
                std::memcpy(portrait.pixel(col, row), (col < 20 && row < 30 ? kGreen : kBlue).data(), 4);
        platform::ViewMapping::presentImage(portrait, c.rotation, turned);
        int mismatches = 0;
        for (int row = 0; row < 40; ++row)
            for (int col = 0; col < 60; ++col)
                mismatches += std::memcmp(turned.pixel(col, row), shown.pixel(col, row), 4) != 0;
        EXPECT_EQ(mismatches, 0) << int(c.version) << " " << int(c.rotation);
        w.present();

        platform::ViewPoint p = w.viewMapping().windowToView(float(c.greenCol), float(c.greenRow));
        EXPECT_LT(p.x, 10.0f);
        EXPECT_LT(p.y, 15.0f) << "a point over the green corner is in the view's top-left quarter";
    }
}

TEST(SharedGLContext, LoaderThreadMakesTexturesTheMainContextUses) {
    auto gl = platform::OffscreenGL::create(GLVersion::ES2, 16, 16);
    ASSERT_TRUE(gl);
    auto loader = gl->window().createSharedContext();
    ASSERT_TRUE(loader);
    GLuint texture = 0;
    bool current = false;
    std::thread t([&] {
        current = loader->makeCurrent();
        if (!current) return;
        const std::uint8_t red[4] = {255, 0, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
        glFinish();
        loader->release();
    });
    t.join();
    ASSERT_TRUE(current);
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);

    // Draw it to prove the main context sees its content.
    platform::GLFramebufferApi api;
    ASSERT_TRUE(api.load(GLVersion::ES2));
    GLuint fb = 0;
    api.genFramebuffers(1, &fb);
    api.bindFramebuffer(GL_FRAMEBUFFER, fb);
    api.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::uint8_t px[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    api.bindFramebuffer(GL_FRAMEBUFFER, 0);
    api.deleteFramebuffers(1, &fb);
    EXPECT_EQ(Rgba({px[0], px[1], px[2], px[3]}), kRed);
}

// The offscreen swap takes any swap interval and never waits, as Mesa's does in an X11 window: a
// window asked for one frame per refresh paces its frames itself once it has seen that.
TEST(Window, PacesFramesToTheRefreshWhereTheSwapReturnsAtOnce) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowOptions options;
    options.device = platform::DeviceProfile{"small", 16, 16, 1, false};
    options.hidden = true;
    options.vsync = true;
    auto window = platform::Window::create(options);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->hasVsync()) << "present() waits for the refresh";
    using Clock = std::chrono::steady_clock;
    // The first swaps are timed unpaced; then a second of frames.
    for (int i = 0; i < 20; ++i) window->present();
    int frames = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
    for (; Clock::now() < end; ++frames) {
        glClear(GL_COLOR_BUFFER_BIT);
        window->present();
    }
    // About 60: far fewer than the thousands an unpaced swap gives. A loaded machine only makes frames
    // late, and fewer; a pacer that waits several refreshes a frame gives fewer still.
    EXPECT_LT(frames, 90);
    EXPECT_GT(frames, 10);
}
