/*
 * Shows the first member of a text group in the info-text panel when set off. For a non-zero
 * duration, it schedules the fade-out on this trigger's own action queue.
 */
#include "TriggerGuide.h"

#include "BlockTextArea.h"
#include "actions/CCActionInterval.h"
#include "CCSendMessages.h"
#include "PlayLayer.h"
#include "base/ccCreate.h"

namespace glimward {

TriggerGuide* TriggerGuide::guideWithGroup(const std::string& textGroupID, float duration) {
    TriggerGuide* trigger = new TriggerGuide();
    return ccAutoreleased(trigger, trigger->initGuideWithGroup(textGroupID, duration));
}

bool TriggerGuide::initGuideWithGroup(const std::string& textGroupID, float duration) {
    if (!init()) return false;
    setType(kBlockTrigger);
    setInvisible(true);
    setCallGroupID(textGroupID);
    setCallOnlyOnce(true);
    duration_ = duration;
    return true;
}

void TriggerGuide::activateTrigger() {
    PlayLayer* layer = playLayer();
    CCArray* group = layer ? layer->getGroup(callGroupID()) : nullptr;
    if (!group || group->count() == 0) return;
    // Only the first group member is used, and the timer flag is set only when that member is a
    // BlockTextArea.
    auto* text = dynamic_cast<BlockTextArea*>(group->objectAtIndex(0));
    if (text) text->setOnTimer(true);
    layer->fadeInInfoText(text);
    playTriggeredSound();
    // With duration 0 the text stays up. Otherwise, for example with duration 4, a 4 s delay runs
    // and is then followed by a message that calls fadeOutInfoText(true) on the layer.
    if (duration_ == 0) return;
    auto* fade = CCSendMessages::actionWithTarget(layer);
    fade->addMessage().call(&PlayLayer::fadeOutInfoText, true);
    runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(duration_), fade));
}

}  // namespace glimward
