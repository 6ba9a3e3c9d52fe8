/*
 * Tests actions and the action manager: interval timing, the hand-over inside sequences, spawns
 * and repeats, which composites reverse, how property actions move a node, copies, and how the
 * manager walks its list when a step stops or starts actions. Timing tests drive an action by hand
 * through runFrames, which drops the first dt; manager tests run actions on a running node and
 * advance them with tick. HookAction logs each step, isDone and stop, so one joined string shows
 * the order of the manager's calls.
 */
#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionManager.h"
#include "CCProtocols.h"
#include "NodeTestSupport.h"

using namespace engine;
using namespace enginetest;

namespace {

class ActionTest : public EngineFixture {
protected:
    // onEnter makes this a running node whose actions tick advances; each test ends by stopping
    // its actions or calling onExit.
    CCNode* runningNode() {
        CCNode* node = CCNode::create();
        node->onEnter();
        return node;
    }
};

std::string join(const std::vector<std::string>& items) {
    // Adds the separator only once out is non-empty: {"a", "b"} gives "a | b", but an empty first
    // item leaves no separator before the second.
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : " | ") + item;
    return out;
}

// Target of call actions: logs each call.
class Caller : public CCObject {
public:
    // The log is borrowed, not owned, so it has to outlive every call action aimed at this object.
    explicit Caller(std::vector<std::string>* log) : m_log(log) {}
    void call() { m_log->push_back("call"); }
    std::vector<std::string>* m_log;
};

// Steps an action started on node through the given frame times (the first frame's dt is dropped).
void runFrames(CCAction* action, CCNode* node, std::initializer_list<float> dts) {
    action->startWithTarget(node);
    for (float dt : dts)
        action->step(dt);
}

// Gives fade actions a node with an opacity to write; colour starts white, opacity starts at 255,
// and opacity-modify-RGB is off.
class FadingNode : public CCNode, public CCRGBAProtocol {
public:
    void setColor(const ccColor3B& color) override { m_color = color; }
    const ccColor3B& getColor() override { return m_color; }
    unsigned char getOpacity() override { return m_opacity; }
    void setOpacity(unsigned char opacity) override { m_opacity = opacity; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    ccColor3B m_color{255, 255, 255};
    unsigned char m_opacity = 255;
};

// An action whose step runs a hook (which may remove actions) and logs what the manager asks.
class HookAction : public CCActionInterval {
public:
    static HookAction* create(std::vector<std::string>* log, std::string name, std::function<void(HookAction*)> hook) {
        HookAction* action = new HookAction();
        action->initWithDuration(10);
        action->m_log = log;
        action->m_name = std::move(name);
        action->m_hook = std::move(hook);
        // Autoreleased, so once a node runs it, draining the pool leaves the manager as the only
        // owner.
        action->autorelease();
        return action;
    }
    void step(float dt) override {
        m_log->push_back(m_name + " step");
        if (m_hook)
            m_hook(this);
        // Touches the object after the hook: a premature destruction shows up under ASan.
        m_steps++;
    }
    // Always false, so an action leaves the manager only when something stops it; the log entry
    // shows which actions the manager still asks about after their step.
    bool isDone() override {
        m_log->push_back(m_name + " isDone");
        return false;
    }
    void stop() override {
        m_log->push_back(m_name + " stop");
        CCActionInterval::stop();
    }
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
    std::function<void(HookAction*)> m_hook;
    int m_steps = 0;
};

}  // namespace

TEST_F(ActionTest, IntervalDropsTheFirstDtAndClampsProgress) {
    struct Case { const char* name; float duration; std::vector<float> dts, values; bool done; };
    // In the second case, dts 0.7, 0.5 and 0.5 give elapsed times of 0 (first dt dropped), 0.5 and
    // 1, hence updates 0, 0.5 and 1, and done. A zero duration jumps to 1 on the second step.
    const Case cases[] = {
        {"first step applies 0", 1, {0.7f}, {0}, false},
        {"ends when the dts add up", 1, {0.7f, 0.5f, 0.5f}, {0, 0.5f, 1}, true},
        {"overrun clamps to 1", 1, {0, 3}, {0, 1}, true},
        {"zero duration ends on the second step", 0, {0.016f, 0.016f}, {0, 1}, true},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        RecordingAction* action = RecordingAction::create(c.duration);
        action->startWithTarget(node);
        for (float dt : c.dts)
            action->step(dt);
        EXPECT_EQ(action->values, c.values) << c.name;
        EXPECT_EQ(action->isDone(), c.done) << c.name;
    }
}

TEST_F(ActionTest, SequenceHandsOverAtItsSplit) {
    std::vector<std::string> log;
    Caller* caller = new Caller(&log);
    // Makes a fresh CCCallFunc on each call, each calling Caller::call on the same caller, which
    // logs "call".
    auto call = [&] { return CCCallFunc::create(caller, callfunc_selector(Caller::call)); };
    auto rec = [&](float d, const char* name) { return RecordingAction::create(d, &log, name); };
    struct Case { const char* name; CCFiniteTimeAction* action; std::initializer_list<float> dts; const char* expected; };
    // In the spawn case, a dt of 1.5 is half of the 3 s spawn, so the 1 s part reaches 1 and stops
    // while b is at 0.5. The repeat case carries 0.25 of the 1.25 s step into a restarted pass.
    const Case cases[] = {
        {"two timed parts", CCSequence::createWithTwoActions(rec(1, "a"), rec(1, "b")), {0, 0.5f, 1.0f, 0.5f},
         "a start | a update 0 | a update 0.5 | a update 1 | a stop | b start | b update 0.5 | b update 1"},
        {"zero-length first part runs once in the first step",
         CCSequence::createWithTwoActions(call(), rec(1, "b")), {0.3f, 0.5f, 0.5f},
         "call | b start | b update 0 | b update 0.5 | b update 1"},
        {"call after a timed part fires when progress reaches 1",
         CCSequence::createWithTwoActions(rec(1, "a"), call()), {0, 0.5f, 0.5f},
         "a start | a update 0 | a update 0.5 | a update 1 | a stop | call"},
        {"spawn pads the shorter part: 1 s of 3 s ends at 1/3",
         CCSpawn::createWithTwoActions(rec(1, "a"), rec(3, "b")), {0, 1.5f},
         "b start | a start | a update 0 | b update 0 | a update 1 | a stop | b update 0.5"},
        {"repeat forever carries the overrun into the next pass",
         CCRepeatForever::create(rec(1, "a")), {0, 1.25f},
         "a start | a update 0 | a update 1 | a start | a update 0 | a update 0.25"},
    };
    for (const Case& c : cases) {
        log.clear();
        runFrames(c.action, CCNode::create(), c.dts);
        EXPECT_EQ(join(log), c.expected) << c.name;
    }
    caller->release();
}

TEST_F(ActionTest, SequenceCreateFoldsAndShortcuts) {
    RecordingAction* a = RecordingAction::create(1);
    // A sequence of one action is that action itself, and a sequence of no actions is null.
    EXPECT_EQ(CCSequence::create(a, nullptr), a);
    EXPECT_EQ(CCSequence::create(nullptr), nullptr);
    CCFiniteTimeAction* three = CCSequence::create(a, RecordingAction::create(2), RecordingAction::create(3), nullptr);
    // A sequence's duration sums its parts, 1 + 2 + 3 = 6; the spawn below takes its longest part,
    // 3.
    EXPECT_FLOAT_EQ(three->getDuration(), 6);
    CCFiniteTimeAction* spawn = CCSpawn::create(a, RecordingAction::create(2), RecordingAction::create(3), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3);
}

TEST_F(ActionTest, ReverseOfACompositeWithoutReversiblePartsIsNull) {
    auto moveTo = [] { return CCMoveTo::create(1, CCPoint(5, 5)); };
    auto moveBy = [] { return CCMoveBy::create(1, CCPoint(5, 5)); };
    struct Case { const char* name; CCFiniteTimeAction* action; bool reversible; };
    // The cases set To actions, which have no reverse, and composites or eases that hold one,
    // against wrappers made only of By, rotate and fade-in parts.
    const Case cases[] = {
        {"move to", moveTo(), false},
        {"scale to", CCScaleTo::create(1, 2), false},
        {"fade to", CCFadeTo::create(1, 10), false},
        {"sequence holding a move to", CCSequence::createWithTwoActions(moveBy(), moveTo()), false},
        {"spawn holding a scale to", CCSpawn::createWithTwoActions(CCScaleTo::create(1, 2), moveBy()), false},
        {"repeat of a fade to", CCRepeatForever::create(CCFadeTo::create(1, 0)), false},
        {"ease of a move to", CCEaseIn::create(moveTo(), 2), false},
        {"sequence of reversible parts", CCSequence::createWithTwoActions(moveBy(), CCRotateBy::create(1, 90)), true},
        {"spawn of reversible parts", CCSpawn::createWithTwoActions(moveBy(), CCFadeIn::create(2)), true},
        {"ease of a move by", CCEaseExponentialIn::create(moveBy()), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.action->reverse() != nullptr, c.reversible) << c.name;
}

TEST_F(ActionTest, ReversedMoveBringsTheNodeBack) {
    CCNode* node = CCNode::create();
    CCFiniteTimeAction* there = CCSequence::createWithTwoActions(CCMoveBy::create(1, CCPoint(10, 0)),
                                                                CCMoveBy::create(1, CCPoint(0, 4)));
    // The first dt is dropped, and 2 s covers both 1 s parts, leaving the node at (10, 4).
    runFrames(there, node, {0, 2});
    EXPECT_FLOAT_EQ(node->getPosition().x, 10);
    EXPECT_FLOAT_EQ(node->getPosition().y, 4);
    // The reverse needs two 1 s steps after the dropped dt to undo both moves and return to (0,
    // 0).
    runFrames(there->reverse(), node, {0, 1, 1});
    EXPECT_FLOAT_EQ(node->getPosition().x, 0);
    EXPECT_FLOAT_EQ(node->getPosition().y, 0);
}

TEST_F(ActionTest, PropertyActionsDriveTheNode) {
    FadingNode* node = new FadingNode();
    // The rotation starts at 10, so rotating by 90 reads 55 halfway and 100 at the end.
    node->setRotation(10);
    struct Case { const char* name; CCFiniteTimeAction* action; float (*read)(FadingNode*); float half, end; };
    // All cases share one node, so each starts where the last one left it: fade to 55 begins at
    // the 255 left by fade in, so halfway is 155.
    const Case cases[] = {
        {"rotate by", CCRotateBy::create(2, 90), [](FadingNode* n) { return n->getRotation(); }, 55, 100},
        {"scale to", CCScaleTo::create(2, 3), [](FadingNode* n) { return n->getScaleY(); }, 2, 3},
        {"fade out", CCFadeOut::create(2), [](FadingNode* n) { return float(n->getOpacity()); }, 127, 0},
        {"fade in", CCFadeIn::create(2), [](FadingNode* n) { return float(n->getOpacity()); }, 127, 255},
        {"fade to", CCFadeTo::create(2, 55), [](FadingNode* n) { return float(n->getOpacity()); }, 155, 55},
        {"move to", CCMoveTo::create(2, CCPoint(8, 0)), [](FadingNode* n) { return n->getPosition().x; }, 4, 8},
    };
    for (const Case& c : cases) {
        // After the dropped first dt, 1 s of a 2 s action gives the half value; the next 1 s step
        // ends it.
        runFrames(c.action, node, {0, 1});
        EXPECT_FLOAT_EQ(c.read(node), c.half) << c.name;
        c.action->step(1);
        EXPECT_FLOAT_EQ(c.read(node), c.end) << c.name;
    }
    // A node without colour is left alone by fades.
    CCNode* plain = CCNode::create();
    runFrames(CCFadeOut::create(1), plain, {0, 1});
    node->release();
}

TEST_F(ActionTest, CopiesRunLikeTheOriginal) {
    CCMoveBy* move = CCMoveBy::create(1, CCPoint(3, 0));
    move->setTag(5);
    CCFiniteTimeAction* sequence = CCSequence::createWithTwoActions(move, CCRotateBy::create(1, 30));
    // copy returns an object the caller owns, so it is autoreleased; the tag set on move carries
    // over to its copy.
    CCAction* copy = static_cast<CCAction*>(sequence->copy()->autorelease());
    CCAction* moveCopy = static_cast<CCAction*>(move->copy()->autorelease());
    EXPECT_EQ(moveCopy->getTag(), 5);
    CCNode* node = CCNode::create();
    runFrames(copy, node, {0, 2});
    EXPECT_FLOAT_EQ(node->getPosition().x, 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    // Not autoreleased, so it is released by hand at the end; the bounce ease ends at full
    // progress, adding 1 to x for a total of 4.
    CCAction* easeCopy = static_cast<CCAction*>(CCEaseBounceOut::create(CCMoveBy::create(1, CCPoint(1, 0)))->copy());
    runFrames(easeCopy, node, {0, 1});
    EXPECT_FLOAT_EQ(node->getPosition().x, 4);
    easeCopy->release();
}

// ---------------------------------------------------------------- manager

TEST_F(ActionTest, ActionRemovingItselfSurvivesItsStep) {
    std::vector<std::string> log;
    CCNode* node = runningNode();
    // With the pool drained, the step's later write to m_steps shows whether the action outlived
    // its own removal.
    node->runAction(HookAction::create(&log, "self", [](HookAction* a) { a->getTarget()->stopAction(a); }));
    node->runAction(HookAction::create(&log, "next", nullptr));
    drainPool();  // the manager now holds the only references
    tick(0.1f);
    // The action after the removed one is still stepped and asked in the same frame, and one
    // action remains.
    EXPECT_EQ(join(log), "self step | next step | next isDone") << "no isDone or stop for the removed action";
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->onExit();
}

TEST_F(ActionTest, RemovingAnEarlierActionDoesNotSkipTheNext) {
    std::vector<std::string> log;
    CCNode* node = runningNode();
    HookAction* first = HookAction::create(&log, "first", nullptr);
    node->runAction(first);
    // The remover stops first, which was already stepped this frame; last must still get its turn
    // rather than be skipped as if the list had shifted.
    node->runAction(HookAction::create(&log, "remover", [first](HookAction* a) { a->getTarget()->stopAction(first); }));
    node->runAction(HookAction::create(&log, "last", nullptr));
    tick(0.1f);
    EXPECT_EQ(join(log), "first step | first isDone | remover step | remover isDone | last step | last isDone");
    node->stopAllActions();
}

TEST_F(ActionTest, ActionsAddedDuringAStep) {
    struct Case { const char* name; bool stopAllFirst; const char* firstFrame; unsigned int count; };
    const Case cases[] = {
        {"appended action runs in the same frame", false, "spawner step | spawner isDone | new step | new isDone", 2},
        {"after stopping all, the new action waits a frame", true, "spawner step", 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        CCNode* node = runningNode();
        bool spawned = false;
        node->runAction(HookAction::create(&log, "spawner", [&](HookAction* a) {
            if (spawned)
                return;
            spawned = true;
            CCNode* target = a->getTarget();
            if (c.stopAllFirst)
                target->stopAllActions();
            target->runAction(HookAction::create(&log, "new", nullptr));
        }));
        tick(0.1f);
        EXPECT_EQ(join(log), c.firstFrame) << c.name;
        EXPECT_EQ(node->numberOfRunningActions(), c.count) << c.name;
        log.clear();
        tick(0.1f);
        EXPECT_NE(join(log).find("new step"), std::string::npos) << c.name << ": entry kept";
        node->stopAllActions();
        node->onExit();
    }
}

TEST_F(ActionTest, TargetLeavesTheManagerWithItsLastAction) {
    CCNode* other = runningNode();
    other->retain();
    other->runAction(CCDelayTime::create(5));
    const unsigned int withAction = other->retainCount();
    std::vector<std::string> log;
    CCNode* node = runningNode();
    // Stops another node's actions during this node's step, to see when that node's entry and its
    // reference go.
    node->runAction(HookAction::create(&log, "h", [other](HookAction*) { other->stopAllActions(); }));
    tick(0.1f);
    EXPECT_EQ(other->retainCount(), withAction - 1) << "the entry of the other node is deleted at once";
    other->release();
    node->stopAllActions();
}

TEST_F(ActionTest, TagsPickTheLowestIndex) {
    CCNode* node = runningNode();
    CCAction* a = CCDelayTime::create(1);
    CCAction* b = CCDelayTime::create(1);
    a->setTag(3);
    b->setTag(3);
    node->runAction(a);
    node->runAction(b);
    // Two actions share tag 3; the lookup finds the one added first, and stopping by tag removes
    // only that one.
    EXPECT_EQ(node->getActionByTag(3), a);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), b);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    node->stopActionByTag(4);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
}

TEST_F(ActionTest, FinishedActionsAreStoppedAndRemoved) {
    std::vector<std::string> log;
    CCNode* node = runningNode();
    // A 0.5 s action: the first tick's dt is dropped (update 0), the second tick covers it all
    // (update 1), and then it is stopped and removed.
    node->runAction(RecordingAction::create(0.5f, &log, "r"));
    tick(0.1f);
    tick(0.5f);
    EXPECT_EQ(join(log), "r start | r update 0 | r update 1 | r stop");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}
