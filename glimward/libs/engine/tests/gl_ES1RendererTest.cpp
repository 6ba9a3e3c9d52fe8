#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include "DirectorGL.h"
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "platform/ES1Renderer.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

const platform::Rgba kNear{255, 0, 0, 255}, kFar{0, 0, 255, 255};

class ES1RendererGLTest : public DirectorGLTest {
protected:
    // The director over a 32 x 48 window made with `windowBits` of depth, its view asking for `depthFormat`.
    bool startWithDepth(int windowBits, unsigned depthFormat) {
        platform::WindowOptions options = es1WindowOptions(32, 48, 1);
        options.depthBits = windowBits;
        gl_ = platform::OffscreenGL::create(options);
        if (!gl_) return false;
        director_ = startDirectorOnWindow(gl_->window(), &clock_, depthFormat);
        return director_ != nullptr;
    }
};

// A near quad drawn first and a far one drawn over it: with a depth buffer the near one stays in front.
TEST_F(ES1RendererGLTest, AskedDepthFormatGetsTheWindowsDepthBufferAndHidesTheFarQuad) {
    struct Case {
        int windowBits;
        unsigned asked, served;
        int depthBits;
        platform::Rgba seen;
    };
    for (const Case& c : {Case{0, 0, 0, 0, kFar},
                          {16, GL_DEPTH_COMPONENT16_OES, GL_DEPTH_COMPONENT16_OES, 16, kNear},
                          {24, GL_DEPTH_COMPONENT24_OES, GL_DEPTH_COMPONENT24_OES, 24, kNear},
                          {0, GL_DEPTH_COMPONENT24_OES, 0, 0, kFar}}) {
        SCOPED_TRACE("window depth " + std::to_string(c.windowBits) + ", asked " + std::to_string(c.asked));
        platform::LogCapture log;
        ASSERT_TRUE(startWithDepth(c.windowBits, c.asked));
        EXPECT_EQ(director_->openGLView()->depthFormat(), c.served);
        EXPECT_EQ(log.contains("drawing without depth"), c.asked != c.served) << log.all();
        GLint bits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        EXPECT_EQ(bits, c.depthBits);

        director_->setDepthTest(true);
        CCScene* scene = CCScene::node();
        CCLayerColor* nearQuad = CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 32, 48);
        nearQuad->setVertexZ(10);
        CCLayerColor* farQuad = CCLayerColor::layerWithColor(ccc4(0, 0, 255, 255), 32, 48);
        farQuad->setVertexZ(-10);
        scene->addChild(nearQuad, 0, -1);
        scene->addChild(farQuad, 1, -1);
        director_->runWithScene(scene);
        // The director clears colour only, so depth starts cleared here.
        glClear(GL_DEPTH_BUFFER_BIT);
        frames(2);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the present's discard names the window's depth";
        EXPECT_EQ(gl_->pixel(16, 24), c.seen);
        TearDown();
    }
}

// The shorter forms of the view take RGB565, no depth, no retained backing and no multisampling
// for what they leave out.
TEST_F(ES1RendererGLTest, EachFormOfTheViewEndsWithItsFormatDepthAndMultisampling) {
    ASSERT_TRUE(startWithDepth(16, 0));
    const bool offered =
        CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_APPLE_framebuffer_multisample");
    platform::Window* window = &gl_->window();
    const std::string rgba8 = kEAGLColorFormatRGBA8;
    const unsigned depth16 = GL_DEPTH_COMPONENT16_OES;
    struct Case {
        const char* form;
        EAGLView* view;
        const char* format;
        unsigned depth;
        bool multiSampling;
    };
    const Case cases[] = {
        {"window", EAGLView::viewWithWindow(window), kEAGLColorFormatRGB565, 0, false},
        {"window, format", EAGLView::viewWithWindow(window, rgba8), kEAGLColorFormatRGBA8, 0, false},
        {"window, format, depth", EAGLView::viewWithWindow(window, rgba8, depth16), kEAGLColorFormatRGBA8, depth16,
         false},
        {"all values", EAGLView::viewWithWindow(window, rgba8, depth16, false, true, 4), kEAGLColorFormatRGBA8,
         depth16, offered},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.view, nullptr) << c.form;
        EXPECT_EQ(c.view->pixelFormat(), c.format) << c.form;
        EXPECT_EQ(c.view->depthFormat(), c.depth) << c.form;
        EXPECT_EQ(c.view->multiSampling(), c.multiSampling) << c.form;
        EXPECT_EQ(c.view->renderer()->multiSampling(), c.multiSampling) << c.form;
    }
}

// Multisampling is drawn only where the driver offers Apple's multisample framebuffers; elsewhere
// it is refused with one log line however many views ask.
TEST_F(ES1RendererGLTest, MultisamplingFollowsTheDriversExtension) {
    platform::LogCapture log;
    ASSERT_TRUE(startWithDepth(0, 0));
    const bool offered =
        CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_APPLE_framebuffer_multisample");
    for (int view = 0; view < 2; ++view) {
        ES1Renderer* renderer = ES1Renderer::rendererWithWindow(&gl_->window(), 0, GL_RGB565_OES, true, 64);
        ASSERT_TRUE(renderer);
        EXPECT_EQ(renderer->multiSampling(), offered);
        EXPECT_EQ(renderer->msaaFrameBuffer() != 0, offered);
        if (offered)
            EXPECT_EQ(renderer->samplesToUse(), unsigned(CCConfiguration::sharedConfiguration()->maxSamplesAllowed()));
    }
    EXPECT_EQ(log.count("offers no GL_APPLE_framebuffer_multisample"), offered ? 0 : 1) << log.all();
}

}  // namespace
}  // namespace glimward::test
