/*
 * Strike resets opacity and runs a show-then-fade sequence, while draw rebuilds the bolt's points
 * from the seed every frame and draws them as line pairs. buildBolt fills lightningPoints_ by
 * recursive midpoint displacement in boltSegment. The setters that change the bolt's size call
 * reserveBuffers, so buildBolt only appends within capacity already reserved. scaledPoints_ holds
 * a pixel-scaled copy, used only when the content scale is not 1.
 */
#include "Lightning.h"

#include <GLES/gl.h>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/ccMacros.h"
#include "support/ccRandom.h"

namespace glimward {

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kLineWidth = 3.0f;
constexpr size_t kDefaultPoints = 200;
// Sizes past this stop subdividing where the buffer is full instead of growing it further.
constexpr size_t kMaxPoints = 1 << 14;

}  // namespace

Lightning* Lightning::lightningWithStrikePoint(CGPoint strikePoint) {
    return lightningWithStrikePoint(strikePoint, CGPointZero);
}

Lightning* Lightning::lightningWithStrikePoint(CGPoint strikePoint, CGPoint strikePoint2) {
    auto* bolt = new Lightning();
    if (!bolt->initWithStrikePoint(strikePoint, strikePoint2)) {
        bolt->release();
        return nullptr;
    }
    bolt->autorelease();
    return bolt;
}

bool Lightning::initWithStrikePoint(CGPoint strikePoint) { return initWithStrikePoint(strikePoint, CGPointZero); }

bool Lightning::initWithStrikePoint(CGPoint strikePoint, CGPoint strikePoint2) {
    if (!CCNode::init()) return false;
    strikePoint_ = strikePoint;
    strikePoint2_ = strikePoint2;
    color_ = ccColor3B{255, 255, 255};
    opacity_ = 255;
    // Each new bolt gets a random shape until strikeWithSeed or setSeed fixes it.
    seed_ = static_cast<uint32_t>(ccRandom());
    split_ = false;
    displacement_ = 160;
    minDisplacement_ = 8;
    lightningPoints_.reserve(kDefaultPoints);
    // Capacity is reserved before the first draw, because boltSegment drops segments that have no
    // room.
    reserveBuffers();
    strike();
    return true;
}

void Lightning::strike() {
    // The node stays hidden until CCShow runs, and stopping actions first lets a re-strike restart
    // the fade from full opacity.
    setVisible(false);
    opacity_ = 255;
    stopAllActions();
    runAction(CCSequence::actionOne(CCShow::action(), CCFadeOut::actionWithDuration(kFadeSeconds)));
}

void Lightning::strikeRandom() {
    seed_ = static_cast<uint32_t>(ccRandom());
    strike();
}

void Lightning::strikeWithSeed(uint32_t seed) {
    seed_ = seed;
    strike();
}

void Lightning::setSplit(bool split) {
    split_ = split;
    reserveBuffers();
}

void Lightning::setDisplacement(int displacement) {
    displacement_ = displacement;
    reserveBuffers();
}

void Lightning::setMinDisplacement(int minDisplacement) {
    minDisplacement_ = std::max(1, minDisplacement);
    reserveBuffers();
}

size_t Lightning::pointsForBolt(int displacement, int minDisplacement) {
    size_t segments = 1;
    // Each halving of d doubles the segments. For 160 and 8, d runs 160, 80, 40, 20, 10, giving 32
    // segments, and stops at 5, so the bolt needs 64 points, matching the leaves of boltSegment.
    for (int d = displacement; d >= std::max(1, minDisplacement) && segments < kMaxPoints; d /= 2) segments *= 2;
    return std::min(2 * segments, kMaxPoints);
}

void Lightning::reserveBuffers() {
    size_t needed = pointsForBolt(displacement_, minDisplacement_);
    // The branch uses half the displacement: 80 gives 16 segments, or 32 points, so the total is
    // 96.
    if (split_) needed += pointsForBolt(displacement_ / 2, minDisplacement_);
    needed = std::min(needed, kMaxPoints);
    if (lightningPoints_.capacity() < needed) lightningPoints_.reserve(needed);
    if (__ccContentScaleFactor != 1 && scaledPoints_.capacity() < lightningPoints_.capacity())
        scaledPoints_.reserve(lightningPoints_.capacity());
}

CGPoint Lightning::boltSegment(CGPoint p1, CGPoint p2, int displacement, int minDisplacement, uint32_t seed,
                               std::vector<CGPoint>* points) {
    CGPoint mid = CGPointMake((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    // A full buffer ends the subdivision: the bolt never writes past what was reserved.
    const bool room = points->size() + 4 <= points->capacity();
    // A leaf appends p1 and p2 as one GL_LINES pair and returns the plain midpoint, with no
    // displacement.
    if (displacement < std::max(1, minDisplacement) || !room) {
        if (points->size() + 2 <= points->capacity()) {
            points->push_back(p1);
            points->push_back(p2);
        }
        return mid;
    }
    const uint32_t s1 = nextSeed(seed);
    const uint32_t s2 = nextSeed(s1);
    // seedValue % 101 gives 0..100, so the offset lies in [-0.5, 0.5] times displacement; for 160
    // that is -80 to 80.
    mid.x = static_cast<float>(mid.x + ((seedValue(s1) % 101) / 100.0 - 0.5) * displacement);
    mid.y = static_cast<float>(mid.y + ((seedValue(s2) % 101) / 100.0 - 0.5) * displacement);
    // Both halves take s2 and half the displacement; the second half runs from p2 toward mid.
    boltSegment(p1, mid, displacement / 2, minDisplacement, s2, points);
    boltSegment(p2, mid, displacement / 2, minDisplacement, s2, points);
    return mid;
}

const std::vector<CGPoint>& Lightning::buildBolt() {
    lightningPoints_.clear();
    // The main bolt runs from the node's origin to the strike point. Its returned top-level
    // midpoint is where the branch starts.
    const CGPoint mid = boltSegment(CGPointZero, strikePoint_, displacement_, minDisplacement_, seed_, &lightningPoints_);
    if (split_) boltSegment(mid, strikePoint2_, displacement_ / 2, minDisplacement_, seed_, &lightningPoints_);
    return lightningPoints_;
}

void Lightning::draw() {
    // At zero opacity the rebuild and the GL calls are both skipped.
    if (opacity_ == 0) return;
    glColor4ub(color_.r, color_.g, color_.b, opacity_);
    glLineWidth(kLineWidth);
    glEnable(GL_LINE_SMOOTH);
    // Additive blending makes the lines glow; the later call restores the blend function GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    buildBolt();
    drawBoltLines(lightningPoints_.data(), lightningPoints_.size());
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Lightning::drawBoltLines(const CGPoint* points, size_t count) {
    if (count == 0) return;
    const CGPoint* drawn = points;
    if (__ccContentScaleFactor != 1) {
        // Grows the buffer only when reserveBuffers left it short, which happens when the scale
        // was 1 at reserve time.
        if (scaledPoints_.capacity() < count) scaledPoints_.reserve(lightningPoints_.capacity());
        scaledPoints_.clear();
        for (size_t i = 0; i < count; ++i)
            scaledPoints_.push_back(CGPointMake(points[i].x * __ccContentScaleFactor, points[i].y * __ccContentScaleFactor));
        drawn = scaledPoints_.data();
    }
    glVertexPointer(2, GL_FLOAT, 0, drawn);
    // Texture and colour arrays are switched off for untextured lines and switched back on
    // afterwards for the nodes drawn next.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

}  // namespace glimward
