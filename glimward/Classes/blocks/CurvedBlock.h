#pragma once
// A block whose walkable surface is a polyline: slopes, hills and ramps. Entities stand on the
// line at the height under their centre, steep segments (slope above 3) are 5-wide walls on their
// high end, and a 2-high strip along the bottom is a ceiling. Laser beams ask where a horizontal
// beam meets the curve. A curve moved away from its spawn position carries its points and strips.
#include <vector>

#include "Block.h"
#include "base/NSObject.h"

namespace glimward {

class CCArray;

// One point of a curve; its angle is the slope (rise per point of x) of the segment it starts.
class curvePoint : public NSObject {
public:
    // Autoreleased.
    static curvePoint* initWithPoint(CGPoint point, float angle);
    void updatePositionWithOffset(CGPoint offset);
    CGPoint position() const { return position_; }
    CGPoint truePosition() const { return truePosition_; }
    float angle() const { return angle_; }

private:
    CGPoint position_;
    CGPoint truePosition_;
    float angle_ = 0;
};

// The surface height of the segment a-b at x.
float curveHeightAt(CGPoint a, CGPoint b, float slope, float x);

class CurvedBlock : public Block {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static CurvedBlock* blockWithTexture(const std::string& frameName);
    ~CurvedBlock() override;
    // The wall probe and the empty strip list, once.
    void setCustomVariables() override;

    CCArray* points() const { return points_; }
    // Retained; ordered by increasing x.
    void setPoints(CCArray* points);
    bool ignoreEdges() const { return ignoreEdges_; }
    void setIgnoreEdges(bool ignore) { ignoreEdges_ = ignore; }
    const std::vector<CGRect>& edges() const { return edges_; }
    CGRect bottomRect() const { return bottomRect_; }

    void setupEdges();
    // Unrotated the entity's rule; rotated, recalculateBox.
    void setWidthAndHeight() override;
    void recalculateBox();
    void setPosition(CGPoint position) override;

    // Resolves an entity's contact with the walls, the ceiling and the surface.
    void checkCurveCollision(float frameDelta, BaseGameEntity* entity);
    // Where a horizontal beam at the beam's height meets the curve, seen from its side; -1 for none.
    float checkCurveCollisionSide(float ignored, BaseGameEntity* beam);

private:
    void reactToStrip(float frameDelta, BaseGameEntity* entity, CGRect strip);

    CCArray* points_ = nullptr;  // retained
    std::vector<CGRect> edges_;
    Block* myDummy_ = nullptr;  // retained: stands in for a strip
    bool ignoreEdges_ = false;
    bool edgesBuilt_ = false;
    bool rectCalculated_ = false;
    CGRect bottomRect_ = CGRectMake(0, 0, 0, 0);
};

}  // namespace glimward
