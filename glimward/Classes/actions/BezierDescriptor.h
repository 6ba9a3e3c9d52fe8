#pragma once
// Samples a cubic Bezier curve (absolute points) once, at creation, into points spaced by more
// than a maximum path length; nothing is moved.
#include "actions/CCActionInterval.h"
#include "PathSamples.h"

namespace glimward {

class BezierDescriptor : public CCBezierTo, public PathSampler {
public:
    // Sampled at once in 0.02 s steps of a 2 s action (t grows by 0.01 a sample).
    static BezierDescriptor* createBezierDescriptor(_ccBezierConfig config, float maxDistance, CGPoint startPos);
    bool initWithConfig(_ccBezierConfig config, float maxDistance, CGPoint startPos);
    // The configuration becomes relative to the position.
    void startFromPosition(CGPoint position);
    void update(float t) override;
};

}  // namespace glimward
