/*
 * Builds a tutorial action trigger that keeps a copy of its whole level entry and runs the shared
 * action-trigger setup on that entry.
 */
#include "TriggerTutorial.h"

#include "base/ccCreate.h"

namespace glimward {

TriggerTutorial* TriggerTutorial::createTriggerTutorial(const platform::PlistValue& element) {
    auto* trigger = new TriggerTutorial();
    return ccAutoreleased(trigger, trigger->initTriggerTutorial(element));
}

bool TriggerTutorial::initTriggerTutorial(const platform::PlistValue& element) {
    if (!init()) return false;
    setType(kBlockTutorial);
    tutorialDict_ = element;
    commonSetup(element);
    return true;
}

}  // namespace glimward
