/*
 * Checks FrameArt's tile styles drawn at scale 2. A ground tile shows its cap colour over its
 * fill, and a lever's knob position follows its on state. Each listed style covers its bottom, and
 * an unknown style gives an error naming the frame. drawTileLine wraps one line in a one-sheet
 * manifest, draws it with no font folder and returns an empty image on failure, while at() reads
 * unpremultiplied colour at point coordinates.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/bundlegen/FrameArt.h"
#include "tools/bundlegen/Image.h"
#include "tools/bundlegen/Manifest.h"

using namespace bundlegen;

namespace {

Image drawTileLine(const std::string& line, std::string* error = nullptr) {
    Manifest m;
    std::string problem;
    Image out;
    if (!parseManifest("sheet s\n" + line + "\n", m, problem)) {
        ADD_FAILURE() << problem;
        return out;
    }
    FrameArt art("");
    // The scale is fixed at 2, so every pixel read below uses doubled point coordinates. A failed
    // draw is reset to empty so callers can test empty().
    if (!art.draw(m.sheets[0].frames[0], 2, out, problem)) out = Image();
    if (error) *error = problem;
    return out;
}

// Premultiplied colour at (x, y) in points of a 2x image, unpremultiplied.
Color at(const Image& img, int x, int y) {
    Color c = img.pixel(x * 2, y * 2);
    return c.a > 0 ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : c;
}

}  // namespace

TEST(Tile, GroundWearsItsCapOverItsFill) {
    Image img = drawTileLine("frame g.png 64x32 tile style=ground fill=#6a4a2e top=#40c040");
    ASSERT_FALSE(img.empty());
    Color cap = at(img, 32, 3), soil = at(img, 20, 24);
    EXPECT_GT(cap.g, cap.r + 0.2f);
    EXPECT_GT(soil.r, soil.b + 0.1f);
    EXPECT_GT(soil.a, 0.99f);
}

TEST(Tile, LeverLeansLeftWhenOffAndRightWithItsKnobWhenOn) {
    Image off = drawTileLine("frame l.png 24x32 tile style=lever");
    Image on = drawTileLine("frame l.png 24x32 tile style=lever on=1 knob=#ff0000");
    // The knob sits a third of the width out from the middle, near the top.
    EXPECT_GT(off.alpha(2 * 4, 2 * 7), 0.9f);
    EXPECT_LT(off.alpha(2 * 20, 2 * 7), 0.1f);
    Color knob = at(on, 20, 7);
    EXPECT_GT(knob.r, 0.8f);
    EXPECT_LT(knob.g, 0.6f);
}

TEST(Tile, EveryStyleDrawsAndAnUnknownOneIsNamed) {
    for (const char* style : {"ground", "stone", "crate", "plank", "metal", "bars", "lever", "button"}) {
        Image img = drawTileLine(std::string("frame t.png 32x32 tile style=") + style);
        ASSERT_FALSE(img.empty()) << style;
        // Pixel (32, 60) is point (16, 30), near the bottom of the 32-point tile.
        EXPECT_GT(img.alpha(32, 60), 0.5f) << style;
    }
    std::string error;
    EXPECT_TRUE(drawTileLine("frame odd.png 16x16 tile style=marble", &error).empty());
    EXPECT_NE(error.find("odd.png"), std::string::npos) << error;
}
