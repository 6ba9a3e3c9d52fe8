#pragma once
// Actions that drive a progress timer's percentage (0 to 100) over their duration.
#include "actions/CCActionInterval.h"

namespace glimward {

// From the timer's percentage at start (a full timer starts from empty) to a given one.
class CCProgressTo : public CCActionInterval {
public:
    static CCProgressTo* actionWithDuration(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    CCProgressTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

private:
    float to_ = 0, from_ = 0;
};

class CCProgressFromTo : public CCActionInterval {
public:
    static CCProgressFromTo* actionWithDuration(float duration, float from, float to);
    bool initWithDuration(float duration, float from, float to);
    CCProgressFromTo* copy() const override;
    void update(float t) override;
    CCProgressFromTo* reverse() const override;

private:
    float to_ = 0, from_ = 0;
};

}  // namespace glimward
