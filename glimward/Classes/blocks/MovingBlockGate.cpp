#include "MovingBlockGate.h"

#include <cmath>

#include "BlockSpring.h"
#include "actions/CCActionInterval.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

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
    // Coming back into view (alone or with its group) it goes on as it was: open, shut or under way.
    if (callType == kCallSection || callType == kCallGroup) {
        MovingBlock::resumeObject(callType);
        return;
    }
    travel(true);
}

void MovingBlockGate::pauseObject(int callType) { travel(false); }

// A travel the other way stops at once; one already at its end, or already under way, is left.
void MovingBlockGate::travel(bool open) {
    const int tag = open ? kTagGateOpen : kTagGateClose;
    stopActionByTag(open ? kTagGateClose : kTagGateOpen);
    if (CGPointEqualToPoint(position(), open ? endPos_ : startPos_) || getActionByTag(tag)) return;
    CCActionInterval* move = getMoveAction(open);
    move->setTag(tag);
    runAction(move);
}

CCActionInterval* MovingBlockGate::getMoveAction(bool open) {
    const CGPoint end = open ? endPos_ : startPos_;
    const float left = std::hypot(position().x - end.x, position().y - end.y);
    const float full = std::hypot(endPos_.x - startPos_.x, endPos_.y - startPos_.y);
    CCActionInterval* move = CCMoveTo::actionWithDuration(travelTime(duration_, left, full), end);
    return playWorld() ? playWorld()->getEasedAction(easing_, move) : move;
}

}  // namespace glimward
