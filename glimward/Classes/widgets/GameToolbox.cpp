/*
 * Builds shared cocos actions and a row layout. dropIn is the fade-and-grow spawn that both
 * delayed drop sequences wrap, and alignItemsHorisontally places nodes by their scaled widths
 * around a centre point.
 */
#include "GameToolbox.h"

#include "actions/CCActionEase.h"
#include "base/CCArray.h"
#include "nodes/CCNode.h"
#include "platform/Uuid.h"

namespace glimward {

std::string GameToolbox::GetUUID() { return platform::newUUIDString(); }

CCFiniteTimeAction* GameToolbox::dropIn(float time) {
    return CCSpawn::actions(CCEaseIn::actionWithAction(CCFadeIn::actionWithDuration(time), 2),
                            CCEaseIn::actionWithAction(CCScaleTo::actionWithDuration(time, 1.0f), 2));
}

CCFiniteTimeAction* GameToolbox::getDropActionWDelay(float delay, float time, CCFiniteTimeAction* endAction,
                                                     float endDelay) {
    return CCSequence::actions(CCDelayTime::actionWithDuration(delay), dropIn(time),
                               CCDelayTime::actionWithDuration(endDelay), endAction);
}

// Example: widths 40 and 60 with gap 10 give a total of 110, so x starts at -55. The first node's
// centre lands at centre.x-35 and the second's at centre.x+25, so the row spans -55 to 55.
void GameToolbox::alignItemsHorisontally(CCArray* nodes, float gap, CGPoint centre) {
    if (!nodes || nodes->count() == 0) return;
    auto scaledWidth = [](const CCNode* node) { return node->contentSize().width * node->scaleX(); };
    // The count is nonzero here, so count-1 cannot wrap below zero.
    float total = gap * static_cast<float>(nodes->count() - 1);
    for (NSObject* object : *nodes) total += scaledWidth(static_cast<CCNode*>(object));
    float x = -total / 2;
    for (NSObject* object : *nodes) {
        auto* node = static_cast<CCNode*>(object);
        const float width = scaledWidth(node);
        node->setPosition(CGPoint{centre.x + x + width / 2, centre.y});
        x += width + gap;
    }
}

}  // namespace glimward
