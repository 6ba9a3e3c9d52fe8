/*
 * Moves a node through four points: the start, taken from the node when the action starts, then
 * the two control points and the end. update evaluates lagrangePoint at t with the knot table
 * kLagrangeKnots4 and writes the result as the node's position.
 */
#include "KXActionLagrangeTo.h"

#include "nodes/CCNode.h"
#include "CurvePoints.h"
#include "base/ccCreate.h"

namespace glimward {

KXActionLagrangeTo* KXActionLagrangeTo::actionWithDuration(float duration, _ccBezierConfig config) {
    auto* action = new KXActionLagrangeTo();
    return ccAutoreleased(action, action->initWithDuration(duration, config));
}

bool KXActionLagrangeTo::initWithDuration(float duration, _ccBezierConfig config) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    // This is a placeholder start; startWithTarget replaces it.
    params_[0] = CGPoint{0, 0};
    params_[1] = config.controlPoint_1;
    params_[2] = config.controlPoint_2;
    params_[3] = config.endPosition;
    return true;
}

KXActionLagrangeTo* KXActionLagrangeTo::copy() const {
    auto* action = new KXActionLagrangeTo();
    return ccInitialised(action, action->initWithDuration(duration_, _ccBezierConfig{params_[3], params_[1], params_[2]}));
}

void KXActionLagrangeTo::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    auto* node = dynamic_cast<CCNode*>(target);
    // A target that is not a CCNode makes the curve start at the origin.
    params_[0] = node ? node->position() : CGPoint{0, 0};
}

void KXActionLagrangeTo::update(float t) {
    // Nothing moves when targetNode() gives null, but the action still runs out its time.
    if (CCNode* node = targetNode()) node->setPosition(lagrangePoint(t, params_, 4, kLagrangeKnots4, 4));
}

}  // namespace glimward
