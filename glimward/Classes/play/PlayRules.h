#pragma once
// The play world's small formulas, as functions of plain numbers: the frame factor, sound gain by
// distance, the one-way platform tolerance, the collision window of a mover, the melee burst and
// the culling rectangles, the camera's follow, limits and zoom, and the level's layer and damage names.
#include <string>

#include "base/CGGeometry.h"
#include "base/ccTypes.h"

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

// The layer scale at zoom z: 1 - z x factor x 0.00313 (factor 1.5 foreground, 0.6 mid-ground).
float zoomLayerScale(float zoomValue, float factor = 1.0f);

// The camera's limits widened by what a zoomed-out view shows beyond the screen: m = (size / s - size)
// x 0.5 per axis. Top and right of 0 mean none.
struct CameraLimits {
    float top = 0, bottom = 0, left = 0, right = 0;
};
CameraLimits zoomedCameraLimits(const CameraLimits& limits, CGSize screen, float layerScale);

// The camera's goal on one axis for the follow point f: low when f is within half a screen of it,
// high - size when the high limit is set (not 0) and f is within half a screen of it, else f - half.
float cameraAxisGoal(float follow, float low, float high, bool highSet, float size);

// Keeps the camera corner inside the widened limits (top and right only when set).
CGPoint clampCameraPosition(CGPoint position, const CameraLimits& raw, const CameraLimits& zoomed, CGSize screen);

// The level's room for the hero, left to right: what the camera can show, from its left limit (0 is
// the level's edge) to its right limit, or to the level's width while no right limit is set.
struct HeroRoom {
    float left = 0, right = 0;
};
HeroRoom heroRoomFor(const CameraLimits& raw, float levelWidth);

// The part of a horizontal step that keeps a body spanning minX to maxX inside the room. A body
// already beyond a side (a walk-in from off screen, a limit set behind it) may come back in, never
// go further out.
float stepInsideRoom(float step, float minX, float maxX, const HeroRoom& room);

// One shake offset from a value of random() (0 .. 2^31 - 1): strength x (r x 2^-30 - 1), in
// [-strength, +strength).
float cameraShakeOffset(float strength, long randomValue);

// The z of a level layer type ("F1" 160 ... "B4" 20, "P1" 120, "NPC" 90, other 0); one "-" or "+"
// anywhere in the name shifts it by -1 or +1. A null type gives -1.
int zValueForLayerType(const std::string* type);

// "Fire" 0, "Frost" 1, "Magic" 4, anything else (or null) 5.
int damageTypeFromName(const std::string* name);

// The sparkle colour of a coin: "kItemCoin2" blue, "kItemCoin5" orange, any other green; alpha 1.
ccColor4F coinSparkleColour(const std::string& coinName);

// A scenery point moved into the "bg" (0.3, 0.2), "mg" (0.5, 0.5) or "fg" (1.5, 1.5) plane about the
// screen's centre; another plane name keeps the point.
CGPoint parallaxPosition(CGPoint point, const std::string& plane, CGSize screen);

}  // namespace glimward
