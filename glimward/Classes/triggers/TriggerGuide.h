#pragma once
// Shows the text of its group when set off (once until a reset) and keeps it on a timer: after
// its duration the text and the panel fade out; with duration 0 it stays until another text
// replaces it or the hero dies.
#include "Trigger.h"

namespace glimward {

class TriggerGuide : public Trigger {
public:
    // Autoreleased; block type 8, once-only.
    static TriggerGuide* guideWithGroup(const std::string& textGroupID, float duration);
    bool initGuideWithGroup(const std::string& textGroupID, float duration);
    // Nothing (no sound, no timer) when the text group is missing.
    void activateTrigger() override;
    float duration() const { return duration_; }

private:
    float duration_ = 0;
};

}  // namespace glimward
