/*
 * Implements the curved block from a retained array of curvePoint objects. setupEdges derives wall
 * strips for steep segments and a ceiling strip along the bottom. checkCurveCollision first pushes
 * an entity out of those strips through one shared dummy Block sized to each strip. It then finds
 * the segment under the entity's centre x and passes that surface height to collideWithGround, and
 * a passable curve catches only entities arriving from above. checkCurveCollisionSide gives laser
 * beams the x where a horizontal line meets the curve. setPosition shifts every point by the
 * offset from spawnPosition and rebuilds the strips once they exist.
 */
#include "CurvedBlock.h"

#include <algorithm>
#include <cmath>

#include "Actor.h"
#include "base/CCArray.h"
#include "DummyObject.h"
#include "MovableBlock.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr float kSteepSlope = 3.0f;
constexpr float kWallWidth = 5.0f;
constexpr float kCeilingHeight = 2.0f;
// A one-way curve catches what came from no more than this far below its surface.
constexpr float kOneWayReach = 10.0f;
// Pi over 180, for turning rotation() degrees into radians.
constexpr float kDegreesToRadians = 0.017453292f;

// The side reaction of whatever the entity is, as with a solid block.
void sideReaction(BaseGameEntity* entity, float frameDelta, Block* probe) {
    // The first matching cast wins; an entity of any other type gets no side reaction.
    if (auto* actor = dynamic_cast<Actor*>(entity)) {
        actor->collisionReact(frameDelta, probe);
    } else if (auto* movable = dynamic_cast<MovableBlock*>(entity)) {
        movable->collisionReact(frameDelta, probe);
    } else if (auto* dummy = dynamic_cast<DummyObject*>(entity)) {
        dummy->collisionReact(frameDelta, probe);
    }
}

// Assumes every element is a curvePoint and that i is below the count.
curvePoint* pointAt(CCArray* points, uint32_t i) { return static_cast<curvePoint*>(points->objectAtIndex(i)); }

}  // namespace

// ---- points ----

curvePoint* curvePoint::initWithPoint(CGPoint point, float angle) {
    auto* made = new curvePoint();
    made->position_ = point;
    made->truePosition_ = point;
    made->angle_ = angle;
    made->autorelease();
    return made;
}

void curvePoint::updatePositionWithOffset(CGPoint offset) {
    // Works from truePosition_, so offsets do not add up. True (10,0) with offset (5,5) gives
    // (15,5) however often it is applied.
    position_ = CGPointMake(truePosition_.x + offset.x, truePosition_.y + offset.y);
}

// Measures up from the lower end, so the slope is a rise away from it. For a=(0,10), b=(20,0),
// slope 0.5 and x=4: 0+0.5*16=8. For a=(0,0), b=(20,10): 0+0.5*4=2.
float curveHeightAt(CGPoint a, CGPoint b, float slope, float x) {
    return a.y > b.y ? b.y + slope * (b.x - x) : a.y + slope * (x - a.x);
}

// ---- the block ----

CurvedBlock* CurvedBlock::blockWithTexture(const std::string& frameName) {
    auto* block = new CurvedBlock();
    return ccAutoreleased(block, block->initWithSpriteFrameName(frameName));
}

CurvedBlock::~CurvedBlock() {
    if (points_) points_->release();
    if (myDummy_) myDummy_->release();
}

void CurvedBlock::setCustomVariables() {
    // Runs once: later calls keep the existing probe and strips.
    if (myDummy_) return;
    myDummy_ = Block::node();
    myDummy_->retain();
    edges_.clear();
}

void CurvedBlock::setPoints(CCArray* points) {
    if (points) points->retain();
    if (points_) points_->release();
    points_ = points;
}

void CurvedBlock::setupEdges() {
    edges_.clear();
    // Set even with no points, so setPosition still rebuilds later. With no points bottomRect_
    // keeps its old value.
    edgesBuilt_ = true;
    const uint32_t n = points_ ? points_->count() : 0;
    if (n == 0) return;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        curvePoint* a = pointAt(points_, i);
        if (a->angle() <= kSteepSlope) continue;
        const CGPoint pa = a->position(), pb = pointAt(points_, i + 1)->position();
        // The wall sits on the segment's high end. For a=(0,0) and b=(2,20), the strip is
        // (2,0,5,20), just right of b; for a falling segment it lies just left of a.
        edges_.push_back(pb.y < pa.y ? CGRectMake(pa.x - kWallWidth, pb.y, kWallWidth, pa.y - pb.y)
                                     : CGRectMake(pb.x, pa.y, kWallWidth, pb.y - pa.y));
    }
    const float first = pointAt(points_, 0)->position().x, last = pointAt(points_, n - 1)->position().x;
    // Spans the first to the last point's x at the block's bottom edge, 2 high.
    bottomRect_ = CGRectMake(first, rect().origin.y, last - first, kCeilingHeight);
}

void CurvedBlock::setWidthAndHeight() {
    if (rotation() == 0) {
        Block::setWidthAndHeight();
    } else {
        recalculateBox();
    }
}

void CurvedBlock::recalculateBox() {
    // Computed only once, so later rotation changes do not resize the box.
    if (rectCalculated_) return;
    rectCalculated_ = true;
    const float r = rotation() * kDegreesToRadians, c = std::cos(r), s = std::sin(r);
    const float hw = textureRect().size.width * scaleX() / 2, hh = textureRect().size.height * scaleY() / 2;
    // These are the axis-aligned bounds of the rotated texture. At 45° with a 10x10 texture at
    // scale 1, c=s≈0.707 and hw=hh=5, giving a width of 2*7.07≈14.1 times inset().
    setSpriteWidth(2 * std::max(std::fabs(c * hw + s * hh), std::fabs(c * hw - s * hh)) * inset());
    setSpriteHeight(2 * std::max(std::fabs(c * hh - s * hw), std::fabs(c * hh + s * hw)) * inset());
    setBaseWidthAndHeight();
}

// The points keep their place relative to the block, and so do the strips built from them.
void CurvedBlock::setPosition(CGPoint position) {
    Block::setPosition(position);
    if (!points_) return;
    // With spawn (100,0) and a move to (130,10), the offset is (30,10), and every point becomes
    // its true position plus (30,10).
    const CGPoint offset = CGPointMake(position.x - spawnPosition().x, position.y - spawnPosition().y);
    for (uint32_t i = 0; i < points_->count(); ++i) pointAt(points_, i)->updatePositionWithOffset(offset);
    if (edgesBuilt_) setupEdges();
}

// ---- contact ----

void CurvedBlock::reactToStrip(float frameDelta, BaseGameEntity* entity, CGRect strip) {
    // The one probe is reconfigured per strip: it takes this block's material and is centred on
    // the strip, so the entity reacts as against a solid block of that size.
    myDummy_->setupMaterial(mType());
    myDummy_->setSpriteWidth(strip.size.width);
    myDummy_->setSpriteHeight(strip.size.height);
    myDummy_->setPos(CGPointMake(strip.origin.x + strip.size.width / 2, strip.origin.y + strip.size.height / 2));
    sideReaction(entity, frameDelta, myDummy_);
}

void CurvedBlock::checkCurveCollision(float frameDelta, BaseGameEntity* entity) {
    if (!entity || !points_) return;
    if (!passable() && !ignoreEdges_) {
        for (const CGRect& strip : edges_)
            if (CGRectIntersectsRect(strip, entity->rect())) reactToStrip(frameDelta, entity, strip);
        // An entity whose centre is below the curve's base meets only the ceiling and never the
        // surface.
        if (entity->position().y < bottomRect_.origin.y) {
            if (CGRectIntersectsRect(bottomRect_, entity->rect())) reactToStrip(frameDelta, entity, bottomRect_);
            return;
        }
    }
    const float x = entity->position().x;
    const uint32_t n = points_->count();
    uint32_t i = 0;
    while (i + 1 < n && !(pointAt(points_, i)->position().x <= x && x <= pointAt(points_, i + 1)->position().x)) ++i;
    if (i + 1 >= n) return;
    curvePoint* a = pointAt(points_, i);
    const float slope = a->angle();
    // Steep segments are handled by the wall strips, not as ground.
    if (slope > kSteepSlope) return;
    const float height = curveHeightAt(a->position(), pointAt(points_, i + 1)->position(), slope, x);
    bool flag = false;
    if (passable()) {
        const float half = entity->rect().size.height / 2;
        // For height 100 and half-height 8, a previous y of 99 gives 91+10=101>100 and the entity
        // is caught; a previous y of 90 gives 92, and it passes through.
        const bool fromAbove =
            entity->position().y - half < height && entity->lastPosition().y - half + kOneWayReach > height;
        const bool alwaysLands = entity->myType() == kEntityHitRect || entity->myType() == kEntityLaserBeam;
        if (!fromAbove && !alwaysLands) return;
        // collideWithGround receives true only for passable curves.
        flag = true;
    }
    entity->collideWithGround(frameDelta, height, flag, this);
}

// The beam meets a slope where its rise from the low end equals the beam's height above that
// end; a flat segment at the beam's height meets it at its near end.
float CurvedBlock::checkCurveCollisionSide(float ignored, BaseGameEntity* beam) {
    if (!beam || !points_) return -1.0f;
    // The side is chosen by comparing the beam's x with the block's x.
    const bool fromRight = beam->position().x > position().x;
    if (!ignoreEdges_)
        for (const CGRect& strip : edges_)
            if (CGRectIntersectsRect(strip, beam->rect())) return fromRight ? strip.origin.x + strip.size.width : strip.origin.x;
    const float y = beam->position().y;
    const int segments = static_cast<int>(points_->count()) - 1;
    for (int step = 0; step < segments; ++step) {
        // Seen from the right, the last segment is tried first; the first segment whose y range
        // holds the beam wins.
        const int k = fromRight ? segments - 1 - step : step;
        curvePoint* a = pointAt(points_, static_cast<uint32_t>(k));
        const CGPoint pa = a->position(), pb = pointAt(points_, static_cast<uint32_t>(k + 1))->position();
        if (y < std::min(pa.y, pb.y) || y > std::max(pa.y, pb.y)) continue;
        const float slope = a->angle();
        if (pa.y == pb.y || slope == 0) return fromRight ? pb.x : pa.x;
        // For pa=(0,0), pb=(20,10), slope 0.5 and y=4: 0+4/0.5=8. A falling segment counts back
        // from pb.x in the same way.
        return pa.y < pb.y ? pa.x + (y - pa.y) / slope : pb.x - (y - pb.y) / slope;
    }
    return -1.0f;
}

}  // namespace glimward
