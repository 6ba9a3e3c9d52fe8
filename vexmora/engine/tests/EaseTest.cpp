/*
 * These tests wrap a RecordingAction in each easing action and read the progress value it is
 * handed. One table gives the expected value of each curve at chosen times, and another test
 * traces bounceTime across its arcs. Eased moves are also driven through step to their end, and
 * reverse is checked for the curve and inner action it builds.
 */
#include <cmath>

#include "CCActionEase.h"
#include "NodeTestSupport.h"

using namespace engine;
using namespace enginetest;

namespace {

class EaseTest : public EngineFixture {};

using MakeEase = CCActionEase* (*)(CCActionInterval*);

// The progress the inner action receives when the ease itself is at t.
float eased(MakeEase make, float t) {
    // The inner action records every progress value it receives, so the last one is what the ease
    // passed for t.
    RecordingAction* inner = RecordingAction::create(1);
    CCActionEase* ease = make(inner);
    ease->startWithTarget(CCNode::create());
    ease->update(t);
    return inner->values.back();
}

CCActionEase* easeIn2(CCActionInterval* a) { return CCEaseIn::create(a, 2); }
CCActionEase* easeOut2(CCActionInterval* a) { return CCEaseOut::create(a, 2); }
CCActionEase* easeInOut2(CCActionInterval* a) { return CCEaseInOut::create(a, 2); }
CCActionEase* expoIn(CCActionInterval* a) { return CCEaseExponentialIn::create(a); }
CCActionEase* expoOut(CCActionInterval* a) { return CCEaseExponentialOut::create(a); }
CCActionEase* elasticIn(CCActionInterval* a) { return CCEaseElasticIn::create(a, 0.3f); }
CCActionEase* elasticOut(CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.3f); }
CCActionEase* bounceIn(CCActionInterval* a) { return CCEaseBounceIn::create(a); }
CCActionEase* bounceOut(CCActionInterval* a) { return CCEaseBounceOut::create(a); }
CCActionEase* plain(CCActionInterval* a) { return CCActionEase::create(a); }

}  // namespace

TEST_F(EaseTest, CurvesGiveTheInnerActionReshapedProgress) {
    const float pi = 3.1415927f;
    struct Case { const char* name; MakeEase make; float t, expected; };
    // Sample values: in with rate 2 at 0.5 gives 0.5 squared, which is 0.25, and out gives its
    // square root, 0.70710677. In-out at 0.25 halves the curve: 0.5 × 0.5² = 0.125. Symmetrically,
    // 0.75 gives 1 − 0.125 = 0.875.
    const Case cases[] = {
        {"plain", plain, 0.3f, 0.3f},
        {"in rate 2", easeIn2, 0.5f, 0.25f},
        {"out rate 2", easeOut2, 0.5f, 0.70710677f},
        {"in-out rate 2 quarter", easeInOut2, 0.25f, 0.125f},
        {"in-out rate 2 half", easeInOut2, 0.5f, 0.5f},
        {"in-out rate 2 three quarters", easeInOut2, 0.75f, 0.875f},
        {"exponential out start", expoOut, 0, 0},
        {"exponential out end", expoOut, 1, 1},
        {"exponential in start", expoIn, 0, 0},
        {"exponential in mid", expoIn, 0.5f, exp2f(-5) - 0.001f},
        {"exponential in ends exactly at 1", expoIn, 1, 1},
        {"elastic out overshoots", elasticOut, 0.1f, 0.5f * sinf(0.025f * 2 * pi / 0.3f) + 1},
        {"elastic out ends", elasticOut, 1, 1},
        {"elastic in starts", elasticIn, 0, 0},
        {"elastic in mid", elasticIn, 0.5f, -exp2f(-5) * sinf((-0.5f - 0.075f) * 2 * pi / 0.3f)},
        {"bounce out half", bounceOut, 0.5f, 0.765625f},
        {"bounce out end", bounceOut, 1, 1},
        {"bounce in half", bounceIn, 0.5f, 1 - 0.765625f},
        {"bounce in start", bounceIn, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eased(c.make, c.t), c.expected, 1e-6f) << c.name << " at " << c.t;
    // At t = 0.1, elastic out overshoots well past the target, beyond 1.2.
    EXPECT_GT(eased(elasticOut, 0.1f), 1.2f);
}

TEST_F(EaseTest, BounceTimeFollowsFourArcs) {
    struct Case { float t, expected; };
    // 0.2 lies on the first arc, where the value is 7.5625·t²: 7.5625 × 0.04 = 0.3025. The other
    // times fall on later arcs, and bounceTime(1) is exactly 1.
    for (const Case& c : {Case{0, 0}, {0.2f, 7.5625f * 0.04f}, {0.5f, 0.765625f}, {0.8f, 0.94f},
                          {0.95f, 0.98453f}, {1, 1}})
        EXPECT_NEAR(CCEaseBounce::bounceTime(c.t), c.expected, 1e-4f) << "t=" << c.t;
}

TEST_F(EaseTest, EasedMoveEndsOnItsTarget) {
    for (MakeEase make : {easeIn2, easeOut2, easeInOut2, expoIn, expoOut, elasticIn, elasticOut, bounceIn, bounceOut}) {
        CCNode* node = CCNode::create();
        CCActionEase* ease = make(CCMoveBy::create(1, CCPoint(100, 0)));
        ease->startWithTarget(node);
        // The steps add up to the one-second duration. Whatever the curve, the action must then
        // report done and leave the node exactly at x = 100.
        ease->step(0);
        ease->step(0.5f);
        ease->step(0.5f);
        EXPECT_TRUE(ease->isDone());
        EXPECT_FLOAT_EQ(node->getPosition().x, 100);
    }
}

TEST_F(EaseTest, ReverseSwapsTheCurveAndReversesTheInner) {
    struct Case { const char* name; CCActionInterval* ease; float t, expected; };
    auto inner = [] { return RecordingAction::create(1); };
    const Case cases[] = {
        {"in becomes in with 1/rate", CCEaseIn::create(inner(), 2), 0.25f, 0.5f},
        {"exponential out becomes exponential in", CCEaseExponentialOut::create(inner()), 1, 1},
        {"bounce in becomes bounce out", CCEaseBounceIn::create(inner()), 0.5f, 0.765625f},
        {"elastic in becomes elastic out", CCEaseElasticIn::create(inner(), 0.3f), 1, 1},
    };
    for (const Case& c : cases) {
        CCActionEase* reversed = static_cast<CCActionEase*>(c.ease->reverse());
        ASSERT_NE(reversed, nullptr) << c.name;
        auto* recorder = static_cast<RecordingAction*>(reversed->getInnerAction());
        reversed->startWithTarget(CCNode::create());
        reversed->update(c.t);
        EXPECT_NEAR(recorder->values.back(), c.expected, 1e-6f) << c.name;
    }
    // reverse gives null for an ease around CCScaleTo, and creating an ease with no inner action
    // gives null.
    EXPECT_EQ(CCEaseBounceOut::create(CCScaleTo::create(1, 2))->reverse(), nullptr);
    EXPECT_EQ(CCActionEase::create(nullptr), nullptr);
}
