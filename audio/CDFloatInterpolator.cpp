/*
 * Computes a value from start toward end by progress t along the chosen curve, returning the end
 * value once t reaches 1.
 */
#include "CDFloatInterpolator.h"

#include <cmath>

namespace audio {

float CDFloatInterpolator::interpolate(float t) const {
    if (t >= 1.0f) return end_;
    float range = end_ - start_;
    switch (interpolationType_) {
        case kIT_Linear:
            return start_ + range * t;
        case kIT_SCurve: {
            // Smoothstep: at t = 0.5 the factor is 0.25 × 2 = 0.5, so from 0 to 10 it gives 5, as
            // linear does, but it moves slower near both ends.
            double factor = static_cast<double>(t) * t * (3.0 - 2.0 * t);
            return start_ + static_cast<float>(range * factor);
        }
        case kIT_Exponential:
            if (end_ > start_) {
                // Rising values start slow and speed up toward t = 1, falling ones move fast
                // early; t = 0 is special-cased so a rising curve begins exactly at start.
                float factor = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
                return start_ + range * factor;
            }
            return start_ + range * (1.0f - std::pow(2.0f, -10.0f * t));
        default:
            return 0.0f;
    }
}

}  // namespace audio
