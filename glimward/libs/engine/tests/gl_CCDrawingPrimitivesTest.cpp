/*
 * Draws each primitive on a 48 x 48 canvas at a chosen content scale and checks the pixels it
 * lights and leaves black. Before each case, texturing and the colour and texture-coordinate
 * arrays are switched off. After the draw they must be on again, with the vertex array on and no
 * GL error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "draw/CCDrawingPrimitives.h"
#include "EngineTest.h"
#include "GLCanvas.h"

namespace glimward::test {
namespace {

struct Pixel {
    int x, y;
};

struct PrimitiveCase {
    const char* name;
    // Written into __ccContentScaleFactor before the draw, so point coordinates become pixels
    // times this value.
    float scale;
    std::function<void()> draw;
    std::vector<Pixel> lit;   // each lit, or a pixel beside it
    std::vector<Pixel> dark;  // each exactly black
};

class DrawingPrimitivesGLTest : public EngineTest {};

// Every primitive draws its vertices in pixels (points x scale) and leaves texturing and the
// colour and texture-coordinate arrays on, even when they were off before the call.
TEST_F(DrawingPrimitivesGLTest, DrawInPixelsAndRestoreTheDefaultStates) {
    auto canvas = GLCanvas::create(48, 48);
    ASSERT_TRUE(canvas);
    // Points given in points; the open poly draws the edges (4, 4) to (20, 4) and (20, 4) to (4,
    // 20) only, so (4, 12) on the missing closing edge stays dark.
    const CGPoint triangle[3] = {{4, 4}, {20, 4}, {4, 20}};
    // At scale 2 these land on pixels (2.5, 2.5) and (10.5, 6.5), read as (2, 2) and (10, 6); the
    // unscaled pixels (1, 1) and (5, 3) must stay dark.
    const CGPoint scattered[2] = {{1.25f, 1.25f}, {5.25f, 3.25f}};
    // At scale 2 the line ends at pixel (20, 10), so (18, 9) is lit and (23, 11) dark; at scale 1
    // it ends at (10, 5), so (13, 6) is dark. The point (3.25, 7.25) at scale 2 lands on (6, 14).
    const std::vector<PrimitiveCase> cases = {
        {"line at scale 2", 2, [] { ccDrawLine(ccp(0, 0), ccp(10, 5)); }, {{1, 0}, {10, 5}, {18, 9}}, {{23, 11}, {30, 15}}},
        {"line at scale 1", 1, [] { ccDrawLine(ccp(0, 0), ccp(10, 5)); }, {{1, 0}, {8, 4}}, {{13, 6}, {18, 9}}},
        {"point", 2, [] { ccDrawPoint(ccp(3.25f, 7.25f)); }, {{6, 14}}, {{3, 7}}},
        {"points", 2, [&] { ccDrawPoints(scattered, 2); }, {{2, 2}, {10, 6}}, {{1, 1}, {5, 3}}},
        {"open poly", 1, [&] { ccDrawPoly(triangle, 3, false); }, {{12, 4}, {12, 12}}, {{4, 12}}},
        {"closed poly", 1, [&] { ccDrawPoly(triangle, 3, true); }, {{12, 4}, {12, 12}, {4, 12}}, {{8, 8}}},
        // Four chords from 0: a diamond through (40, 24), (24, 40), (8, 24), (24, 8) pixels.
        {"circle", 2, [] { ccDrawCircle(ccp(12, 12), 8, 0, 4, false); },
         {{32, 32}, {16, 32}, {16, 16}, {32, 16}}, {{35, 35}, {24, 24}, {32, 24}}},
        {"circle with the line to the centre", 2, [] { ccDrawCircle(ccp(12, 12), 8, 0, 4, true); },
         {{32, 32}, {16, 16}, {32, 24}}, {{35, 35}, {16, 24}}},
        {"circle of no segments", 2, [] { ccDrawCircle(ccp(12, 12), 8, 0, 0, true); }, {}, {{24, 24}, {40, 24}}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the canvas's reset state, so a state left on by one case cannot
        // pass the next.
        canvas->resetState();
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        __ccContentScaleFactor = c.scale;
        c.draw();
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        canvas->capture();
        for (const Pixel& p : c.lit) EXPECT_TRUE(canvas->litNear(p.x, p.y)) << "lit " << p.x << "," << p.y;
        for (const Pixel& p : c.dark) EXPECT_FALSE(canvas->lit(p.x, p.y)) << "dark " << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace glimward::test
