#include "PlayRules.h"

#include <algorithm>
#include <cmath>

namespace glimward {

float playFrameFactor(float dt) { return std::min(dt * 60.0f, 5.0f); }

float soundGainAtDistance(float distance, float zoomValue) {
    const float range = zoomValue * 0.9f + 300.0f;
    if (!(distance < range)) return 0;
    return std::max(0.0f, 1.0f - distance / range);
}

SectionWindow laserCollisionWindow(float spriteWidth, int laserDirection) {
    const float sections = std::ceil(spriteWidth / 200.0f);
    // Bounded: a beam longer than any level still walks a finite window.
    const int n = sections > 0 ? static_cast<int>(std::min(sections, 10000.0f)) : 0;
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

CGRect layerViewRect(CGPoint camera, CGSize screen, float layerScale) {
    const float w = screen.width / layerScale, h = screen.height / layerScale;
    return CGRect{{camera.x + screen.width / 2 - w / 2, camera.y + screen.height / 2 - h / 2}, {w, h}};
}

}  // namespace glimward
