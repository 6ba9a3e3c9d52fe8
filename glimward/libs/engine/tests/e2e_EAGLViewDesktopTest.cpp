// The GL view in a real X11 window (skipped where Xvfb is not installed): made smaller than the
// picture by the user, the window has the view draw into its letterbox's framebuffer, and the view
// presents from there.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <SDL.h>

#include <memory>
#include <string>

#include "DirectorGL.h"
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "platform/ES1Renderer.h"
#include "platform/Image.h"
#include "platform/VirtualDisplay.h"
#include "platform/Window.h"
#include "platform/tests/RealDisplay.h"

namespace glimward::test {
namespace {

class EAGLViewDesktopTest : public DirectorGLTest {
protected:
    void SetUp() override {
        std::string error;
        if (!useRealDisplay(display_, error)) GTEST_SKIP() << error << ": no real X server";
    }
    void TearDown() override {
        // The view draws into the window: it goes first.
        DirectorGLTest::TearDown();
        window_.reset();
    }

    platform::VirtualDisplay display_;
    std::unique_ptr<platform::Window> window_;
};

TEST_F(EAGLViewDesktopTest, ALetterboxedViewWithADepthBufferPresentsWithoutAGLError) {
    // Morvane's phone turned: a 960 x 640 picture, which fits the screen at its own size.
    platform::WindowOptions options = es1WindowOptions(320, 480, 2, true);
    options.hidden = false;
    options.vsync = false;
    options.depthBits = 16;
    window_ = platform::Window::create(options);
    ASSERT_TRUE(window_);
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    ASSERT_EQ(window_->renderFramebuffer(), 0u);
    director_ = startDirectorOnWindow(*window_, &clock_, GL_DEPTH_COMPONENT16_OES);
    ASSERT_TRUE(director_);
    ASSERT_EQ(director_->openGLView()->depthFormat(), static_cast<unsigned>(GL_DEPTH_COMPONENT16_OES));
    ES1Renderer* renderer = director_->openGLView()->renderer();
    CCScene* scene = CCScene::node();
    scene->addChild(CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255)));
    director_->runWithScene(scene);
    frames(1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    SDL_SetWindowSize(window_->sdlWindow(), 480, 400);
    SDL_PumpEvents();
    frames(2);  // the first present picks the letterbox for the window's new size
    ASSERT_NE(window_->renderFramebuffer(), 0u);
    EXPECT_EQ(renderer->defaultFrameBuffer(), window_->renderFramebuffer()) << "the framebuffer presented";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the discard names the letterbox's depth";
    platform::Image picture;
    ASSERT_TRUE(window_->readPixels(picture));
    ASSERT_EQ(picture.width, 960);
    const std::uint8_t* middle = picture.pixel(480, 320);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[2], 0);
}

}  // namespace
}  // namespace glimward::test
