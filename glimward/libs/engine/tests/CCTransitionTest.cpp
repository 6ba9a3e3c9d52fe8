#include <gtest/gtest.h>

#include <algorithm>

#include "nodes/CCLayer.h"
#include "transitions/CCTransition.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

// A fade that records its three steps.
class StepFade : public CCTransitionFade {
public:
    static StepFade* make(float duration, CCScene* scene, std::vector<std::string>* log) {
        auto* fade = new StepFade();
        fade->log = log;
        return ccAutoreleased(fade, fade->initWithDuration(duration, scene));
    }
    void hideOutShowIn() override { log->push_back("fade.hideOutShowIn"), CCTransitionFade::hideOutShowIn(); }
    void finish() override { log->push_back("fade.finish"), CCTransitionFade::finish(); }
    void setNewScene(float dt) override { log->push_back("fade.setNewScene"), CCTransitionFade::setNewScene(dt); }
    std::vector<std::string>* log = nullptr;
};

struct TouchCounter : NSObject, CCTargetedTouchDelegate {
    bool ccTouchBegan(UITouch*, UIEvent*) override { return ++touches, true; }
    int touches = 0;
};

class CCTransitionTest : public DirectorTest {
protected:
    // A scene whose life cycle shows in the log as "<name>.enter" and so on.
    CCScene* scene(const std::string& name) {
        CCScene* s = CCScene::node();
        s->addChild(RecordingNode::make(name, &log));
        return s;
    }
    // The life-cycle entries of the log (draws are logged too, as bare names).
    std::vector<std::string> events() const {
        std::vector<std::string> picked;
        for (const std::string& entry : log)
            if (entry.find('.') != std::string::npos) picked.push_back(entry);
        return picked;
    }
    CCScene* runScene(const std::string& name) {
        CCScene* s = scene(name);
        director->runWithScene(s);
        frame(0);
        log.clear();
        return s;
    }
    // Whether a touch now reaches a handler registered at the dispatcher.
    bool touchGetsThrough() {
        UITouch touch;
        const int before = counter.touches;
        CCTouchDispatcher::sharedDispatcher()->touchesBegan(NSSet{&touch}, nullptr);
        CCTouchDispatcher::sharedDispatcher()->touchesEnded(NSSet{&touch}, nullptr);
        return counter.touches > before;
    }

    std::vector<std::string> log;
    TouchCounter counter;
};

TEST_F(CCTransitionTest, FadeSwapsTheScenesUnderOpaqueColourAndHandsOverAtTheEnd) {
    CCScene* a = runScene("a");
    CCScene* b = scene("b");
    StepFade* fade = StepFade::make(0.5f, b, &log);
    fade->retain();
    director->replaceScene(fade);
    frame(0);  // installed: the incoming scene enters at once, invisible
    auto* layer = static_cast<CCLayerColor*>(fade->getChildByTag(kSceneFade));
    ASSERT_NE(layer, nullptr);
    layer->retain();
    EXPECT_EQ(layer->zOrder(), 2);
    EXPECT_EQ(events(), (std::vector<std::string>{"b.enter"}));
    EXPECT_TRUE(b->isRunning());

    struct Step {
        double dt;
        int opacity;
        bool inVisible, outVisible, handedOver;
    };
    // The first step after the start only starts the clock.
    for (const Step& s : {Step{0, 0, false, true, false}, {0.25, 255, true, false, false}, {0.25, 0, true, true, true}}) {
        frame(s.dt);
        EXPECT_EQ(layer->opacity(), s.opacity) << "t+" << s.dt;
        EXPECT_EQ(b->visible(), s.inVisible);
        EXPECT_EQ(a->visible(), s.outVisible);
        EXPECT_EQ(director->runningScene(), s.handedOver ? b : static_cast<CCScene*>(fade));
    }
    // The outgoing scene exits and is cleaned up once, at the hand-over; the layer is gone.
    EXPECT_EQ(events(), (std::vector<std::string>{"b.enter", "fade.hideOutShowIn", "fade.finish", "fade.setNewScene", "a.exit",
                                                  "a.cleanup"}));
    EXPECT_EQ(fade->getChildByTag(kSceneFade), nullptr);
    EXPECT_EQ(fade->retainCount(), 1u);
    fade->release();
    layer->release();
}

TEST_F(CCTransitionTest, ZeroDurationStillRunsEveryStepInOrder) {
    runScene("a");
    CCScene* b = scene("b");
    director->replaceScene(StepFade::make(0, b, &log));
    frame(0);
    frame(0);
    EXPECT_EQ(events(), (std::vector<std::string>{"b.enter"}));
    frame(1.0 / 60);
    EXPECT_EQ(events(), (std::vector<std::string>{"b.enter", "fade.hideOutShowIn", "fade.finish", "fade.setNewScene", "a.exit",
                                                  "a.cleanup"}));
    EXPECT_EQ(director->runningScene(), b);
}

TEST_F(CCTransitionTest, PushedTransitionKeepsTheOutgoingSceneForThePop) {
    CCScene* a = runScene("a");
    CCScene* b = scene("b");
    director->pushScene(CCTransitionFade::transitionWithDuration(0.5f, b));
    for (double dt : {0.0, 0.0, 0.25, 0.25}) frame(dt);
    EXPECT_EQ(director->runningScene(), b);
    EXPECT_EQ(events(), (std::vector<std::string>{"b.enter", "a.exit"}));
    EXPECT_TRUE(a->visible());
    director->popScene();
    frame(0);
    EXPECT_EQ(director->runningScene(), a);
    EXPECT_EQ(events(), (std::vector<std::string>{"b.enter", "a.exit", "b.exit", "b.cleanup", "a.enter"}));
}

TEST_F(CCTransitionTest, FinishPutsBothScenesBackInPlace) {
    CCScene* a = runScene("a");
    CCScene* b = scene("b");
    director->replaceScene(CCTransitionFade::transitionWithDuration(0.5f, b));
    frame(0);
    for (CCScene* s : {a, b}) {
        s->setPosition(CGPoint{30, -40});
        s->setScale(0.25f);
        s->setRotation(90);
    }
    a->retain();
    for (double dt : {0.0, 0.25, 0.25}) frame(dt);
    for (CCScene* s : {a, b}) {
        EXPECT_EQ(s->position().x, 0);
        EXPECT_EQ(s->position().y, 0);
        EXPECT_EQ(s->scale(), 1.0f);
        EXPECT_EQ(s->rotation(), 0);
    }
    a->release();
}

TEST_F(CCTransitionTest, TouchesWaitUntilEveryTransitionMadeHandedOverOrWent) {
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(&counter, 0, true);
    runScene("a");
    CCScene* b = scene("b");
    ASSERT_TRUE(touchGetsThrough());

    // Shown: off from the making until the hand-over.
    director->replaceScene(CCTransitionFade::transitionWithDuration(0.5f, b));
    for (double dt : {0.0, 0.0, 0.25}) {
        frame(dt);
        EXPECT_FALSE(touchGetsThrough());
    }
    frame(0.25);
    EXPECT_TRUE(touchGetsThrough());

    // Made and never shown: off while any of them lives.
    CCTransitionScene* first = CCTransitionFade::transitionWithDuration(0.5f, scene("c"));
    CCTransitionScene* second = CCTransitionFade::transitionWithDuration(0.5f, scene("d"));
    first->retain();
    second->retain();
    frame(0);  // the pool lets go of them
    EXPECT_FALSE(touchGetsThrough());
    first->release();
    EXPECT_FALSE(touchGetsThrough());
    second->release();
    EXPECT_TRUE(touchGetsThrough());
    CCTouchDispatcher::sharedDispatcher()->removeDelegate(&counter);
}

TEST_F(CCTransitionTest, FadeReplacedHalfWayGoesAndGivesTouchesBack) {
    runScene("a");
    CCScene* b = scene("b");
    director->replaceScene(CCTransitionFade::transitionWithDuration(0.5f, b));
    frame(0);
    frame(0);
    frame(0.1);
    CCScene* c = scene("c");
    director->replaceScene(c);
    EXPECT_FALSE(CCTouchDispatcher::sharedDispatcher()->dispatchEvents());
    frame(0);
    // Touches come back only if the cut-short fade was freed.
    EXPECT_EQ(director->runningScene(), c);
    EXPECT_TRUE(CCTouchDispatcher::sharedDispatcher()->dispatchEvents());
}

// A scene given during a fade wins over the fade's own hand-over and is entered: it updates and
// takes touches, and the fade's incoming scene leaves instead of running on off screen.
TEST_F(CCTransitionTest, APlainReplaceDuringAFadeIsEnteredAndTheFadesSceneLeaves) {
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(&counter, 0, true);
    runScene("a");
    CCScene* b = scene("b");
    b->retain();  // looked at after the fades that held it are gone
    director->replaceScene(StepFade::make(0.5f, b, &log));
    for (double dt : {0.0, 0.0, 0.1}) frame(dt);
    CCScene* c = scene("c");
    auto* updating = static_cast<RecordingNode*>(c->children()->objectAtIndex(0));
    updating->scheduleUpdate();
    director->replaceScene(c);
    frame(0);
    EXPECT_EQ(director->runningScene(), c);
    EXPECT_TRUE(c->isRunning());
    EXPECT_FALSE(b->isRunning()) << "the cut-short fade's scene must not run on";
    EXPECT_EQ(events(), (std::vector<std::string>{"b.enter", "b.exit", "b.cleanup", "a.exit", "a.cleanup", "c.enter"}));
    for (double dt : {0.25, 0.25, 0.25}) frame(dt);
    EXPECT_EQ(director->runningScene(), c) << "the fade must not hand over after it was replaced";
    EXPECT_FALSE(updating->updates.empty());
    EXPECT_TRUE(touchGetsThrough());
    CCTouchDispatcher::sharedDispatcher()->removeDelegate(&counter);
    b->release();
}

// A second fade during a fade runs to its end and enters its scene; the first never hands over.
TEST_F(CCTransitionTest, ASecondFadeDuringAFadeWins) {
    runScene("a");
    CCScene* b = scene("b");
    b->retain();  // looked at after the fades that held it are gone
    director->replaceScene(CCTransitionFade::transitionWithDuration(0.5f, b));
    for (double dt : {0.0, 0.0, 0.1}) frame(dt);
    CCScene* c = scene("c");
    director->replaceScene(CCTransitionFade::transitionWithDuration(0.5f, c));
    for (double dt : {0.0, 0.0, 0.25, 0.25, 0.25, 0.25}) frame(dt);
    EXPECT_EQ(director->runningScene(), c);
    EXPECT_TRUE(c->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(CCTouchDispatcher::sharedDispatcher()->dispatchEvents());
    const std::vector<std::string> seen = events();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "c.enter"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "b.exit"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.exit"), 1);
    b->release();
}

TEST_F(CCTransitionTest, MisuseStops) {
    CCScene* a = runScene("a");
    EXPECT_DEATH(CCTransitionFade::transitionWithDuration(0.5f, a), "Incoming scene must be different from the outgoing scene");
    EXPECT_DEATH(CCTransitionFade::transitionWithDuration(0.5f, nullptr), "Argument scene must be non-nil");
}

}  // namespace
}  // namespace glimward::test
