#pragma once
// An action trigger that opens a tutorial panel with its level entry's "tutorialMessage" when the
// hero presses the action button in it; usable any number of times.
#include "ActionTrigger.h"

namespace glimward {

class TriggerTutorial : public ActionTrigger {
public:
    // Autoreleased; keeps a copy of the whole entry.
    static TriggerTutorial* createTriggerTutorial(const platform::PlistValue& element);
    bool initTriggerTutorial(const platform::PlistValue& element);

    const platform::PlistValue& tutorialDict() const { return tutorialDict_; }

private:
    platform::PlistValue tutorialDict_;
};

}  // namespace glimward
