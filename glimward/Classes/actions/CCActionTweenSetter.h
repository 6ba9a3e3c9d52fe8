#pragma once
// Drives a float of its owner from one value to another through a setter given when it is made, so
// that no property is looked up by name each frame.
#include <functional>

#include "actions/CCActionInterval.h"

namespace glimward {

class CCActionTweenSetter : public CCActionInterval {
public:
    using Setter = std::function<void(float)>;
    // Autoreleased.
    static CCActionTweenSetter* actionWithDuration(float duration, Setter setter, float from, float to);
    bool initWithDuration(float duration, Setter setter, float from, float to);
    CCActionTweenSetter* copy() const override;
    // Writes to - delta x (1 - t): from at 0, exactly to at 1.
    void update(float t) override;
    CCActionTweenSetter* reverse() const override;

private:
    Setter setter_;
    float from_ = 0, to_ = 0;
};

}  // namespace glimward
