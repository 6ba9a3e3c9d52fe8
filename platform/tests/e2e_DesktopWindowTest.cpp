// Game windows on a real X11 display too small for them (an Xvfb of the test's own, 1280 x 800, with
// no window manager; skipped where Xvfb is not installed): the window opens whole on the screen,
// shows the full-size picture letterboxed at any size the window is given, and clicks land on the
// picture where it shows. What the display shows is read back from the X server.
#include "platform/VirtualDisplay.h"
#include "platform/Window.h"
#include "platform/tests/QuarterPicture.h"
#include "platform/tests/RealDisplay.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <thread>

namespace {

using Rgb = std::array<int, 3>;
const Rgb kBlack{0, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

class DesktopWindowTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!useRealDisplay(display_, error)) GTEST_SKIP() << error << ": no real X server";
    }

    std::unique_ptr<platform::Window> open(platform::DeviceProfile device, platform::GLVersion version,
                                           bool landscape, int depthBits = -1) {
        platform::WindowOptions options;
        options.depthBits = depthBits;
        options.title = "desktop";
        options.device = device;
        options.glVersion = version;
        options.landscape = landscape;
        options.vsync = false;
        return platform::Window::create(options);
    }

    static void resize(platform::Window& window, int width, int height) {
        SDL_SetWindowSize(window.sdlWindow(), width, height);
        SDL_PumpEvents();
    }

    static std::array<int, 2> size(platform::Window& window) {
        std::array<int, 2> s{};
        SDL_GetWindowSize(window.sdlWindow(), &s[0], &s[1]);
        return s;
    }

    // The pixel the X server shows at a point of the window; it may take a moment to arrive, and the
    // server shares a loaded machine with the tests: up to ten seconds, however soon it arrives.
    static Rgb shown(platform::Window& window, int x, int y, const Rgb& awaited) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window.sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return {-1, -1, -1};
        Rgb seen{-1, -1, -1};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            XSync(info.info.x11.display, False);
            if (XImage* image =
                    XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap)) {
                const unsigned long pixel = XGetPixel(image, 0, 0);
                seen = {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
                XDestroyImage(image);
            }
            if (seen == awaited || std::chrono::steady_clock::now() > deadline) return seen;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    platform::VirtualDisplay display_;
};

TEST_F(DesktopWindowTest, APortraitPictureTooTallForTheScreenOpensWholeAndLetterboxedAtAnySize) {
    // Vexmora's phone: 640 x 960 pixels, taller than the screen.
    auto window = open(platform::DeviceProfile{"phone", 320, 480, 2, false}, platform::GLVersion::ES2, false);
    ASSERT_TRUE(window);
    EXPECT_EQ(size(*window), (std::array<int, 2>{533, 800})) << "as large as fits, the picture's shape";
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_RESIZABLE);
    int x = -1, y = -1;
    SDL_GetWindowPosition(window->sdlWindow(), &x, &y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, (1280 - 533) / 2);

    // The engine still draws the full picture, and a screenshot keeps its resolution.
    EXPECT_NE(window->renderFramebuffer(), 0u);
    EXPECT_EQ(window->surfaceWidth(), 640);
    EXPECT_EQ(window->surfaceHeight(), 960);
    drawQuarter(640, 960);
    platform::Image picture;
    ASSERT_TRUE(window->readPixels(picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 960);
    window->present();
    EXPECT_EQ(shown(*window, 10, 10, kGreen), kGreen);
    EXPECT_EQ(shown(*window, 200, 500, kBlue), kBlue);
    EXPECT_EQ(shown(*window, 520, 790, kBlue), kBlue);

    // Resized wider than the picture: bars left and right, the picture 333 x 500 from x = 283.
    resize(*window, 900, 500);
    ASSERT_EQ(size(*window), (std::array<int, 2>{900, 500}));
    drawQuarter(640, 960);
    window->present();
    EXPECT_EQ(shown(*window, 100, 250, kBlack), kBlack);
    EXPECT_EQ(shown(*window, 800, 250, kBlack), kBlack);
    EXPECT_EQ(shown(*window, 290, 10, kGreen), kGreen);
    EXPECT_EQ(shown(*window, 440, 240, kGreen), kGreen) << "the quarter ends at the picture's middle";
    EXPECT_EQ(shown(*window, 460, 260, kBlue), kBlue);
    EXPECT_EQ(shown(*window, 610, 490, kBlue), kBlue);

    // A click on the bottom row of the picture lands on the view's bottom row.
    const platform::ViewPoint p = window->viewMapping().windowToView(283 + 333 / 2.0f, 495);
    EXPECT_NEAR(p.x, 160, 1);
    EXPECT_NEAR(p.y, 475, 1);
}

TEST_F(DesktopWindowTest, ALandscapePictureThatFitsOpensAtItsOwnSizeDrawnStraightIntoTheWindow) {
    // Morvane's phone: a 320 x 480 view at scale 2, turned.
    auto window = open(platform::DeviceProfile{"phone", 320, 480, 2, false}, platform::GLVersion::ES11, true);
    ASSERT_TRUE(window);
    EXPECT_EQ(size(*window), (std::array<int, 2>{960, 640}));
    EXPECT_EQ(window->renderFramebuffer(), 0u) << "no copy at the picture's own size";

    // Made smaller by the user, it draws into the picture's framebuffer, shown turned and scaled.
    resize(*window, 480, 400);
    drawQuarter(960, 640);  // the window's picture: its top-left quarter green
    window->present();
    EXPECT_NE(window->renderFramebuffer(), 0u);
    drawQuarter(960, 640);
    window->present();
    // The 480 x 320 picture sits from y = 40.
    EXPECT_EQ(shown(*window, 240, 20, kBlack), kBlack);
    EXPECT_EQ(shown(*window, 10, 50, kGreen), kGreen);
    EXPECT_EQ(shown(*window, 470, 350, kBlue), kBlue);
    EXPECT_EQ(shown(*window, 240, 390, kBlack), kBlack);
}

TEST_F(DesktopWindowTest, AResizedWindowIsPaintedAtOnceBeforeTheNextFrame) {
    // Letterboxed: the last picture is shown again at the new size, between black bars.
    auto tall = open(platform::DeviceProfile{"phone", 320, 480, 2, false}, platform::GLVersion::ES2, false);
    ASSERT_TRUE(tall);
    drawQuarter(640, 960);
    tall->present();
    ASSERT_EQ(shown(*tall, 10, 10, kGreen), kGreen);
    resize(*tall, 900, 500);
    EXPECT_EQ(shown(*tall, 100, 250, kBlack), kBlack) << "the new area left of the picture";
    EXPECT_EQ(shown(*tall, 800, 250, kBlack), kBlack) << "and right of it";
    EXPECT_EQ(shown(*tall, 290, 10, kGreen), kGreen) << "the last picture, at the new size";
    EXPECT_EQ(shown(*tall, 460, 260, kBlue), kBlue);
    tall.reset();

    // Drawn straight into the window at its own size: all black until the next frame.
    auto fits = open(platform::DeviceProfile{"phone", 320, 480, 2, false}, platform::GLVersion::ES2, true);
    ASSERT_TRUE(fits);
    ASSERT_EQ(fits->renderFramebuffer(), 0u);
    drawQuarter(960, 640);
    fits->present();
    ASSERT_EQ(shown(*fits, 10, 10, kGreen), kGreen);
    resize(*fits, 1200, 760);
    EXPECT_EQ(shown(*fits, 1100, 700, kBlack), kBlack) << "the new area";
    EXPECT_EQ(shown(*fits, 10, 10, kBlack), kBlack);
    EXPECT_NE(fits->renderFramebuffer(), 0u) << "the next frame is drawn into the picture, to be letterboxed";
}

TEST_F(DesktopWindowTest, ALetterboxedPictureHasTheDepthBufferTheWindowAsksFor) {
    for (const int bits : {16, 24}) {
        auto window = open(platform::DeviceProfile{"phone", 320, 480, 2, false}, platform::GLVersion::ES11, false,
                           bits);
        ASSERT_TRUE(window);
        ASSERT_NE(window->renderFramebuffer(), 0u) << "too tall for the screen: drawn into the picture";
        GLint depth = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        EXPECT_GE(depth, bits);
    }
}

}  // namespace
