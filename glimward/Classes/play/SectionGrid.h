#pragma once
// The level's grid of 200 x 200 sections and the rules of the view window over it, as plain
// numbers: the play layer keeps the objects, these functions say which cells are meant.
#include "base/CGGeometry.h"

namespace glimward {

constexpr float kSectionSize = 200.0f;
// A level needing more sections than this (256 x 256, a level 51,000 points square) is refused:
// each section holds six lists, and a grid this size stays within 64 MB of them.
constexpr int kMaxSections = 65536;

struct SectionGrid {
    int countX = 1;
    int countY = 1;
    int total = 1;

    // ceil((size + 200) / 200) sections per axis (one of margin), computed in float. False for a
    // size that is negative or not finite, or a grid over kMaxSections; out is then left alone.
    static bool forLevelSize(CGPoint size, SectionGrid* out);

    // floor(x / 200) + floor(y / 200) x countX in floating point; a negative sum is 0. Not clamped
    // above: an x past the width lands in the next row, and an index >= total in no section.
    int sectionForPos(CGPoint position) const;
    bool contains(int index) const { return index >= 0 && index < total; }
};

// The strip of the window that a camera step of one section uncovers or leaves, relative to the
// centre section; for a diagonal step the overlap of the two windows (to be excluded).
struct SectionStrip {
    enum Kind { kStraight, kDiagonal, kJump };
    Kind kind = kJump;
    int rowsB = 0, rowsT = 0, colsL = 0, colsR = 0;
};
SectionStrip sectionStripForStep(int step, int spanX, int spanY, int countX);

// ceil(half screen width / (1 - zoom x 0.00313) / 200) + 1.
int sectionSpanXForZoom(float halfScreenWidth, int zoom);
// ceil(spanX x sectionConvert), in single precision: 480 x 320 gives 3 -> 2 (double would give 3).
int sectionSpanYForSpanX(int spanX, float sectionConvert);

}  // namespace glimward
