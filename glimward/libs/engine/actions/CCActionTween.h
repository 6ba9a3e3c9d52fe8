#pragma once
// Drives a float property of any object, given by name, from one value to another. The target
// answers the name through setValueForKey; a name it does not know is a programming error.
#include <string>

#include "actions/CCActionInterval.h"

namespace glimward {

class CCActionTween : public CCActionInterval {
public:
    static CCActionTween* actionWithDuration(float duration, const std::string& key, float from, float to);
    bool initWithDuration(float duration, const std::string& key, float from, float to);
    // Carries the key, from and to.
    CCActionTween* copy() const override;
    void startWithTarget(NSObject* target) override;
    // Writes to - delta x (1 - t): from at 0, exactly to at 1.
    void update(float t) override;
    CCActionTween* reverse() const override;

private:
    std::string key_;
    float from_ = 0, to_ = 0, delta_ = 0;
};

}  // namespace glimward
