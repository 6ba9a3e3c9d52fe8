#pragma once
// Maps progress 0..1 to a value between a start and an end along a linear, S-curve or
// exponential shape.

namespace audio {

enum CDInterpolationType { kIT_Linear = 0, kIT_SCurve = 1, kIT_Exponential = 2 };

class CDFloatInterpolator {
public:
    CDFloatInterpolator(int type, float startVal, float endVal)
        : interpolationType_(type), start_(startVal), end_(endVal) {}

    // Progress of 1 or more gives the end value; an unknown type gives 0.
    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float start) { start_ = start; }
    float end() const { return end_; }
    void setEnd(float end) { end_ = end; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

private:
    int interpolationType_;
    float start_;
    float end_;
};

}  // namespace audio
