/*
 * Sizes the level's section grid and the view window over it in single precision. forLevelSize
 * writes per-axis counts only when all checks pass; sectionForPos maps points to row-major indices
 * over countX; sectionStripForStep picks ranges for a one-section camera step; spanY derives from
 * spanX.
 */
#include "SectionGrid.h"

#include <climits>
#include <cmath>

namespace glimward {

namespace {

// float on purpose: the grid sizes of the level format are computed in single precision.
bool sectionsForLength(float length, int* count) {
    if (!std::isfinite(length) || length < 0) return false;
    // Example: a length of 480 gives ceil(680 / 200) = 4 sections; a length of 0 gives 1.
    const float sections = std::ceil((length + kSectionSize) / kSectionSize);
    // Checked while still a float, so the int conversion below never sees a value out of range.
    if (sections > float(kMaxSections)) return false;
    *count = static_cast<int>(sections);
    return true;
}

constexpr int kMaxSpan = 1000;

}  // namespace

bool SectionGrid::forLevelSize(CGPoint size, SectionGrid* out) {
    int x = 0, y = 0;
    if (!sectionsForLength(size.x, &x) || !sectionsForLength(size.y, &y)) return false;
    // Each axis can pass yet the product fail, as 300 x 300 = 90000 does; long long keeps the
    // product from overflowing int.
    if (static_cast<long long>(x) * y > kMaxSections) return false;
    out->countX = x;
    out->countY = y;
    out->total = x * y;
    return true;
}

int SectionGrid::sectionForPos(CGPoint position) const {
    // Example: countX 4 and position (450, 210) give 2 + 1 x 4 = 6.
    const float index = std::floor(position.x / kSectionSize) + std::floor(position.y / kSectionSize) * countX;
    if (!(index > 0)) return 0;  // negative, and NaN
    if (index >= float(INT_MAX)) return INT_MAX;
    return static_cast<int>(index);
}

SectionStrip sectionStripForStep(int step, int spanX, int spanY, int countX) {
    SectionStrip s;
    const int sx = spanX, sy = spanY;
    auto set = [&](SectionStrip::Kind kind, int rowsB, int rowsT, int colsL, int colsR) {
        s.kind = kind;
        s.rowsB = rowsB;
        s.rowsT = rowsT;
        s.colsL = colsL;
        s.colsR = colsR;
    };
    // With countX of 1 or 2 some of these steps coincide and the first matching branch wins; any
    // other step stays kJump with zero ranges.
    if (step == 1) {
        set(SectionStrip::kStraight, -sy, sy, -sx, -sx);
    } else if (step == -1) {
        set(SectionStrip::kStraight, -sy, sy, sx, sx);
    } else if (step == countX) {
        set(SectionStrip::kStraight, -sy, -sy, -sx, sx);
    } else if (step == -countX) {
        set(SectionStrip::kStraight, sy, sy, -sx, sx);
    } else if (step == countX + 1) {
        set(SectionStrip::kDiagonal, 1 - sy, sy, 1 - sx, sx);
    } else if (step == countX - 1) {
        set(SectionStrip::kDiagonal, 1 - sy, sy, -sx, sx - 1);
    } else if (step == 1 - countX) {
        set(SectionStrip::kDiagonal, -sy, sy - 1, 1 - sx, sx);
    } else if (step == -countX - 1) {
        set(SectionStrip::kDiagonal, -sy, sy - 1, -sx, sx - 1);
    }
    return s;
}

int sectionSpanXForZoom(float halfScreenWidth, int zoom) {
    // Example: zoom 0 and a half width of 240 give ceil(1.2) + 1 = 3; from zoom 320 on the scale
    // is negative and the span is 1.
    const float scale = 1.0f - float(zoom) * 0.00313f;
    float cells = std::ceil(halfScreenWidth / scale / kSectionSize);
    // A zoom past the vanishing point (scale <= 0) would give no sensible window: keep it bounded.
    if (!(cells >= 0)) cells = 0;
    if (cells > float(kMaxSpan)) cells = float(kMaxSpan);
    return static_cast<int>(cells) + 1;
}

int sectionSpanYForSpanX(int spanX, float sectionConvert) {
    float span = std::ceil(float(spanX) * sectionConvert);
    if (!(span >= 0)) span = 0;
    if (span > float(kMaxSpan)) span = float(kMaxSpan);
    return static_cast<int>(span);
}

}  // namespace glimward
