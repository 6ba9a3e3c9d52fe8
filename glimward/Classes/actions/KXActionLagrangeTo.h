#pragma once
// Moves a node along a Lagrange curve from where it starts: it passes controlPoint_1 at t 0.33,
// controlPoint_2 at 0.66 and arrives at endPosition at 1.
#include "actions/CCActionInterval.h"

namespace glimward {

class KXActionLagrangeTo : public CCActionInterval {
public:
    static KXActionLagrangeTo* actionWithDuration(float duration, _ccBezierConfig config);
    bool initWithDuration(float duration, _ccBezierConfig config);
    KXActionLagrangeTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

protected:
    // The start, controlPoint_1, controlPoint_2, the end.
    CGPoint params_[4]{};
};

}  // namespace glimward
