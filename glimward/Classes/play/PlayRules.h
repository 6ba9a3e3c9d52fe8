#pragma once
// The play world's small formulas, as functions of plain numbers: the frame factor, sound gain by
// distance, the one-way platform tolerance, the collision window of a mover, the melee burst and
// the culling rectangles.
#include "CGGeometry.h"

namespace glimward {

// min(dt x 60, 5): a frame of 1/12 s or longer counts as five frames of 1/60 s. No lower bound.
float playFrameFactor(float dt);

// 1 - d / (zoom x 0.9 + 300) inside that range (never below 0), else 0.
float soundGainAtDistance(float distance, float zoomValue);

// A one-way platform catches an object whose bottom lies less than 10 x f below its top.
inline bool oneWayPlatformCatches(float top, float bottom, float frameFactor) {
    return top < bottom + 10.0f * frameFactor;
}

// Rows and columns of sections around a mover's own that the collision pass visits.
struct SectionWindow {
    int rowsB = -1, rowsT = 1, colsL = -1, colsR = 1;
};
// A laser beam reaches ceil(width / 200) + 1 sections (at least 2) along its direction: 2 up,
// 3 left, 4 down, any other right. Everything else: the 3 x 3 window.
SectionWindow laserCollisionWindow(float spriteWidth, int laserDirection);

// The burst of a melee hit: "hitBurstFire" (types 0, 2), "hitBurstFrost" (1, 3) or "hitBurst" (other)
// at scale 1.5 when the strength is above 2; otherwise "hitBurst" at scale 1.
struct MeleeBurst {
    const char* effect;
    float scale;
};
MeleeBurst meleeBurstFor(int damageType, int strength);

// What part of a layer the screen shows: (c.x + W/2 - W/s/2, c.y + H/2 - H/s/2, W/s, H/s) for the
// camera position c, the screen W x H and the layer's scale s.
CGRect layerViewRect(CGPoint camera, CGSize screen, float layerScale);

}  // namespace glimward
