#pragma once
// Ends the level: the play layer walks the hero out to the right (unless dontMove) and opens the
// end-of-level panel 3 s later. Once-only; no sound.
#include "Trigger.h"

namespace glimward {

class TriggerExitLevel : public Trigger {
public:
    // Autoreleased; once-only.
    static TriggerExitLevel* createExitTrigger();
    bool initExitTrigger();
    void activateTrigger() override;

    bool dontMove() const { return dontMove_; }
    void setDontMove(bool stay) { dontMove_ = stay; }

private:
    bool dontMove_ = false;
};

}  // namespace glimward
