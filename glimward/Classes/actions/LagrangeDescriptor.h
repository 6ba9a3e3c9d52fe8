#pragma once
// Samples a Lagrange curve once, at creation, into points spaced by more than a maximum path
// length; nothing is moved. The level map draws its dotted paths from one.
#include "KXActionLagrangeTo.h"
#include "PathSamples.h"

namespace glimward {

class LagrangeDescriptor : public KXActionLagrangeTo, public PathSampler {
public:
    // Sampled at once in 0.01 s steps of a 2 s action (t grows by 0.005 a sample).
    static LagrangeDescriptor* createLagrangeDescriptor(_ccBezierConfig config, float maxDistance, CGPoint startPos);
    bool initWithConfig(_ccBezierConfig config, float maxDistance, CGPoint startPos);
    void startFromPosition(CGPoint position);
    void update(float t) override;
};

}  // namespace glimward
