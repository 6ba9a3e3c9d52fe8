/*
 * Checks the action that records member-function calls and their arguments and replays them on its
 * target when it runs. A record keeps its argument values from the moment it is added. The action
 * retains its target and any object arguments, and it completes on its first update. Tests run it
 * on a separate runner node, so the target need not be in a scene.
 */
#include "CCSendMessages.h"

#include <string>
#include <vector>

#include "actions/CCActionInterval.h"
#include "EngineTest.h"

namespace glimward {
namespace {

// A target that writes down every call it gets.
class Recorder : public CCNode {
public:
    // Initializes and autoreleases the recorder, as the engine's node factories do.
    static Recorder* make() {
        auto* r = new Recorder();
        r->init();
        r->autorelease();
        return r;
    }
    void callA() { log.push_back("A"); }
    void callB(int group, bool flag) { log.push_back("B " + std::to_string(group) + (flag ? " yes" : " no")); }
    void moveTo(CGPoint p) { log.push_back("move " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
    void named(const std::string& name) { log.push_back("named " + name); }
    void holds(CCNode* node) { held = node; }
    std::vector<std::string> log;
    CCNode* held = nullptr;
};

class SendMessagesTest : public test::EngineTest {
protected:
    // Runs the action on a node other than the target, for the given seconds.
    void runOn(CCFiniteTimeAction* action, float seconds) {
        CCNode* runner = CCNode::node();
        runner->onEnter();
        runner->runAction(action);
        // The first tick(0) starts the action; with 0 seconds no further tick runs, which is
        // enough for an action that completes at once.
        tick(0);
        for (float t = 0; t < seconds; t += 0.25f) tick(0.25f);
        runner->onExit();
    }
};

TEST_F(SendMessagesTest, RecordedCallsReachTheTargetInOrderWithTheirValuesOfThatTime) {
    Recorder* target = Recorder::make();
    auto* send = CCSendMessages::actionWithTarget(target);
    CGPoint spot{100, 50};
    std::string name = "idle";
    send->addMessage().call(&Recorder::callA);
    send->addMessage().call(&Recorder::callB, 7, true);
    send->addMessage().call(&Recorder::moveTo, spot);
    send->addMessage().call(&Recorder::named, name);
    // These later changes must not reach the target, because the records hold the earlier values.
    spot = CGPoint{1, 1};
    name = "changed";
    EXPECT_TRUE(target->log.empty());

    // The copy carries the same records, so the whole sequence appears twice.
    CCSendMessages* copy = ccAutoreleasedCopy(static_cast<CCSendMessages*>(send));
    runOn(send, 0);
    runOn(copy, 0);
    const std::vector<std::string> once{"A", "B 7 yes", "move 100,50", "named idle"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(target->log, twice);
}

TEST_F(SendMessagesTest, AfterADelayTheCallsStillReachATargetThatLeftTheScene) {
    CCNode* scene = CCNode::node();
    Recorder* target = Recorder::make();
    scene->addChild(target);
    auto* send = CCSendMessages::actionWithTarget(target);
    send->addMessage().call(&Recorder::callA);
    auto* sequence = CCSequence::actions(CCDelayTime::actionWithDuration(2), send);
    // held counts both the scene's retain and the action's; removal from the scene drops it by
    // one.
    const unsigned held = target->retainCount();
    scene->removeChild(target, true);
    EXPECT_EQ(target->retainCount(), held - 1);  // only the action keeps it now

    CCNode* runner = CCNode::node();
    runner->onEnter();
    runner->runAction(sequence);
    tick(0);
    // Seven steps of 0.25 s reach 1.75 s, short of the 2 s delay; the eighth step reaches 2 s and
    // sends the call.
    for (int i = 0; i < 7; ++i) tick(0.25f);
    EXPECT_TRUE(target->log.empty());
    tick(0.25f);
    EXPECT_EQ(target->log, std::vector<std::string>{"A"});
    runner->onExit();
}

TEST_F(SendMessagesTest, TheActionHoldsItsTargetAndTheRecordsTheirObjectArguments) {
    auto* target = new Recorder();
    auto* argument = new CCNode();
    auto* send = new CCSendMessagesTo<Recorder>();
    send->initWithTarget(target);
    send->addMessage().call(&Recorder::holds, argument);
    // Both counts are 2: one from new and one taken by the action, for the target and for the node
    // argument alike.
    EXPECT_EQ(target->retainCount(), 2u);
    EXPECT_EQ(argument->retainCount(), 2u);
    send->execute();
    EXPECT_EQ(target->held, argument);
    send->release();
    // Releasing the action gives back both of its retains.
    EXPECT_EQ(target->retainCount(), 1u);
    EXPECT_EQ(argument->retainCount(), 1u);
    argument->release();
    target->release();
}

TEST_F(SendMessagesTest, AnActionWithoutRecordsCompletesAtOnce) {
    Recorder* target = Recorder::make();
    CCNode* runner = CCNode::node();
    runner->onEnter();
    runner->runAction(CCSendMessages::actionWithTarget(target));
    tick(0);
    // With no records, the action is done after one tick and leaves the runner.
    EXPECT_EQ(runner->numberOfRunningActions(), 0u);
    EXPECT_TRUE(target->log.empty());
    runner->onExit();
}

}  // namespace
}  // namespace glimward
