// PlayLayer: paths of moving blocks and camera flights, built from level elements into actions, and
// the named easing curves every level object uses.
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCSendMessages.h"
#include "GameManager.h"
#include "LevelValues.h"
#include "PlayLayer.h"
#include "TriggerCameraMove.h"

namespace glimward {

namespace {

// This is the rate passed to the In, Out and InOut easings. The other easings take no rate.
constexpr float kEaseRate = 2.0f;
// A fade-move leg waits this many seconds after the fade starts before the next leg begins.
constexpr float kFadeMoveHold = 1.2f;

using EaseMaker = CCActionInterval* (*)(CCActionInterval*);

template <class Ease>
CCActionInterval* ease(CCActionInterval* action) {
    return Ease::actionWithAction(action);
}
template <class Ease>
CCActionInterval* rateEase(CCActionInterval* action) {
    return Ease::actionWithAction(action, kEaseRate);
}

// Names are compared exactly, including case, and the first match is used.
const struct {
    const char* name;
    EaseMaker make;
} kEasings[] = {
    {"InOut", rateEase<CCEaseInOut>},
    {"Out", rateEase<CCEaseOut>},
    {"In", rateEase<CCEaseIn>},
    {"Exponential", ease<CCEaseExponentialInOut>},
    {"ExponentialIn", ease<CCEaseExponentialIn>},
    {"ExponentialOut", ease<CCEaseExponentialOut>},
    {"Elastic", ease<CCEaseElasticInOut>},
    {"ElasticIn", ease<CCEaseElasticIn>},
    {"ElasticOut", ease<CCEaseElasticOut>},
    {"Bounce", ease<CCEaseBounceInOut>},
    {"BounceIn", ease<CCEaseBounceIn>},
    {"BounceOut", ease<CCEaseBounceOut>},
    {"Back", ease<CCEaseBackInOut>},
    {"BackIn", ease<CCEaseBackIn>},
    {"BackOut", ease<CCEaseBackOut>},
    {"Sine", ease<CCEaseSineInOut>},
    {"SineIn", ease<CCEaseSineIn>},
    {"SineOut", ease<CCEaseSineOut>},
};

// The checkpoints "point_0" ... of an element's "checkpoints", in index order.
std::vector<const platform::PlistValue*> checkpointsOf(const platform::PlistValue& element) {
    const platform::PlistValue& points = element.get("checkpoints");
    std::vector<const platform::PlistValue*> out;
    out.reserve(points.size());
    // Keys are looked up by index, not by iteration. For example, a size of 3 reads point_0,
    // point_1 and point_2.
    for (size_t i = 0; i < points.size(); ++i) out.push_back(&points.get("point_" + std::to_string(i)));
    return out;
}

// The two in a row, as the interval a repeat-forever loops.
CCActionInterval* inTurn(CCFiniteTimeAction* first, CCFiniteTimeAction* second) {
    return CCSequence::actionOne(first, second);
}

}  // namespace

// An empty or unknown name returns the action unchanged, which gives linear timing.
CCActionInterval* PlayLayer::getEasedAction(const std::string& easing, CCActionInterval* action) {
    if (!action) return nullptr;
    for (const auto& entry : kEasings)
        if (easing == entry.name) return entry.make(action);
    return action;
}

CCFiniteTimeAction* PlayLayer::getActionSequence(const std::vector<CCFiniteTimeAction*>& actions) {
    CCFiniteTimeAction* chained = nullptr;
    for (CCFiniteTimeAction* action : actions) {
        if (!action) continue;
        // The chain nests to the left: [a, null, b, c] becomes Sequence(Sequence(a, b), c). An
        // empty or all-null list gives nullptr.
        chained = chained ? CCSequence::actionOne(chained, action) : action;
    }
    return chained;
}

CCAction* PlayLayer::createAction(CGPoint start, CGPoint target, float duration, const std::string& mode,
                                  const std::vector<CCFiniteTimeAction*>& legs, const std::string& easing) {
    // Checkpoint legs take priority over the single start-to-target move, except in circle mode,
    // which ignores them.
    if (!legs.empty() && mode != "circle") {
        CCFiniteTimeAction* path = getActionSequence(legs);
        if (mode == "once") return path;
        // CCPlace snaps the node back to start before each lap, so a repeat restarts from the
        // element's position rather than drifting.
        if (mode == "repeat") return CCRepeatForever::actionWithAction(inTurn(CCPlace::actionWithPosition(start), path));
        // Any mode other than once or repeat plays the path forward and then reversed, forever.
        return CCRepeatForever::actionWithAction(inTurn(path, path->reverse()));
    }
    if (mode == "circle") {
        // Only target.y is used. With target.y 100 and duration 4, each 2 s half-arc moves by
        // (-100, 100) and then (100, -100), so each lap ends where it started.
        const float half = duration / 2, h = target.y;
        CCActionInterval* up = CCBezierBy::actionWithDuration(half, _ccBezierConfig{{0, h}, {-h, 0}, {-h, h}});
        CCActionInterval* down = CCBezierBy::actionWithDuration(half, _ccBezierConfig{{0, -h}, {h, 0}, {h, -h}});
        return CCRepeatForever::actionWithAction(inTurn(up, down));
    }
    // The target is a relative offset for CCMoveBy, not an absolute position.
    CCActionInterval* move = getEasedAction(easing, CCMoveBy::actionWithDuration(duration, target));
    if (mode == "repeat") return CCRepeatForever::actionWithAction(inTurn(CCPlace::actionWithPosition(start), move));
    if (mode == "once") return move;
    return CCRepeatForever::actionWithAction(inTurn(move, move->reverse()));
}

CCFiniteTimeAction* PlayLayer::checkpointLeg(CCFiniteTimeAction* leg, float delay, const std::string& spawnGroup) {
    // The delay comes before the move, and a spawn message is then placed ahead of both.
    if (delay != 0) leg = CCSequence::actionOne(CCDelayTime::actionWithDuration(delay), leg);
    // The group string "0" means there is no group. Otherwise the group is activated as the leg
    // begins, before its delay runs.
    if (spawnGroup != "0") {
        auto* call = CCSendMessages::actionWithTarget(GameManager::sharedState());
        call->addMessage().call(&GameManager::activateGroupID, spawnGroup);
        leg = CCSequence::actionOne(call, leg);
    }
    return leg;
}

CCAction* PlayLayer::generateBlockAction(const platform::PlistValue& element) {
    std::vector<CCFiniteTimeAction*> legs;
    for (const platform::PlistValue* c : checkpointsOf(element)) {
        // Each checkpoint is a relative move from wherever the previous leg ended, with its own
        // easing, delay and spawn group.
        CCActionInterval* move = CCMoveBy::actionWithDuration(levelReal(*c, "duration"), levelPoint(*c, "position"));
        legs.push_back(checkpointLeg(getEasedAction(levelString(*c, "easingType"), move), levelReal(*c, "delay"),
                                     levelString(*c, "spawnGroupID")));
    }
    return createAction(levelPoint(element, "position"), levelPoint(element, "target"),
                        levelReal(element, "duration"), levelString(element, "actionType"), legs,
                        levelString(element, "easingType"));
}

CCFiniteTimeAction* PlayLayer::generateTriggerAction(const platform::PlistValue& element, TriggerCameraMove* trigger) {
    if (!trigger) return nullptr;
    trigger->setDontReturnToPlayer(levelBool(element, "dontReturnToPlayer"));
    trigger->setFadeEnding(levelBool(element, "fadeEnding"));
    const std::vector<const platform::PlistValue*> checkpoints = checkpointsOf(element);
    std::vector<std::string> groups;
    std::vector<CCFiniteTimeAction*> legs;
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const platform::PlistValue& c = *checkpoints[i];
        const std::string group = levelString(c, "spawnGroupID");
        // The last checkpoint never becomes a leg and is handed to the trigger instead. With 3
        // checkpoints, there are 2 legs. With 1, there are none, the result is nullptr and the
        // group list is empty.
        if (i + 1 == checkpoints.size()) {
            trigger->setupLastActionDuration(levelReal(c, "duration"), levelString(c, "easingType"),
                                             levelReal(c, "delay"), group);
            break;
        }
        CCFiniteTimeAction* leg = nullptr;
        if (levelBool(c, "fadeMove")) {
            // The jump happens while the screen is dark; the leg lasts until the fade clears.
            auto* jump = CCSendMessages::actionWithTarget(this);
            jump->addMessage().call(&PlayLayer::moveCameraTargetToPosition, levelPoint(c, "position"));
            auto* fade = CCSendMessages::actionWithTarget(this);
            fade->addMessage().call(&PlayLayer::fadeInOutWithDuration, 2.0f, static_cast<CCFiniteTimeAction*>(jump),
                                    static_cast<CCFiniteTimeAction*>(nullptr));
            leg = CCSequence::actionOne(fade, CCDelayTime::actionWithDuration(kFadeMoveHold));
        } else {
            // Camera legs use CCMoveTo, so checkpoint positions here are absolute, unlike block
            // legs.
            leg = getEasedAction(levelString(c, "easingType"),
                                 CCMoveTo::actionWithDuration(levelReal(c, "duration"), levelPoint(c, "position")));
        }
        // Only groups of legs are collected here. The last checkpoint's group goes to
        // setupLastActionDuration instead.
        if (group != "0") groups.push_back(group);
        legs.push_back(checkpointLeg(leg, levelReal(c, "delay"), group));
    }
    trigger->setCallGroupArray(std::move(groups));
    return getActionSequence(legs);
}

}  // namespace glimward
