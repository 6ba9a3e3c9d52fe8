#pragma once
// A textured band of a given width through points added one by one; each point fades out a fixed
// time after it was added. Points are kept in blocks of 50 (segments) that draw as one triangle
// strip each; a block whose points have all faded is kept for reuse. The texture repeats along
// the band every textureLength pixels (u spans the band's width), so its sides must be powers of two.
// The ribbon does not schedule itself: its owner calls update with the time step.
#include <string>

#include "base/CCArray.h"
#include "nodes/CCNode.h"
#include "base/NSObject.h"
#include "base/ccTypes.h"

namespace glimward {

class CCTexture2D;

// Up to 50 points of a ribbon, two vertices (the band's edges) each.
class CCRibbonSegment : public NSObject {
public:
    static constexpr unsigned kCCRibbonSegmentPoints = 50;

    bool init() override;
    void reset();
    // "<CCRibbonSegment = 0000ABCD | end = 3, begin = 0>"
    std::string description() const override;
    // Colours the points by their age (alpha 255 new, 0 once fadeTime has passed), moving begin
    // past the faded ones, and draws the living ones. Nothing once every point has faded.
    void draw(float curTime, float fadeTime, ccColor4B color);
    // The colouring step of draw; false when nothing is left to draw.
    bool fade(float curTime, float fadeTime, ccColor4B color);

    float verts[kCCRibbonSegmentPoints * 6] = {};   // x, y, z of the left and the right edge
    float coords[kCCRibbonSegmentPoints * 4] = {};  // u, v of both edges
    uint8_t colors[kCCRibbonSegmentPoints * 8] = {};
    float creationTime[kCCRibbonSegmentPoints] = {};
    unsigned end = 0;    // points in use
    unsigned begin = 0;  // first point not yet faded out
    bool finished = false;
};

class CCRibbon : public CCNode {
public:
    // Autoreleased; null when the image cannot be loaded. Width in points, texture length in pixels.
    static CCRibbon* ribbonWithWidth(float width, const std::string& image, float length, ccColor4B color, float fade);
    bool initWithWidth(float width, const std::string& image, float length, ccColor4B color, float fade);
    ~CCRibbon() override;

    // Location and width in points. The first point only marks where the band starts.
    void addPointAt(CGPoint location, float width);
    // Advances the ribbon's clock.
    void update(float delta) override;
    void draw() override;

    // p turned by angle radians counter-clockwise about the origin.
    static CGPoint rotatePoint(CGPoint p, float angle);
    // Positive on one side of the line l1-l2, negative on the other.
    static float sideOfLine(CGPoint p, CGPoint l1, CGPoint l2);

    CCTexture2D* texture() const { return texture_; }
    // Also sets the content size to the texture's.
    void setTexture(CCTexture2D* texture);
    float textureLength() const { return textureLength_; }
    void setTextureLength(float length) { textureLength_ = length; }
    ccColor4B color() const { return color_; }
    void setColor(ccColor4B color) { color_ = color; }
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }
    // Live segments, oldest first.
    CCArray* segments() const { return segments_; }

private:
    CCRibbonSegment* lastSegment() const;
    CCRibbonSegment* takeSegment();

    CCArray* segments_ = nullptr;
    CCArray* deletedSegments_ = nullptr;
    CCTexture2D* texture_ = nullptr;
    float textureLength_ = 0;
    ccColor4B color_;
    float fadeTime_ = 0;
    ccBlendFunc blendFunc_;
    CGPoint lastLocation_;  // pixels
    float lastWidth_ = 0;   // half width, pixels
    CGPoint lastPoint1_, lastPoint2_;
    float texVPos_ = 0;
    float curTime_ = 0;
    float delta_ = 0;
    bool pastFirstPoint_ = false;
};

}  // namespace glimward
