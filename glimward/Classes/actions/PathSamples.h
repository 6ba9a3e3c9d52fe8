#pragma once
// The points a path sampler records: one whenever more than the maximum distance of path has
// been covered since the last, measured from the origin at first; done within that distance of
// the end. run() steps a sampler's action of 2 s by a fixed time, without time warp, up to t = 1.
#include <utility>
#include <vector>

#include "base/CGGeometry.h"

namespace glimward {

class CCActionInterval;

struct PathSamples {
    float maxDistance = 0;
    bool finished = false;
    CGPoint lastPoint{0, 0};
    float distanceFromLastPoint = 0;
    std::vector<CGPoint> points;

    void add(CGPoint p, CGPoint end);
    // A maximum distance of 0 or less would never record nor finish: refused with a log line.
    void run(CCActionInterval* sampler, float stepSeconds, const char* name);
};

// What both samplers show of their samples.
class PathSampler {
public:
    const std::vector<CGPoint>& pointContainer() const { return samples_.points; }
    void setPointContainer(std::vector<CGPoint> points) { samples_.points = std::move(points); }
    bool finished() const { return samples_.finished; }

protected:
    PathSamples samples_;
};

}  // namespace glimward
