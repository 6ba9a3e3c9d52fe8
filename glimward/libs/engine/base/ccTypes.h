#pragma once
// Small value types of the engine's drawing side; values cross interfaces by value.
#include <cstdint>

#include "base/CGGeometry.h"

namespace glimward {

struct ccColor3B {
    uint8_t r = 0, g = 0, b = 0;
};

struct ccColor4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

inline ccColor3B ccc3(uint8_t r, uint8_t g, uint8_t b) { return ccColor3B{r, g, b}; }
inline ccColor4B ccc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return ccColor4B{r, g, b, a}; }
// The colour a premultiplied-alpha node applies: each channel x opacity / 255, fractions dropped.
inline ccColor3B ccColorTimesOpacity(ccColor3B color, uint8_t opacity) {
    return ccColor3B{static_cast<uint8_t>(color.r * opacity / 255), static_cast<uint8_t>(color.g * opacity / 255),
                     static_cast<uint8_t>(color.b * opacity / 255)};
}

struct ccVertex2F {
    float x = 0, y = 0;
};

struct ccVertex3F {
    float x = 0, y = 0, z = 0;
};

struct ccTex2F {
    float u = 0, v = 0;
};

// One corner of a textured quad, 24 bytes: position, colour, texture coordinate.
struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// 96 bytes; the corner order is what the atlas's index buffer assumes.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

static_assert(sizeof(ccV3F_C4B_T2F) == 24 && sizeof(ccV3F_C4B_T2F_Quad) == 96, "quads are read by GL as bytes");

// A cell of a grid: column x, row y.
struct ccGridSize {
    int x = 0, y = 0;
};

inline ccGridSize ccg(int x, int y) { return ccGridSize{x, y}; }

// One tile of a tiled grid, 48 bytes: its corners bottom-left, bottom-right, top-left, top-right.
struct ccQuad3 {
    ccVertex3F bl, br, tl, tr;
};

struct ccBlendFunc {
    uint32_t src = 0, dst = 0;
};

// Colour with float components, 0..1.
struct ccColor4F {
    float r = 0, g = 0, b = 0, a = 0;
};

// One 20-byte vertex of the 2D drawers (particles, progress timer): position, colour, texture point.
struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

// A particle's square, in the order its indices expect.
struct ccV2F_C4B_T2F_Quad {
    ccV2F_C4B_T2F bl, br, tl, tr;
};

// One 16-byte point sprite: position, colour, size in pixels.
struct ccPointSprite {
    ccVertex2F pos;
    ccColor4B colors;
    float size = 0;
};

static_assert(sizeof(ccV2F_C4B_T2F) == 20 && sizeof(ccV2F_C4B_T2F_Quad) == 80 && sizeof(ccPointSprite) == 16,
              "vertices are read by GL as bytes");

// Length in pixels of one point: 1, or 2 on a high-resolution screen. The director sets it.
extern float __ccContentScaleFactor;

// Rectangles between points and pixels through the content scale factor.
inline CGRect CC_RECT_PIXELS_TO_POINTS(CGRect r) {
    float f = __ccContentScaleFactor;
    return CGRect{{r.origin.x / f, r.origin.y / f}, {r.size.width / f, r.size.height / f}};
}
inline CGRect CC_RECT_POINTS_TO_PIXELS(CGRect r) {
    float f = __ccContentScaleFactor;
    return CGRect{{r.origin.x * f, r.origin.y * f}, {r.size.width * f, r.size.height * f}};
}

}  // namespace glimward
