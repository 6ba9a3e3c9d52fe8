/*
 * Computes the play world's small formulas from plain numbers and strings, with no state: frame
 * scaling, sound fall-off, collision windows, melee bursts, camera follow, limits and zoom, layer
 * z values, damage types, coin colours and parallax positions. Each result depends only on its
 * arguments, so the functions may be called in any order.
 */
#include "PlayRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimward {

// With dt 0.05 the factor is 3; dt 0.1 would give 6 and is held at 5.
float playFrameFactor(float dt) { return std::min(dt * 60.0f, 5.0f); }

float soundGainAtDistance(float distance, float zoomValue) {
    const float range = zoomValue * 0.9f + 300.0f;
    // The negated test also silences a NaN distance. Zoom 100 gives range 390, and distance 195
    // then gives 0.5.
    if (!(distance < range)) return 0;
    return std::max(0.0f, 1.0f - distance / range);
}

SectionWindow laserCollisionWindow(float spriteWidth, int laserDirection) {
    const float sections = std::ceil(spriteWidth / 200.0f);
    // Bounded: a beam longer than any level still walks a finite window.
    const int n = sections > 0 ? static_cast<int>(std::min(sections, 10000.0f)) : 0;
    // Width 450 gives ceil(2.25) = 3 sections and reach 4; width 0 or below gives reach 2. Only
    // the field of the direction changes, so the other axis keeps its -1 .. 1 span.
    const int reach = std::max(n + 1, 2);
    SectionWindow w;
    switch (laserDirection) {
        case 2:
            w.rowsT = reach;
            break;
        case 4:
            w.rowsB = -reach;
            break;
        case 3:
            w.colsL = -reach;
            break;
        default:
            w.colsR = reach;
            break;
    }
    return w;
}

MeleeBurst meleeBurstFor(int damageType, int strength) {
    if (strength <= 2) return {"hitBurst", 1.0f};
    if (damageType == 0 || damageType == 2) return {"hitBurstFire", 1.5f};
    if (damageType == 1 || damageType == 3) return {"hitBurstFrost", 1.5f};
    return {"hitBurst", 1.5f};
}

// Zoom 100 with factor 1.5 gives 1 - 0.4695 = 0.5305.
float zoomLayerScale(float zoomValue, float factor) { return 1.0f - zoomValue * factor * 0.00313f; }

// Screen width 480 at scale 0.5: mW = (960 - 480) x 0.5 = 240, so left rises and right falls by
// 240.
CameraLimits zoomedCameraLimits(const CameraLimits& limits, CGSize screen, float layerScale) {
    const float mW = (screen.width / layerScale - screen.width) * 0.5f;
    const float mH = (screen.height / layerScale - screen.height) * 0.5f;
    return CameraLimits{limits.top - mH, limits.bottom + mH, limits.left + mW, limits.right - mW};
}

// Low 0, high 2000, size 480: follow 100 gives 0, follow 1900 gives 1520, follow 1000 gives 760.
float cameraAxisGoal(float follow, float low, float high, bool highSet, float size) {
    const float half = size / 2;
    if (follow < low + half) return low;
    if (highSet && follow > high - half) return high - size;
    return follow - half;
}

CGPoint clampCameraPosition(CGPoint position, const CameraLimits& raw, const CameraLimits& zoomed, CGSize screen) {
    // The raw limits decide whether top and right apply, and the widened ones give their values.
    // The upper clamp runs last and wins when the two cross.
    position.x = std::max(position.x, zoomed.left);
    if (raw.right != 0) position.x = std::min(position.x, zoomed.right - screen.width);
    position.y = std::max(position.y, zoomed.bottom);
    if (raw.top != 0) position.y = std::min(position.y, zoomed.top - screen.height);
    return position;
}

HeroRoom heroRoomFor(const CameraLimits& raw, float levelWidth) {
    HeroRoom room{raw.left, raw.right};
    if (raw.right == 0) room.right = levelWidth > 0 ? levelWidth : std::numeric_limits<float>::infinity();
    return room;
}

// Room left 0, body from 3: a step of -5 is cut to -3. With the body already at -30, min(0, 30) is
// 0, so a leftward step becomes 0, while a rightward one is checked only against the right side.
float stepInsideRoom(float step, float minX, float maxX, const HeroRoom& room) {
    if (step < 0) return std::max(step, std::min(0.0f, room.left - minX));
    if (step > 0) return std::min(step, std::max(0.0f, room.right - maxX));
    return step;
}

float cameraShakeOffset(float strength, long randomValue) {
    // r = 0 gives -strength; r = 2^30 gives 0.
    return strength * (static_cast<float>(static_cast<double>(randomValue) / 1073741824.0 - 1.0));
}

int zValueForLayerType(const std::string* type) {
    if (!type) return -1;
    std::string name = *type;
    int shift = 0;
    // Only the first "-" is removed, and "+" is looked for only when there is none: "B1-" gives
    // 49, "+F1" 161, and an unknown "X+" just 1.
    if (size_t minus = name.find('-'); minus != std::string::npos) {
        name.erase(minus, 1);
        shift = -1;
    } else if (size_t plus = name.find('+'); plus != std::string::npos) {
        name.erase(plus, 1);
        shift = 1;
    }
    static const struct {
        const char* name;
        int z;
    } kLayers[] = {{"F1", 160}, {"F2", 150}, {"F3", 140}, {"F4", 130}, {"P1", 120}, {"NPC", 90},
                   {"B1", 50},  {"B2", 40},  {"B3", 30},  {"B4", 20},  {"particle", 0}};
    for (const auto& layer : kLayers)
        if (name == layer.name) return layer.z + shift;
    return shift;
}

int damageTypeFromName(const std::string* name) {
    if (!name) return 5;
    if (*name == "Fire") return 0;
    if (*name == "Frost") return 1;
    if (*name == "Magic") return 4;
    return 5;
}

CGRect layerViewRect(CGPoint camera, CGSize screen, float layerScale) {
    const float w = screen.width / layerScale, h = screen.height / layerScale;
    // Screen 480 x 320, scale 0.5, camera (0, 0): the rect is (-240, -160, 960, 640).
    return CGRect{{camera.x + screen.width / 2 - w / 2, camera.y + screen.height / 2 - h / 2}, {w, h}};
}

ccColor4F coinSparkleColour(const std::string& coinName) {
    if (coinName == "kItemCoin2") return ccColor4F{0.0f, 0.5f, 1.0f, 1.0f};
    if (coinName == "kItemCoin5") return ccColor4F{1.0f, 0.5f, 0.0f, 1.0f};
    return ccColor4F{0.25f, 1.0f, 0.25f, 1.0f};
}

CGPoint parallaxPosition(CGPoint point, const std::string& plane, CGSize screen) {
    float rx = 0, ry = 0;
    if (plane == "bg") {
        rx = 0.3f, ry = 0.2f;
    } else if (plane == "mg") {
        rx = 0.5f, ry = 0.5f;
    } else if (plane == "fg") {
        rx = 1.5f, ry = 1.5f;
    } else {
        return point;
    }
    // "bg" at x 100 on a 480 screen: 100 x 0.3 + 0.7 x 240 = 198.
    return CGPointMake(point.x * rx + (1 - rx) * screen.width / 2, point.y * ry + (1 - ry) * screen.height / 2);
}

}  // namespace glimward
