/*
 * Collects spaced points along a path by calling an interval action's update directly with stepped
 * t values, without the scheduler; add is what the sampler's update calls at each step.
 */
#include "PathSamples.h"

#include <algorithm>
#include <string>

#include "actions/CCActionInterval.h"
#include "support/CGPointExtension.h"
#include "platform/Log.h"

namespace glimward {

void PathSamples::add(CGPoint p, CGPoint end) {
    distanceFromLastPoint += ccpDistance(lastPoint, p);
    lastPoint = p;
    // With maxDistance 10 and steps of 4, the third step brings the total to 12 and records that
    // point. The total then resets to 0, so the 2 over the limit is dropped.
    if (distanceFromLastPoint > maxDistance) {
        points.push_back(p);
        distanceFromLastPoint = 0;
    }
    if (ccpDistance(p, end) < maxDistance) finished = true;
}

void PathSamples::run(CCActionInterval* sampler, float stepSeconds, const char* name) {
    finished = false;
    points.clear();
    // Written as !(x > 0) so that a NaN distance is refused too.
    if (!(maxDistance > 0)) {
        platform::logLine(std::string(name) + ": the maximum distance must be above 0; no points sampled");
        return;
    }
    const float duration = sampler->duration();
    float elapsed = 0;
    for (bool first = true; !finished; first = false) {
        if (!first) elapsed += stepSeconds;
        // Summed float steps may land just short of the duration and need one more step; min caps
        // t at exactly 1.
        const float t = std::min(1.0f, elapsed / duration);
        sampler->update(t);
        if (t >= 1) break;
    }
}

}  // namespace glimward
