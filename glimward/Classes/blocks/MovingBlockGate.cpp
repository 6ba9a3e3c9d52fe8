#include "MovingBlockGate.h"

#include <cmath>

#include "BlockSpring.h"
#include "CCActionInterval.h"
#include "PlayLayer.h"
#include "ccCreate.h"

namespace glimward {

MovingBlockGate* MovingBlockGate::blockWithTexture(const std::string& frameName) {
    auto* gate = new MovingBlockGate();
    return ccAutoreleased(gate, gate->initWithSpriteFrameName(frameName));
}

void MovingBlockGate::setupGateWithStartPos(CGPoint startPos, CGPoint endPos, float duration, const std::string& easing) {
    startPos_ = startPos;
    endPos_ = endPos;
    duration_ = duration;
    easing_ = easing;
}

void MovingBlockGate::activateObject(int callType) {
    MovingBlock::activateObject(callType);
    if (callType == kCallDirect) resumeObject(callType);
}

void MovingBlockGate::startAction() {
    runAnimations();
    setVisible(true);
}

void MovingBlockGate::resumeObject(int callType) {
    stopActionByTag(kTagGateClose);
    if (CGPointEqualToPoint(position(), endPos_) || getActionByTag(kTagGateOpen)) return;
    CCActionInterval* open = getMoveAction(true);
    open->setTag(kTagGateOpen);
    runAction(open);
}

void MovingBlockGate::pauseObject(int callType) {
    stopActionByTag(kTagGateOpen);
    if (CGPointEqualToPoint(position(), startPos_) || getActionByTag(kTagGateClose)) return;
    CCActionInterval* close = getMoveAction(false);
    close->setTag(kTagGateClose);
    runAction(close);
}

CCActionInterval* MovingBlockGate::getMoveAction(bool open) {
    const CGPoint end = open ? endPos_ : startPos_;
    const float left = std::hypot(position().x - end.x, position().y - end.y);
    const float full = std::hypot(endPos_.x - startPos_.x, endPos_.y - startPos_.y);
    CCActionInterval* move = CCMoveTo::actionWithDuration(travelTime(duration_, left, full), end);
    return playLayer() ? playLayer()->getEasedAction(easing_, move) : move;
}

}  // namespace glimward
