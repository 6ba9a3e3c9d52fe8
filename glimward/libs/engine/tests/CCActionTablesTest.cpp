/*
 * Table-driven tests pin the exact values that the engine's interval, instant, ease, animate,
 * progress and tween actions produce. Most cases build a fresh action through a factory lambda,
 * start it on a new node and call update with a normalised time. Each then compares the node's
 * position, rotation, scale, colour, opacity or percentage with a value worked out by hand. Ease
 * cases wrap Curve, which records the time it receives, so the eased time itself can be read back.
 * The death tests check the message printed when an ease, an animation or a tween is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionProgressTimer.h"
#include "actions/CCActionTween.h"
#include "actions/CCAnimate.h"
#include "sprites/CCAnimation.h"
#include "nodes/CCProgressTimer.h"
#include "sprites/CCSpriteFrame.h"
#include "EngineTest.h"
#include "TextureStub.h"

namespace glimward::test {
namespace {

// Adds nothing to EngineTest, so every test here runs with that fixture's setup and teardown.
class ActionTablesTest : public EngineTest {};

// Starts the action on the node and shows it at t.
// A timer over a texture without a GL object.
CCProgressTimer* progressTimer() {
    // An 8 by 8 stub is enough for the timer; autorelease hands the stub to the current pool, so
    // the helper never releases it itself.
    TextureStub* texture = TextureStub::make(8, 8);
    texture->autorelease();
    return CCProgressTimer::progressWithTexture(texture);
}

// update takes normalised time, 0 at the start and 1 at the end, not seconds. startWithTarget must
// come first because it records the starting values that update moves from, as the fade-to case
// shows when a start opacity of 100 halves to 50.
void at(CCActionInterval* action, CCNode* node, float t) {
    action->startWithTarget(node);
    action->update(t);
}

// The expected values show the target is not folded into the start's range: 350 to 10 turns by +20
// and ends at 370, 10 to 350 turns by -20 and ends at -10, and -350 to 10 is already the same
// angle, so the node stays at -350. A difference of exactly 180 keeps its sign, so 0 to -180 turns
// the negative way.
TEST_F(ActionTablesTest, RotateToTurnsTheShorterWay) {
    struct Case { float from, to, atHalf, atEnd; };
    for (const Case& c : {Case{350, 10, 360, 370}, Case{10, 350, 0, -10}, Case{-350, 10, -350, -350},
                          Case{0, 180, 90, 180}, Case{0, -180, -90, -180}}) {
        // A new node per case, because startWithTarget reads the current rotation as the start.
        CCNode* node = CCNode::node();
        node->setRotation(c.from);
        CCRotateTo* rotate = CCRotateTo::actionWithDuration(1, c.to);
        at(rotate, node, 0.5f);
        EXPECT_FLOAT_EQ(node->rotation(), c.atHalf) << c.from << " -> " << c.to;
        // The action is already started, so update(1) alone moves it to the end value.
        rotate->update(1);
        EXPECT_FLOAT_EQ(node->rotation(), c.atEnd) << c.from << " -> " << c.to;
    }
}

TEST_F(ActionTablesTest, PositionActionsFollowTheirCurves) {
    struct Case {
        const char* name;
        std::function<CCActionInterval*()> make;
        float t;
        CGPoint expected;
    };
    // The expectations read the first point as the end and the next two as control points: at
    // t=0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8, so bezier-by gives x = 10 + 3/8·100 +
    // 1/8·100 = 60 and y = 10 + 3/8·100 + 3/8·100 = 85, while bezier-to ends on (100, 0) itself.
    _ccBezierConfig curve{ccp(100, 0), ccp(0, 100), ccp(100, 100)};
    // For jump-by with height 50 and 2 jumps, each jump takes half the time: at t=0.25 the node is
    // at the top of the first jump, x = 10 + 25 = 35 and y = 10 + 50 = 60; at t=0.5 it has just
    // landed, so y is back at 10 and x is 60. The by-variants and their reverses add to the start,
    // so a reversed move of 100 ends at -90.
    const Case cases[] = {
        {"move-to", [] { return CCMoveTo::actionWithDuration(1, ccp(20, 30)); }, 0.5f, ccp(15, 20)},
        {"move-by", [] { return CCMoveBy::actionWithDuration(1, ccp(100, 0)); }, 0.25f, ccp(35, 10)},
        {"move-by back", [] { return CCMoveBy::actionWithDuration(1, ccp(100, 0))->reverse(); }, 1, ccp(-90, 10)},
        {"jump-by quarter", [] { return CCJumpBy::actionWithDuration(1, ccp(100, 0), 50, 2); }, 0.25f, ccp(35, 60)},
        {"jump-by half", [] { return CCJumpBy::actionWithDuration(1, ccp(100, 0), 50, 2); }, 0.5f, ccp(60, 10)},
        {"jump-to end", [] { return CCJumpTo::actionWithDuration(1, ccp(0, 0), 50, 1); }, 1, ccp(0, 0)},
        {"bezier-by", [curve] { return CCBezierBy::actionWithDuration(1, curve); }, 0.5f, ccp(60, 85)},
        {"bezier-to", [curve] { return CCBezierTo::actionWithDuration(1, curve); }, 1, ccp(100, 0)},
        {"bezier-by back", [curve] { return CCBezierBy::actionWithDuration(1, curve)->reverse(); }, 1, ccp(-90, 10)},
        {"place", [] { return CCSequence::actionOne(CCPlace::actionWithPosition(ccp(4, 4)),
                                                    CCDelayTime::actionWithDuration(1)); }, 0.5f, ccp(4, 4)},
    };
    // Every case starts from (10, 10) on a new node; in the place case the instant runs when the
    // sequence starts, so halfway through the delay after it the node is already at (4, 4).
    for (const Case& c : cases) {
        CCNode* node = CCNode::node();
        node->setPosition(ccp(10, 10));
        at(c.make(), node, c.t);
        EXPECT_NEAR(node->position().x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(node->position().y, c.expected.y, 1e-3) << c.name;
    }
}

TEST_F(ActionTablesTest, ScaleAndRotateByReachTheirEndsAndComeBack) {
    CCNode* node = CCNode::node();
    node->setScale(1.5f);
    // ScaleBy 2 on 1.5 ends at 3; its reverse, started from 3, divides by 2 back to 1.5.
    CCScaleBy* scale = CCScaleBy::actionWithDuration(1, 2);
    at(scale, node, 1);
    EXPECT_FLOAT_EQ(node->scale(), 3);
    at(scale->reverse(), node, 1);
    EXPECT_FLOAT_EQ(node->scale(), 1.5f);
    // ScaleTo (2, 4) from 1.5 at t=0.5 gives 1.5 + 0.5·0.5 = 1.75 and 1.5 + 0.5·2.5 = 2.75.
    at(CCScaleTo::actionWithDuration(1, 2, 4), node, 0.5f);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.75f);
    EXPECT_FLOAT_EQ(node->scaleY(), 2.75f);
    node->setRotation(10);
    CCRotateBy* rotate = CCRotateBy::actionWithDuration(1, 90);
    // RotateBy 90 from 10 at halfway gives 10 + 45 = 55.
    at(rotate, node, 0.5f);
    EXPECT_FLOAT_EQ(node->rotation(), 55);
    // update(1) leaves the node at 100, which the reverse takes as its start, turning by -90 back
    // to 10.
    rotate->update(1);
    at(rotate->reverse(), node, 1);
    EXPECT_FLOAT_EQ(node->rotation(), 10);
}

TEST_F(ActionTablesTest, BlinkIsVisibleInTheSecondHalfOfEachBlink) {
    struct Case { float t; bool visible; };
    CCNode* node = CCNode::node();
    CCBlink* blink = CCBlink::actionWithDuration(3, 3);
    blink->startWithTarget(node);
    for (const Case& c : {Case{0.1f, false}, Case{0.2f, true}, Case{0.4f, false}, Case{0.6f, true}, Case{0.9f, true}}) {
        blink->update(c.t);
        EXPECT_EQ(node->visible(), c.visible) << "t=" << c.t;
    }
}

TEST_F(ActionTablesTest, FadeAndTintTruncateTowardZero) {
    struct Case {
        const char* name;
        std::function<CCActionInterval*()> make;
        float t;
        uint8_t opacity;
        ccColor3B color;
    };
    const Case cases[] = {
        {"fade-in", [] { return CCFadeIn::actionWithDuration(1); }, 0.5f, 127, {255, 0, 0}},
        {"fade-out", [] { return CCFadeOut::actionWithDuration(1); }, 0.25f, 191, {255, 0, 0}},
        {"fade-in back", [] { return CCFadeIn::actionWithDuration(1)->reverse(); }, 1, 0, {255, 0, 0}},
        {"fade-to", [] { return CCFadeTo::actionWithDuration(1, 0); }, 0.5f, 50, {255, 0, 0}},
        {"tint-to", [] { return CCTintTo::actionWithDuration(1, 0, 0, 255); }, 0.5f, 100, {127, 0, 127}},
        {"tint-by", [] { return CCTintBy::actionWithDuration(1, -100, 50, 10); }, 0.5f, 100, {205, 25, 5}},
        {"tint-by back", [] { return CCTintBy::actionWithDuration(1, -100, 50, 10)->reverse(); }, 1, 100, {199, 0, 0}},
    };
    for (const Case& c : cases) {
        CCSprite* sprite = CCSprite::node();
        sprite->setOpacity(100);
        sprite->setColor(ccc3(255, 0, 0));
        // The reversed tint-by adds (100, -50, -10); starting from (99, 50, 10) makes the end
        // exactly (199, 0, 0), inside the byte range, which red 255 plus 100 would leave.
        if (std::string(c.name) == "tint-by back") sprite->setColor(ccc3(99, 50, 10));
        at(c.make(), sprite, c.t);
        EXPECT_EQ(sprite->opacity(), c.opacity) << c.name;
        EXPECT_EQ(sprite->color().r, c.color.r) << c.name;
        EXPECT_EQ(sprite->color().g, c.color.g) << c.name;
        EXPECT_EQ(sprite->color().b, c.color.b) << c.name;
    }
}

// Records the eased time.
class Curve : public CCActionInterval {
public:
    // Returns an autoreleased one-second action; copy below does not autorelease, so its caller
    // owns what it returns.
    static Curve* make() {
        Curve* c = new Curve();
        c->initWithDuration(1);
        c->autorelease();
        return c;
    }
    Curve* copy() const override {
        Curve* c = new Curve();
        c->initWithDuration(1);
        return c;
    }
    void update(float t) override { value = t; }
    // Gives a reversed ease a fresh Curve to wrap.
    Curve* reverse() const override { return make(); }
    // Starts at -99, far outside every expected result, so a case whose ease never forwarded a
    // time fails visibly.
    float value = -99;
};

// Each case wraps a fresh Curve, so curve->value is exactly the time the ease passed on. Worked
// values: in with rate 2 at 0.5 gives 0.5² = 0.25; out with rate 2 at 0.25 gives 0.25^(1/2) = 0.5;
// in-out with rate 2 at 0.25 doubles t to 0.5 and gives 0.5·0.5² = 0.125, and at 0.75 gives 1 −
// 0.5·0.5² = 0.875; with rate 3 the same steps give 0.0625 and 0.9375.
TEST_F(ActionTablesTest, EasesReshapeTime) {
    struct Case {
        const char* name;
        std::function<CCActionEase*(CCActionInterval*)> make;
        float t, expected;
    };
    using In = CCActionInterval;
    // Exponential in at 1 gives 2^0 − 0.001 = 0.999 rather than 1. Elastic out at 0.1 matches a
    // period of 0.3: 2^−1·sin((0.1 − 0.075)·2π/0.3) + 1 = 0.5·0.5 + 1 = 1.25, and elastic in at
    // 0.9 mirrors it to -0.25. Bounce out reaches 1 at t = 1/2.75 and is at 0.75 at 1.5/2.75, the
    // low point of its first rebound.
    const Case cases[] = {
        {"in 2", [](In* a) { return CCEaseIn::actionWithAction(a, 2); }, 0.5f, 0.25f},
        {"in rate 0", [](In* a) { return CCEaseIn::actionWithAction(a); }, 0, 1},
        {"out 2", [](In* a) { return CCEaseOut::actionWithAction(a, 2); }, 0.25f, 0.5f},
        {"in-out 2 early", [](In* a) { return CCEaseInOut::actionWithAction(a, 2); }, 0.25f, 0.125f},
        {"in-out 2 late", [](In* a) { return CCEaseInOut::actionWithAction(a, 2); }, 0.75f, 0.875f},
        {"in-out 3 early", [](In* a) { return CCEaseInOut::actionWithAction(a, 3); }, 0.25f, 0.0625f},
        {"in-out 3 late", [](In* a) { return CCEaseInOut::actionWithAction(a, 3); }, 0.75f, 0.9375f},
        {"exp in 0", [](In* a) { return CCEaseExponentialIn::actionWithAction(a); }, 0, 0},
        {"exp in 1", [](In* a) { return CCEaseExponentialIn::actionWithAction(a); }, 1, 0.999f},
        {"exp out 0", [](In* a) { return CCEaseExponentialOut::actionWithAction(a); }, 0, 0},
        {"exp out 1", [](In* a) { return CCEaseExponentialOut::actionWithAction(a); }, 1, 1},
        {"exp in-out half", [](In* a) { return CCEaseExponentialInOut::actionWithAction(a); }, 0.5f, 0.5f},
        {"sine in", [](In* a) { return CCEaseSineIn::actionWithAction(a); }, 0.5f, 0.29289322f},
        {"sine out", [](In* a) { return CCEaseSineOut::actionWithAction(a); }, 0.5f, 0.70710678f},
        {"sine in-out", [](In* a) { return CCEaseSineInOut::actionWithAction(a); }, 0.25f, 0.14644661f},
        {"back in dip", [](In* a) { return CCEaseBackIn::actionWithAction(a); }, 0.4f, -0.0993517f},
        {"back in end", [](In* a) { return CCEaseBackIn::actionWithAction(a); }, 1, 1},
        {"back out", [](In* a) { return CCEaseBackOut::actionWithAction(a); }, 0.6f, 1.0993517f},
        {"back in-out", [](In* a) { return CCEaseBackInOut::actionWithAction(a); }, 0.5f, 0.5f},
        {"bounce out 1/2.75", [](In* a) { return CCEaseBounceOut::actionWithAction(a); }, 1 / 2.75f, 1},
        {"bounce out low 1", [](In* a) { return CCEaseBounceOut::actionWithAction(a); }, 1.5f / 2.75f, 0.75f},
        {"bounce out low 2", [](In* a) { return CCEaseBounceOut::actionWithAction(a); }, 2.25f / 2.75f, 0.9375f},
        {"bounce out low 3", [](In* a) { return CCEaseBounceOut::actionWithAction(a); }, 2.625f / 2.75f, 0.984375f},
        {"bounce in 0", [](In* a) { return CCEaseBounceIn::actionWithAction(a); }, 0, 0},
        {"bounce in-out", [](In* a) { return CCEaseBounceInOut::actionWithAction(a); }, 0.5f, 0.5f},
        {"elastic out 0", [](In* a) { return CCEaseElasticOut::actionWithAction(a); }, 0, 0},
        {"elastic out 1", [](In* a) { return CCEaseElasticOut::actionWithAction(a); }, 1, 1},
        {"elastic out mid", [](In* a) { return CCEaseElasticOut::actionWithAction(a); }, 0.1f, 1.25f},
        {"elastic in mid", [](In* a) { return CCEaseElasticIn::actionWithAction(a); }, 0.9f, -0.25f},
        {"elastic in-out", [](In* a) { return CCEaseElasticInOut::actionWithAction(a); }, 0.5f, 0.5f},
        // A period of 0 falls back to the default rather than dividing by zero.
        {"elastic out period 0", [](In* a) { return CCEaseElasticOut::actionWithAction(a, 0); }, 0.1f, 1.25f},
        {"elastic in period 0", [](In* a) { return CCEaseElasticIn::actionWithAction(a, 0); }, 0.9f, -0.25f},
    };
    // A new node is enough as the target because Curve ignores it; the 1e-4 tolerance absorbs
    // float error from the pow, sin and cos steps.
    for (const Case& c : cases) {
        Curve* curve = Curve::make();
        CCActionEase* ease = c.make(curve);
        ease->startWithTarget(CCNode::node());
        ease->update(c.t);
        EXPECT_NEAR(curve->value, c.expected, 1e-4) << c.name;
    }
}

// Reversing ease-in with rate 2 gives rate 1/2, the inverse; sine in-out reverses into another
// sine in-out, as the dynamic_cast shows.
TEST_F(ActionTablesTest, ReversedRateEaseUsesTheInverseRate) {
    CCEaseIn* ease = CCEaseIn::actionWithAction(Curve::make(), 2);
    CCEaseIn* back = static_cast<CCEaseIn*>(ease->reverse());
    EXPECT_FLOAT_EQ(back->rate(), 0.5f);
    back->startWithTarget(CCNode::node());
    back->update(0.5f);  // the reversed inner action sees 0.5 ^ 0.5
    EXPECT_NE(dynamic_cast<CCEaseSineInOut*>(CCEaseSineInOut::actionWithAction(Curve::make())->reverse()), nullptr);
}

// Unlike the period-0 elastic in and out cases above, this reads the stored period back: after a
// start and one update, period() reports 0.45 instead of 0.
TEST_F(ActionTablesTest, ElasticInOutWithPeriodZeroTakesItsDefault) {
    CCEaseElasticInOut* ease = CCEaseElasticInOut::actionWithAction(Curve::make(), 0);
    ease->startWithTarget(CCNode::node());
    ease->update(0.5f);
    EXPECT_FLOAT_EQ(ease->period(), 0.45f);
}

TEST_F(ActionTablesTest, AnimateShowsEachFrameForItsShareAndRestores) {
    // Frames without textures: the action only moves rectangles.
    CCArray* frames = CCArray::array();
    for (int i = 0; i < 4; ++i) frames->addObject(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(i * 10, 0, 10, 10)));
    CCAnimation* animation = CCAnimation::animationWithFrames(frames, 0.1f);
    CountingSprite* sprite = CountingSprite::make();
    // This first frame counts as one change and gives stop something different to restore, a rect
    // at origin (0, 20).
    sprite->setDisplayFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 20, 5, 5)));
    CCAnimate* animate = CCAnimate::actionWithAnimation(animation);
    // Four frames of 0.1 each give a duration of 0.4.
    EXPECT_FLOAT_EQ(animate->duration(), 0.4f);
    animate->startWithTarget(sprite);
    struct Case { float t; float x; };
    // The shown frame's x is 10 times floor(4t), held at the last frame: 0.24 gives 0.96, still
    // frame 0; 0.25 gives frame 1 at x 10; 0.8 gives 3.2, frame 3; t=1 would give 4 and stays on
    // frame 3 at x 30.
    for (const Case& c : {Case{0, 0}, Case{0.24f, 0}, Case{0.25f, 10}, Case{0.5f, 20}, Case{0.8f, 30}, Case{1, 30}}) {
        animate->update(c.t);
        EXPECT_FLOAT_EQ(sprite->textureRect().origin.x, c.x) << "t=" << c.t;
    }
    EXPECT_EQ(sprite->frameChanges, 1 + 4);  // a frame already shown is not set again
    // stop puts back the frame shown before the action started, which counts one more change.
    animate->stop();
    EXPECT_TRUE(CGRectEqualToRect(sprite->textureRect(), CGRectMake(0, 20, 5, 5)));
    animate->stop();  // a second stop changes nothing
    EXPECT_EQ(sprite->frameChanges, 1 + 4 + 1);

    // The reverse holds its own frame objects in reversed order: its first frame has x 30 like
    // frames[3], yet is a different object.
    CCAnimate* back = animate->reverse();
    EXPECT_NE(back->animation()->frames()->objectAtIndex(0), frames->objectAtIndex(3));
    back->startWithTarget(sprite);
    back->update(0);
    EXPECT_FLOAT_EQ(sprite->textureRect().origin.x, 30);
}

// With no frames, no time in 0..1 selects a frame, so frameChanges stays 0 even at t=1.
TEST_F(ActionTablesTest, AnimationWithoutFramesShowsNothingNew) {
    CCAnimation* empty = CCAnimation::animationWithFrames(CCArray::array(), 0.1f);
    CountingSprite* sprite = CountingSprite::make();
    CCAnimate* animate = CCAnimate::actionWithDuration(1, empty, false);
    animate->startWithTarget(sprite);
    for (float t : {0.0f, 0.5f, 1.0f}) animate->update(t);
    EXPECT_EQ(sprite->frameChanges, 0);
}

// Each case starts a new timer at the given percentage. ProgressTo from 100 restarts from 0: to
// 100 at 0.5 gives 50, and to 50 at the end gives 50. From 20 to 50 at 0.5 gives 20 + 15 = 35.
// FromTo ignores the start value 7: 100 to 0 at 0.25 gives 75, its reverse runs 0 to 100 and gives
// 25, and 0 to 200 at the end is held at 100.
TEST_F(ActionTablesTest, ProgressActionsDriveThePercentage) {
    struct Case {
        const char* name;
        std::function<CCActionInterval*()> make;
        float start, t, expected;
    };
    const Case cases[] = {
        {"to 100 from full restarts", [] { return CCProgressTo::actionWithDuration(1, 100); }, 100, 0.5f, 50},
        {"to 50 from full", [] { return CCProgressTo::actionWithDuration(1, 50); }, 100, 1, 50},
        {"to 50 from 20", [] { return CCProgressTo::actionWithDuration(1, 50); }, 20, 0.5f, 35},
        {"from 100 to 0", [] { return CCProgressFromTo::actionWithDuration(1, 100, 0); }, 7, 0.25f, 75},
        {"from-to reversed", [] { return CCProgressFromTo::actionWithDuration(1, 100, 0)->reverse(); }, 7, 0.25f, 25},
        {"clamped", [] { return CCProgressFromTo::actionWithDuration(1, 0, 200); }, 0, 1, 100},
    };
    for (const Case& c : cases) {
        CCProgressTimer* timer = progressTimer();
        timer->setPercentage(c.start);
        at(c.make(), timer, c.t);
        EXPECT_FLOAT_EQ(timer->percentage(), c.expected) << c.name;
    }
}

// The copy is driven instead of the original, showing that it keeps the key and both values.
// Opacity is stored as a byte: 255 − 255·0.5 = 127.5 becomes 127, and 255·0.1 = 25.5 becomes 25.
TEST_F(ActionTablesTest, TweenWritesTheNamedPropertyAndItsCopyCarriesKeyAndValues) {
    struct Case { float t; uint8_t opacity; };
    CCSprite* sprite = CCSprite::node();
    CCActionTween* tween = CCActionTween::actionWithDuration(1, "opacity", 255, 0);
    CCActionTween* copy = tween->copy();
    copy->startWithTarget(sprite);
    for (const Case& c : {Case{0, 255}, Case{0.5f, 127}, Case{0.9f, 25}, Case{1, 0}}) {
        copy->update(c.t);
        EXPECT_EQ(sprite->opacity(), c.opacity) << "t=" << c.t;
    }
    // copy() returned an owned object, so it is released once driven.
    copy->release();
    CCNode* node = CCNode::node();
    // The reversed scale tween runs from 3 to 1, so at 0.25 it gives 3 − 0.5 = 2.5.
    at(CCActionTween::actionWithDuration(1, "scale", 1, 3)->reverse(), node, 0.25f);
    EXPECT_FLOAT_EQ(node->scale(), 2.5f);
    CCProgressTimer* timer = progressTimer();
    // Equal from and to values keep the percentage at 40 at any time.
    at(CCActionTween::actionWithDuration(1, "percentage", 40, 40), timer, 0.3f);
    EXPECT_FLOAT_EQ(timer->percentage(), 40);
}

TEST_F(ActionTablesTest, InstantActionsActAtStart) {
    std::vector<std::string> log;
    CCSprite* sprite = CCSprite::node();
    // Once entered, the sprite runs each instant action before runAction returns, so every check
    // follows its call directly; onExit at the end balances this.
    sprite->onEnter();
    sprite->runAction(CCHide::action());
    EXPECT_FALSE(sprite->visible());
    // Hide's reverse shows the sprite again, and FlipX(true)'s reverse below clears the flip.
    sprite->runAction(CCHide::action()->reverse());
    EXPECT_TRUE(sprite->visible());
    sprite->runAction(CCToggleVisibility::action());
    EXPECT_FALSE(sprite->visible());
    sprite->runAction(CCFlipX::actionWithFlipX(true));
    EXPECT_TRUE(sprite->flipX());
    sprite->runAction(CCFlipX::actionWithFlipX(true)->reverse());
    EXPECT_FALSE(sprite->flipX());
    sprite->runAction(CCFlipY::actionWithFlipY(true));
    EXPECT_TRUE(sprite->flipY());
    sprite->runAction(CCCallFunc::actionWithTarget(sprite, &CCNode::hideMe));
    // The block receives the node it runs on, so the log records "node" rather than "?".
    sprite->runAction(CCCallBlockN::actionWithBlock([&](CCNode* n) { log.push_back(n == sprite ? "node" : "?"); }));
    EXPECT_EQ(log, (std::vector<std::string>{"node"}));
    // One tick removes every finished instant action, so none is still running.
    tick(0.016f);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    sprite->onExit();
}

// Stores the data pointer passed with each node callback and each object passed to the object
// callback.
class Receiver : public NSObject {
public:
    void withNode(CCNode* node, void* data) { seen.push_back(data); }
    void withObject(NSObject* object) { objects.push_back(object); }
    std::vector<void*> seen;
    std::vector<NSObject*> objects;
};

TEST_F(ActionTablesTest, CallbacksPassDataAndObjectsAndKeepTheirTargetAlive) {
    Receiver* receiver = new Receiver();
    int data = 0;
    CCCallFuncND* nd = CCCallFuncND::actionWithTarget(receiver, &Receiver::withNode, &data);
    // The retain keeps nd alive beyond the autorelease pool; the release at the end balances it.
    nd->retain();
    receiver->release();  // the action holds it now
    CCNode* node = CCNode::node();
    nd->startWithTarget(node);
    // The reverse is another callback with the same target and data, so starting it calls withNode
    // a second time with &data.
    CCFiniteTimeAction* again = nd->reverse();
    again->startWithTarget(node);
    EXPECT_EQ(receiver->seen, (std::vector<void*>{&data, &data}));

    CCNode* object = CCNode::node();
    CCCallFuncO* o = CCCallFuncO::actionWithTarget(receiver, &Receiver::withObject, object);
    // The copy keeps the target and the object, and its description names the target's class.
    CCCallFuncO* copy = o->copy();
    copy->startWithTarget(node);
    EXPECT_EQ(receiver->objects, (std::vector<NSObject*>{object}));
    EXPECT_NE(copy->description().find("target = Receiver"), std::string::npos);
    copy->release();
    nd->release();
}

TEST_F(ActionTablesTest, DelayThenCallbackCallsBackWhenTheDelayEnds) {
    int calls = 0;
    CCNode* node = CCNode::node();
    node->onEnter();
    node->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(1),
                                        CCCallBlock::actionWithBlock([&] { ++calls; }), nullptr));
    // tick(0) starts the sequence; the one-second delay is not over after 0.5, and the callback
    // runs in the frame where the second half second ends it.
    tick(0);
    tick(0.5f);
    EXPECT_EQ(calls, 0);
    tick(0.5f);
    EXPECT_EQ(calls, 1);
    node->onExit();
}

using ActionTablesDeathTest = ActionTablesTest;

// EXPECT_DEATH treats each message as a regular expression that the refused call must print: plain
// CCEaseElastic cannot reverse, null ease and animation arguments are refused, and a tween whose
// key names no property of the node stops once started.
TEST_F(ActionTablesDeathTest, RefusalsOfEasesAndAnimations) {
    EXPECT_DEATH(CCEaseElastic::actionWithAction(Curve::make())->reverse(), "Override me");
    EXPECT_DEATH(CCActionEase::actionWithAction(nullptr), "Ease: arguments must be non-nil");
    EXPECT_DEATH(CCAnimate::actionWithAnimation(nullptr), "Animate: argument Animation must be non-nil");
    CCNode* node = CCNode::node();
    EXPECT_DEATH(at(CCActionTween::actionWithDuration(1, "wobble", 0, 1), node, 0.5f), "has no property 'wobble'");
}

}  // namespace
}  // namespace glimward::test
