#include "platform/ViewMapping.h"

#include <gtest/gtest.h>

using platform::SurfaceRotation;

// A 320x480 portrait view in a 960x640 landscape window (scale 2).
TEST(ViewMapping, WindowPointsTurnBackIntoPortraitViewPoints) {
    struct Case { SurfaceRotation r; float wx, wy, vx, vy; };
    const Case cases[] = {
        {SurfaceRotation::TopToLeft, 0, 0, 320, 0},      // window top-left: view top-right
        {SurfaceRotation::TopToLeft, 960, 640, 0, 480},  // window bottom-right: view bottom-left
        {SurfaceRotation::TopToLeft, 0, 640, 0, 0},      // window bottom-left: view top-left
        {SurfaceRotation::TopToLeft, 480, 320, 160, 240},
        {SurfaceRotation::TopToLeft, 96, 64, 288, 48},
        {SurfaceRotation::TopToRight, 0, 0, 0, 480},     // window top-left: view bottom-left
        {SurfaceRotation::TopToRight, 960, 0, 0, 0},     // window top-right: view top-left
        {SurfaceRotation::TopToRight, 96, 64, 32, 432},
    };
    for (const Case& c : cases) {
        platform::ViewMapping m(320, 480, 960, 640, c.r);
        platform::ViewPoint p = m.windowToView(c.wx, c.wy);
        EXPECT_FLOAT_EQ(p.x, c.vx) << int(c.r) << " " << c.wx << "," << c.wy;
        EXPECT_FLOAT_EQ(p.y, c.vy) << int(c.r) << " " << c.wx << "," << c.wy;
    }
}

TEST(ViewMapping, PortraitWindowOnlyScales) {
    platform::ViewMapping m(320, 480, 640, 960, SurfaceRotation::None);
    platform::ViewPoint p = m.windowToView(100, 300);
    EXPECT_FLOAT_EQ(p.x, 50);
    EXPECT_FLOAT_EQ(p.y, 150);
    p = m.normalizedToView(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(p.x, 160);
    EXPECT_FLOAT_EQ(p.y, 120);
}

// The turned picture and the point mapping must agree: the window pixel under a point shows
// the surface pixel that the point maps to.
TEST(ViewMapping, TurnedPictureAgreesWithThePointMapping) {
    platform::Image surface;
    surface.resize(2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) surface.pixel(x, y)[0] = static_cast<std::uint8_t>(10 * y + x);
    for (SurfaceRotation r : {SurfaceRotation::None, SurfaceRotation::TopToLeft, SurfaceRotation::TopToRight}) {
        platform::Image window;
        platform::ViewMapping::presentImage(surface, r, window);
        const bool turned = r != SurfaceRotation::None;
        ASSERT_EQ(window.width, turned ? 3 : 2);
        ASSERT_EQ(window.height, turned ? 2 : 3);
        platform::ViewMapping m(2, 3, window.width, window.height, r);
        for (int row = 0; row < window.height; ++row) {
            for (int col = 0; col < window.width; ++col) {
                platform::ViewPoint p = m.windowToView(col + 0.5f, row + 0.5f);
                EXPECT_EQ(window.pixel(col, row)[0], surface.pixel(int(p.x), int(p.y))[0])
                    << int(r) << " " << col << "," << row;
            }
        }
    }
}

// A window of another shape than the picture shows it between bars: clicks on the picture land
// where it shows, clicks on a bar fall outside the view.
TEST(ViewMapping, ClicksMapThroughTheLetterbox) {
    struct Case { const char* what; int windowWidth, windowHeight; SurfaceRotation r; float wx, wy, vx, vy; };
    const Case cases[] = {
        // Vexmora's 320x480 view in the window it opens with on a 1280x800 display (517x775).
        {"bottom row", 517, 775, SurfaceRotation::None, 129.25f, 752.5f, 80, 466},
        // The same in a 900x500 window: the picture is 333x500 from x = 283.
        {"centre", 900, 500, SurfaceRotation::None, 449.5f, 250, 160, 240},
        {"picture's bottom-left", 900, 500, SurfaceRotation::None, 283, 500, 0, 480},
        {"left bar", 900, 500, SurfaceRotation::None, 100, 250, -175.9f, 240},
        // Morvane's turned view in a square window: the 1000x667 picture sits from y = 166.
        {"turned, centre", 1000, 1000, SurfaceRotation::TopToLeft, 500, 499.5f, 160, 240},
        {"turned, picture's top-left", 1000, 1000, SurfaceRotation::TopToLeft, 0, 166, 320, 0},
    };
    for (const Case& c : cases) {
        platform::ViewMapping m(320, 480, c.windowWidth, c.windowHeight, c.r);
        platform::ViewPoint p = m.windowToView(c.wx, c.wy);
        EXPECT_NEAR(p.x, c.vx, 0.5f) << c.what;
        EXPECT_NEAR(p.y, c.vy, 0.5f) << c.what;
        // A finger gives the same point as fractions of the window.
        p = m.normalizedToView(c.wx / c.windowWidth, c.wy / c.windowHeight);
        EXPECT_NEAR(p.x, c.vx, 0.5f) << c.what;
        EXPECT_NEAR(p.y, c.vy, 0.5f) << c.what;
    }
}
