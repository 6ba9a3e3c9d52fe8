/*
 * Deforms a node's mesh grid in many ways: waves, flips, a lens, ripples, shaking, liquid motion,
 * a twirl and a page curl. Each frame, every effect starts again from the original vertex
 * positions and writes the current ones through the CCGrid3DAction accessors, so nothing builds up
 * from frame to frame. Most effects go through eachVertex; the flips and the liquid effect walk
 * the vertices themselves. Points given in points are turned into pixels through the content scale
 * factor. Wave phases and random offsets come from the shared helpers in CCGridAction.
 */
#include "actions/CCActionGrid3D.h"

#include <algorithm>
#include <cmath>

#include "support/CGPointExtension.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// Keeps the page curl's cone from closing flat, where every vertex would divide by zero.
constexpr float kMinConeSine = 1.1920929e-7f;

// Rewrites every vertex of the grid, (0, 0) to (x, y), from its original position.
template <class Change>
void eachVertex(CCGrid3DAction* action, Change change) {
    const ccGridSize size = action->gridSize();
    // The bounds are inclusive because a grid of x cells has x + 1 vertex columns, so a 2 x 2 grid
    // has 9 vertices.
    for (int i = 0; i <= size.x; ++i) {
        for (int j = 0; j <= size.y; ++j) {
            ccVertex3F v = action->originalVertex(ccg(i, j));
            change(v, i, j);
            // Every visited vertex is written, even when the change returns early, so untouched
            // vertices go back to their original positions.
            action->setVertex(ccg(i, j), v);
        }
    }
}

// With a scale factor of 2, the point (10, 20) becomes (20, 40).
CGPoint inPixels(CGPoint points) { return ccpMult(points, __ccContentScaleFactor); }

}  // namespace

// ---- CCWaves3D ----

CCWaves3D* CCWaves3D::actionWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration) {
    auto* action = new CCWaves3D();
    return ccAutoreleased(action, action->initWithWaves(waves, amplitude, gridSize, duration));
}

bool CCWaves3D::initWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCWaves3D* CCWaves3D::copy() const {
    auto* copy = new CCWaves3D();
    return ccInitialised(copy, copy->initWithWaves(waves_, amplitude_, gridSize_, duration_));
}

void CCWaves3D::update(float t) {
    // The phase and strength are computed once per frame, not once per vertex.
    const float p = wavePhase(t, waves_), a = amplitude_ * amplitudeRate_;
    // Adding x and y to the phase makes the crests run diagonally across the picture.
    eachVertex(this, [&](ccVertex3F& v, int, int) { v.z += std::sin(p + (v.x + v.y) * 0.01f) * a; });
}

// ---- CCFlipX3D and CCFlipY3D ----

CCFlipX3D* CCFlipX3D::actionWithDuration(float duration) {
    auto* action = new CCFlipX3D();
    return ccAutoreleased(action, action->initWithDuration(duration));
}

bool CCFlipX3D::initWithDuration(float duration) { return initWithSize(ccg(1, 1), duration); }

bool CCFlipX3D::initWithSize(ccGridSize gridSize, float duration) {
    NSAssert(gridSize.x == 1 && gridSize.y == 1, "FlipX3D: Grid size must be (1,1)");
    return CCGrid3DAction::initWithSize(gridSize, duration);
}

CCFlipX3D* CCFlipX3D::copy() const { return copyWithSize<CCFlipX3D>(); }

void CCFlipX3D::update(float t) {
    const float angle = kPi * t;
    const float mz = std::sin(angle), mx = std::cos(angle / 2);
    // Comparing the x of the two corners tells whether column 1 lies to the right, as it does in
    // an unmirrored grid.
    const float x0 = originalVertex(ccg(1, 1)).x, x1 = originalVertex(ccg(0, 0)).x;
    // A mirrored grid has its left edge in column 1.
    const int left = x0 > x1 ? 0 : 1;
    const float x = x0 > x1 ? x0 : x1;
    // For a width of 100 at t = 0.5: mz = 1 and mx is about 0.707, so dx is about 29.3 and dz =
    // 25. At t = 1, mx is about 0, so dx = 100 and the edges trade places.
    const float dx = x - x * mx, dz = std::fabs(std::floor(x * mz / 4.0f));
    for (int row = 0; row <= 1; ++row) {
        ccVertex3F v = originalVertex(ccg(left, row));
        // The left edge is set to dx outright while the right edge moves in by dx, and the left
        // edge rises by dz while the right sinks.
        v.x = dx;
        v.z += dz;
        setVertex(ccg(left, row), v);
        v = originalVertex(ccg(1 - left, row));
        v.x -= dx;
        v.z -= dz;
        setVertex(ccg(1 - left, row), v);
    }
}

CCFlipY3D* CCFlipY3D::actionWithDuration(float duration) {
    auto* action = new CCFlipY3D();
    return ccAutoreleased(action, action->initWithDuration(duration));
}

CCFlipY3D* CCFlipY3D::copy() const { return copyWithSize<CCFlipY3D>(); }

void CCFlipY3D::update(float t) {
    const float angle = kPi * t;
    const float mz = std::sin(angle), my = std::cos(angle / 2);
    const float y0 = originalVertex(ccg(1, 1)).y, y1 = originalVertex(ccg(0, 0)).y;
    // A mirrored grid has its bottom edge in row 1.
    const int bottom = y0 > y1 ? 0 : 1;
    const float y = y0 > y1 ? y0 : y1;
    // The same arithmetic as the X flip, applied to the height instead of the width.
    const float dy = y - y * my, dz = std::fabs(std::floor(y * mz / 4.0f));
    for (int column = 0; column <= 1; ++column) {
        ccVertex3F v = originalVertex(ccg(column, bottom));
        v.y = dy;
        v.z += dz;
        setVertex(ccg(column, bottom), v);
        v = originalVertex(ccg(column, 1 - bottom));
        v.y -= dy;
        v.z -= dz;
        setVertex(ccg(column, 1 - bottom), v);
    }
}

// ---- CCLens3D ----

CCLens3D* CCLens3D::actionWithPosition(CGPoint position, float radius, ccGridSize gridSize, float duration) {
    auto* action = new CCLens3D();
    return ccAutoreleased(action, action->initWithPosition(position, radius, gridSize, duration));
}

bool CCLens3D::initWithPosition(CGPoint position, float radius, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    position_ = position;
    positionInPixels_ = inPixels(position);
    radius_ = radius;
    lensEffect_ = 0.7f;
    dirty_ = true;
    return true;
}

CCLens3D* CCLens3D::copy() const {
    auto* copy = new CCLens3D();
    return ccInitialised(copy, copy->initWithPosition(position_, radius_, gridSize_, duration_));
}

void CCLens3D::setPosition(CGPoint position) {
    // An unchanged position keeps the lens clean and skips the recomputation.
    if (CGPointEqualToPoint(position, position_)) return;
    position_ = position;
    positionInPixels_ = inPixels(position);
    dirty_ = true;
}

void CCLens3D::update(float) {
    // Once computed, the vertices stay as written until the position changes.
    if (!dirty_) return;
    eachVertex(this, [&](ccVertex3F& v, int, int) {
        const float r = ccpLength(ccpSub(positionInPixels_, CGPoint{v.x, v.y}));
        if (r >= radius_) return;
        float p = (radius_ - r) / radius_;
        // Keeps the logarithm below away from zero.
        if (p == 0) p = 0.001f;
        // For radius 100 and r = 50: p = 0.5 and 0.5 ^ 0.7 is about 0.616, so n is about 61.6 and
        // z rises by about 43.1.
        const float n = std::exp(std::log(p) * lensEffect_) * radius_;
        // The vertex at the centre has no direction to the centre and stays flat.
        if (r > 0) v.z += n * lensEffect_;
    });
    dirty_ = false;
}

// ---- CCRipple3D ----

CCRipple3D* CCRipple3D::actionWithPosition(CGPoint position, float radius, int waves, float amplitude,
                                           ccGridSize gridSize, float duration) {
    auto* action = new CCRipple3D();
    return ccAutoreleased(action, action->initWithPosition(position, radius, waves, amplitude, gridSize, duration));
}

bool CCRipple3D::initWithPosition(CGPoint position, float radius, int waves, float amplitude, ccGridSize gridSize,
                                  float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    // setPosition keeps the pixel copy in step with the point copy.
    setPosition(position);
    radius_ = radius;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCRipple3D* CCRipple3D::copy() const {
    auto* copy = new CCRipple3D();
    return ccInitialised(copy, copy->initWithPosition(position_, radius_, waves_, amplitude_, gridSize_, duration_));
}

void CCRipple3D::setPosition(CGPoint position) {
    position_ = position;
    positionInPixels_ = inPixels(position);
}

void CCRipple3D::update(float t) {
    const float p = wavePhase(t, waves_), a = amplitude_ * amplitudeRate_;
    eachVertex(this, [&](ccVertex3F& v, int, int) {
        const float r = ccpDistance(positionInPixels_, CGPoint{v.x, v.y});
        if (r >= radius_) return;
        const float d = radius_ - r;
        const float k = std::pow(d / radius_, 2.0f);
        // For radius 100 and r = 60: d = 40 and k = 0.16, so z moves by sin(phase + 4) x amplitude
        // x 0.16.
        v.z += std::sin(p + d * 0.1f) * a * k;
    });
}

// ---- CCShaky3D ----

CCShaky3D* CCShaky3D::actionWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration) {
    auto* action = new CCShaky3D();
    return ccAutoreleased(action, action->initWithRange(range, shakeZ, gridSize, duration));
}

bool CCShaky3D::initWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

CCShaky3D* CCShaky3D::copy() const {
    auto* copy = new CCShaky3D();
    return ccInitialised(copy, copy->initWithRange(randrange_, shakeZ_, gridSize_, duration_));
}

void CCShaky3D::update(float) {
    eachVertex(this, [&](ccVertex3F& v, int, int) {
        // A new offset is drawn for every vertex on every frame; starting from the originals keeps
        // the shaking from drifting.
        v.x += shakeOffset(randrange_);
        v.y += shakeOffset(randrange_);
        if (shakeZ_) v.z += shakeOffset(randrange_);
    });
}

// ---- CCLiquid ----

CCLiquid* CCLiquid::actionWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration) {
    auto* action = new CCLiquid();
    return ccAutoreleased(action, action->initWithWaves(waves, amplitude, gridSize, duration));
}

bool CCLiquid::initWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCLiquid* CCLiquid::copy() const {
    auto* copy = new CCLiquid();
    return ccInitialised(copy, copy->initWithWaves(waves_, amplitude_, gridSize_, duration_));
}

void CCLiquid::update(float t) {
    const float p = wavePhase(t, waves_), a = amplitude_ * amplitudeRate_;
    // The loops run from 1 to size - 1, so this effect never writes the border vertices.
    for (int i = 1; i < gridSize_.x; ++i) {
        for (int j = 1; j < gridSize_.y; ++j) {
            ccVertex3F v = originalVertex(ccg(i, j));
            // Each axis waves by its own coordinate: x moves with x and y with y.
            v.x += std::sin(p + v.x * 0.01f) * a;
            v.y += std::sin(p + v.y * 0.01f) * a;
            setVertex(ccg(i, j), v);
        }
    }
}

// ---- CCWaves ----

CCWaves* CCWaves::actionWithWaves(int waves, float amplitude, bool horizontal, bool vertical, ccGridSize gridSize,
                                  float duration) {
    auto* action = new CCWaves();
    return ccAutoreleased(action, action->initWithWaves(waves, amplitude, horizontal, vertical, gridSize, duration));
}

bool CCWaves::initWithWaves(int waves, float amplitude, bool horizontal, bool vertical, ccGridSize gridSize,
                            float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    horizontal_ = horizontal;
    vertical_ = vertical;
    return true;
}

CCWaves* CCWaves::copy() const {
    auto* copy = new CCWaves();
    return ccInitialised(copy, copy->initWithWaves(waves_, amplitude_, horizontal_, vertical_, gridSize_, duration_));
}

void CCWaves::update(float t) {
    const float p = wavePhase(t, waves_), a = amplitude_ * amplitudeRate_;
    eachVertex(this, [&](ccVertex3F& v, int, int) {
        if (vertical_) v.x += std::sin(p + v.y * 0.01f) * a;
        // When both flags are on, this reads the x that was just moved, not the original.
        if (horizontal_) v.y += std::sin(p + v.x * 0.01f) * a;
    });
}

// ---- CCTwirl ----

CCTwirl* CCTwirl::actionWithPosition(CGPoint position, int twirls, float amplitude, ccGridSize gridSize,
                                     float duration) {
    auto* action = new CCTwirl();
    return ccAutoreleased(action, action->initWithPosition(position, twirls, amplitude, gridSize, duration));
}

bool CCTwirl::initWithPosition(CGPoint position, int twirls, float amplitude, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    setPosition(position);
    twirls_ = twirls;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCTwirl* CCTwirl::copy() const {
    auto* copy = new CCTwirl();
    return ccInitialised(copy, copy->initWithPosition(position_, twirls_, amplitude_, gridSize_, duration_));
}

void CCTwirl::setPosition(CGPoint position) {
    position_ = position;
    positionInPixels_ = inPixels(position);
}

void CCTwirl::update(float t) {
    const CGPoint c = positionInPixels_;
    // cos(pi/2 + phase) equals -sin(phase), so the turn is 0 at t = 0. With 1 twirl at t = 0.25 it
    // reaches -0.1 x amplitude x rate.
    const float turn = std::cos(kHalfPi + wavePhase(t, twirls_)) * (0.1f * amplitude_ * amplitudeRate_);
    // The middle is in cell units, e.g. (5, 5) for a 10 x 10 grid, so the vertex there never
    // turns.
    const CGPoint middle{gridSize_.x * 0.5f, gridSize_.y * 0.5f};
    eachVertex(this, [&](ccVertex3F& v, int i, int j) {
        const float a = ccpLength(CGPoint{i - middle.x, j - middle.y}) * turn;
        const float dx = v.x - c.x, dy = v.y - c.y;
        const float s = std::sin(a), k = std::cos(a);
        v.x = c.x + k * dx + s * dy;
        // A rotation about c by -a: positive angles turn clockwise when y points up.
        v.y = c.y - s * dx + k * dy;
    });
}

// ---- CCPageTurn3D ----

CCPageTurn3D* CCPageTurn3D::actionWithSize(ccGridSize gridSize, float duration) {
    return create<CCPageTurn3D>(gridSize, duration);
}

CCPageTurn3D* CCPageTurn3D::copy() const { return copyWithSize<CCPageTurn3D>(); }

void CCPageTurn3D::update(float t) {
    // The apex stays at -100 for the first quarter, then sinks; at t = 1 tt = 0.75 gives ay =
    // -381.25.
    const float tt = std::max(0.0f, t - 0.25f);
    const float ay = -100 - tt * tt * 500;
    // The cone angle falls from pi/2 at t = 0 to 0 at t = 1; at t = 0.25 it is pi/4.
    const float theta = kHalfPi - kHalfPi * std::sqrt(t);
    const float sinTheta = std::max(std::sin(theta), kMinConeSine), cosTheta = std::cos(theta);
    eachVertex(this, [&](ccVertex3F& p, int, int) {
        // R is the vertex's distance from the apex at (0, ay).
        const float R = std::sqrt(p.x * p.x + (p.y - ay) * (p.y - ay));
        const float r = R * sinTheta;
        // Dividing by the clamped sine spreads the angle as the cone narrows.
        const float beta = std::asin(p.x / R) / sinTheta;
        const float cosBeta = std::cos(beta);
        // Points that would wrap round the cone are pinned to its seam.
        p.x = static_cast<double>(beta) <= 3.141592653589793 ? r * std::sin(beta) : 0;
        p.y = R + ay - r * (1 - cosBeta) * sinTheta;
        // Depth never drops below 0.5, so the curled page stays in front of the flat picture.
        p.z = std::max(0.5f, r * (1 - cosBeta) * cosTheta / 7);
    });
}

}  // namespace glimward
