#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

using platform::FrameBorders;
using platform::ScreenRect;

namespace {
// Openbox's frame: a title bar above, a handle below, thin sides.
const FrameBorders kOpenbox{20, 1, 5, 1};
const FrameBorders kNoWindowManager{};
}  // namespace

// The client area a game opens with: Vexmora portrait 640 x 960, Morvane landscape 960 x 640 (phone)
// and 1024 x 768 (pad), on laptop and desktop displays.
TEST(WindowPlacement, OpensAsLargeAsFitsTheUsableAreaWithItsFrameAndNoLarger) {
    struct Case { const char* what; int pictureWidth, pictureHeight; ScreenRect usable; FrameBorders frame; ScreenRect window; };
    const Case cases[] = {
        {"Vexmora, 1280x800", 640, 960, {0, 0, 1280, 800}, kOpenbox, {381, 20, 517, 775}},
        {"Vexmora, 1366x768 with a panel", 640, 960, {0, 0, 1366, 736}, kOpenbox, {446, 20, 474, 711}},
        {"Vexmora, 1920x1200", 640, 960, {0, 0, 1920, 1200}, kOpenbox, {640, 127, 640, 960}},
        {"Vexmora, 1280x800 without a frame", 640, 960, {0, 0, 1280, 800}, kNoWindowManager, {373, 0, 533, 800}},
        {"Vexmora, a panel on the left", 640, 960, {48, 0, 1232, 800}, kOpenbox, {405, 20, 517, 775}},
        {"Morvane phone, 1280x800", 960, 640, {0, 0, 1280, 800}, kOpenbox, {160, 87, 960, 640}},
        {"Morvane pad, 1280x800", 1024, 768, {0, 0, 1280, 800}, kOpenbox, {128, 23, 1024, 768}},
        {"Morvane pad, 1366x768 with a panel", 1024, 768, {0, 0, 1366, 736}, kOpenbox, {209, 20, 948, 711}},
    };
    // A display that does not say how large it is leaves the picture's own size.
    const ScreenRect unknown = platform::fitWindow(640, 960, ScreenRect{}, kOpenbox);
    EXPECT_EQ(unknown.width, 640);
    EXPECT_EQ(unknown.height, 960);
    for (const Case& c : cases) {
        const ScreenRect w = platform::fitWindow(c.pictureWidth, c.pictureHeight, c.usable, c.frame);
        EXPECT_EQ(w.x, c.window.x) << c.what;
        EXPECT_EQ(w.y, c.window.y) << c.what;
        EXPECT_EQ(w.width, c.window.width) << c.what;
        EXPECT_EQ(w.height, c.window.height) << c.what;
        // Frame and all, the window lies inside the usable area.
        EXPECT_GE(w.y - c.frame.top, c.usable.y) << c.what;
        EXPECT_LE(w.y + w.height + c.frame.bottom, c.usable.y + c.usable.height) << c.what;
        EXPECT_GE(w.x - c.frame.left, c.usable.x) << c.what;
        EXPECT_LE(w.x + w.width + c.frame.right, c.usable.x + c.usable.width) << c.what;
    }
}

TEST(WindowPlacement, LetterboxKeepsThePicturesShapeCentredInAnyWindow) {
    struct Case { int pictureWidth, pictureHeight, areaWidth, areaHeight; ScreenRect shown; };
    const Case cases[] = {
        {640, 960, 640, 960, {0, 0, 640, 960}},     // its own size
        {640, 960, 517, 775, {0, 0, 517, 775}},     // the opened window: no bars
        {640, 960, 900, 500, {283, 0, 333, 500}},   // wider: bars left and right
        {640, 960, 400, 900, {0, 150, 400, 600}},   // taller: bars above and below
        {960, 640, 1000, 1000, {0, 166, 1000, 667}},
        {960, 640, 1920, 1280, {0, 0, 1920, 1280}},  // twice its size
        {960, 640, 0, 0, {0, 0, 0, 0}},              // a window with no area
        {0, 0, 300, 200, {0, 0, 300, 200}},          // no picture: the whole window
    };
    for (const Case& c : cases) {
        const ScreenRect r = platform::letterbox(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
        EXPECT_EQ(r.x, c.shown.x) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.y, c.shown.y) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.width, c.shown.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(r.height, c.shown.height) << c.areaWidth << "x" << c.areaHeight;
    }
}
