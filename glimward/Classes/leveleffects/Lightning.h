#pragma once
// A jagged bolt drawn as GL lines from the node's origin to a strike point, optionally with a
// branch to a second point, fading out over 0.5 s. Its shape comes from midpoint displacement
// driven by its own small generator: one seed always gives the same bolt, rebuilt on every draw.
#include <cstdint>
#include <vector>

#include "nodes/CCNode.h"
#include "nodes/CCProtocols.h"
#include "base/ccTypes.h"

namespace glimward {

class Lightning : public CCNode, public CCRGBAProtocol {
public:
    // Autoreleased; already striking.
    static Lightning* lightningWithStrikePoint(CGPoint strikePoint);
    static Lightning* lightningWithStrikePoint(CGPoint strikePoint, CGPoint strikePoint2);
    bool initWithStrikePoint(CGPoint strikePoint);
    bool initWithStrikePoint(CGPoint strikePoint, CGPoint strikePoint2);

    // Shows the bolt at full opacity and fades it out.
    void strike();
    // A new seed from the process-wide generator, then strike.
    void strikeRandom();
    void strikeWithSeed(uint32_t seed);
    void draw() override;

    // The generator: next = seed x 1103515245 + 12345 (mod 2^32); a draw is (next >> 16) & 0x7FFF.
    static uint32_t nextSeed(uint32_t seed) { return seed * 1103515245u + 12345u; }
    static uint32_t seedValue(uint32_t seed) { return (seed >> 16) & 0x7FFF; }
    // Points of a bolt of displacement d and minimum m: 2 per segment, segments doubling per level.
    static size_t pointsForBolt(int displacement, int minDisplacement);

    // Appends the bolt's segments to `points` (room permitting) and returns the displaced midpoint.
    static CGPoint boltSegment(CGPoint p1, CGPoint p2, int displacement, int minDisplacement, uint32_t seed,
                               std::vector<CGPoint>* points);
    // Rebuilds the bolt (and branch) into the point buffer, as draw does; the points in use.
    const std::vector<CGPoint>& buildBolt();

    CGPoint strikePoint() const { return strikePoint_; }
    void setStrikePoint(CGPoint point) { strikePoint_ = point; }
    CGPoint strikePoint2() const { return strikePoint2_; }
    void setStrikePoint2(CGPoint point) { strikePoint2_ = point; }
    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override { color_ = color; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    bool split() const { return split_; }
    void setSplit(bool split);
    int displacement() const { return displacement_; }
    void setDisplacement(int displacement);
    int minDisplacement() const { return minDisplacement_; }
    // Values below 1 count as 1: a bolt must stop subdividing.
    void setMinDisplacement(int minDisplacement);
    uint32_t seed() const { return seed_; }
    void setSeed(uint32_t seed) { seed_ = seed; }
    size_t capacity() const { return lightningPoints_.capacity(); }

private:
    // Grows the buffers to what the current sizes need; never while drawing.
    void reserveBuffers();
    void drawBoltLines(const CGPoint* points, size_t count);

    CGPoint strikePoint_, strikePoint2_;
    ccColor3B color_{255, 255, 255};
    uint8_t opacity_ = 255;
    bool split_ = false;
    int displacement_ = 160;
    int minDisplacement_ = 8;
    uint32_t seed_ = 0;
    std::vector<CGPoint> lightningPoints_;  // capacity reserved ahead; size = points in use
    std::vector<CGPoint> scaledPoints_;     // the pixel copy when the content scale is not 1
};

}  // namespace glimward
