// The view's five touch slots: platform touches become CCTouch objects with slot ids, and a
// lost or surplus touch never costs a slot for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCEGLViewProtocol.h"
#include "CCSet.h"
#include "CCTouch.h"

namespace {

using namespace engine;

// Stub overrides of the platform hooks, so the protocol's touch handling runs with no window;
// isOpenGLReady reports true so nothing waits on a context.
class TestView : public CCEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// Records each delivery as "<phase> id@x,y ..." with touches in slot order.
class Recorder : public EGLTouchDelegate {
public:
    std::vector<std::string> deliveries;
    void touchesBegan(CCSet* set, CCEvent*) override { record("began", set); }
    void touchesMoved(CCSet* set, CCEvent*) override { record("moved", set); }
    void touchesEnded(CCSet* set, CCEvent*) override { record("ended", set); }
    void touchesCancelled(CCSet* set, CCEvent*) override { record("cancelled", set); }

private:
    // Copies the set's touches and sorts them by slot id so the line never depends on set order.
    // For example, two touches in slots 0 and 1 at (1,10) give "began 0@1,10 1@1,10", and an empty
    // set gives just the phase word.
    void record(const char* phase, CCSet* set) {
        std::vector<CCTouch*> touches;
        for (CCObject* object : *set)
            touches.push_back(static_cast<CCTouch*>(object));
        std::sort(touches.begin(), touches.end(), [](CCTouch* a, CCTouch* b) { return a->getID() < b->getID(); });
        std::string line = phase;
        for (CCTouch* t : touches) {
            const CCPoint p = t->getLocationInView();
            line += " " + std::to_string(t->getID()) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y));
        }
        deliveries.push_back(line);
    }
};

class TouchSlotsTest : public ::testing::Test {
protected:
    void SetUp() override { view.setTouchDelegate(&recorder); }
    // Slots and the live count are static, so they are reset here; otherwise touches left live by
    // one test would shift the slot numbers the next test expects. Purging the pool releases the
    // autoreleased touches and sets.
    void TearDown() override {
        CCEGLViewProtocol::resetTouchSlots();
        CCPoolManager::purgePoolManager();
    }

    // Each phase has its own default x (1, 2, 3, 4), so a recorded location shows which handler
    // last set the touch; y is always 10.
    void begin(std::vector<int> ids, float x = 1) { call(&CCEGLViewProtocol::handleTouchesBegin, ids, x); }
    void move(std::vector<int> ids, float x = 2) { call(&CCEGLViewProtocol::handleTouchesMove, ids, x); }
    void end(std::vector<int> ids, float x = 3) { call(&CCEGLViewProtocol::handleTouchesEnd, ids, x); }
    void cancel(std::vector<int> ids, float x = 4) { call(&CCEGLViewProtocol::handleTouchesCancel, ids, x); }

    // Builds x and y arrays as long as ids and passes raw pointers to the chosen handler through
    // the member pointer.
    void call(void (CCEGLViewProtocol::*handler)(int, int[], float[], float[]), std::vector<int>& ids, float x) {
        std::vector<float> xs(ids.size(), x), ys(ids.size(), 10);
        (view.*handler)(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }

    TestView view;
    Recorder recorder;
};

// Ids 100 and 200 take slots 0 and 1. Ending 100 frees slot 0, and 300 then takes slot 0 rather
// than slot 2.
TEST_F(TouchSlotsTest, TouchesTakeTheLowestFreeSlot) {
    begin({100, 200});
    end({100});
    begin({300});
    const std::vector<std::string> expected = {"began 0@1,10 1@1,10", "ended 0@3,10", "began 0@1,10"};
    EXPECT_EQ(recorder.deliveries, expected);
}

// The repeated id 7 is expected to be skipped while 8 still gets slot 1, leaving two live touches.
TEST_F(TouchSlotsTest, ABeginForALiveIdIsIgnoredButItsNeighbourGetsASlot) {
    begin({7});
    begin({7, 8});
    EXPECT_EQ(recorder.deliveries.back(), "began 1@1,10");
    EXPECT_EQ(CCEGLViewProtocol::liveTouchCount(), 2);
}

// Ids 1, 2 and 3 take slots 0 to 2, and 4 and 5 take slots 3 and 4. Ids 6 and 7 find no slot, yet
// the began line still carries slots 3 and 4.
TEST_F(TouchSlotsTest, WithSlotsFullTheTouchesThatGotOneAreStillDelivered) {
    begin({1, 2, 3});
    begin({4, 5, 6, 7});
    EXPECT_EQ(recorder.deliveries.back(), "began 3@1,10 4@1,10") << "the sixth and seventh touches are dropped";
    EXPECT_EQ(CCEGLViewProtocol::liveTouchCount(), 5);
    move({4, 5});
    EXPECT_EQ(recorder.deliveries.back(), "moved 3@2,10 4@2,10");
    end({1, 2, 3, 4, 5});
    EXPECT_EQ(CCEGLViewProtocol::liveTouchCount(), 0);
}

// Unknown ids 99 and 98 are skipped while the live ids alongside them still end or cancel, so the
// count returns to 0.
TEST_F(TouchSlotsTest, AnUnknownIdInAnEndIsSkippedSoNoSlotIsLost) {
    begin({1, 2});
    end({99, 1, 2});
    EXPECT_EQ(recorder.deliveries.back(), "ended 0@3,10 1@3,10");
    EXPECT_EQ(CCEGLViewProtocol::liveTouchCount(), 0);
    begin({3});
    cancel({98, 3});
    EXPECT_EQ(recorder.deliveries.back(), "cancelled 0@4,10");
    EXPECT_EQ(CCEGLViewProtocol::liveTouchCount(), 0);
    end({97});
    EXPECT_EQ(recorder.deliveries.back(), "ended") << "an end with nothing to end still reports an empty set";
}

// The test expects one unknown id to suppress the whole move, including the live id 1.
TEST_F(TouchSlotsTest, AMoveWithAnUnknownIdDeliversNothing) {
    begin({1});
    const size_t before = recorder.deliveries.size();
    move({1, 42});
    EXPECT_EQ(recorder.deliveries.size(), before);
}

// Keep captures the first touch of the moved set; the previous x is begin's 1 and the current x is
// 40.
TEST_F(TouchSlotsTest, UpdatesKeepThePreviousPoint) {
    begin({5});
    CCTouch* seen = nullptr;
    struct Keep : EGLTouchDelegate {
        CCTouch** out;
        void touchesBegan(CCSet*, CCEvent*) override {}
        void touchesMoved(CCSet* set, CCEvent*) override { *out = static_cast<CCTouch*>(*set->begin()); }
        void touchesEnded(CCSet*, CCEvent*) override {}
        void touchesCancelled(CCSet*, CCEvent*) override {}
    } keep;
    keep.out = &seen;
    view.setTouchDelegate(&keep);
    move({5}, 40);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getPreviousLocationInView().x, 1.0f);
    EXPECT_EQ(seen->getLocationInView().x, 40.0f);
}

// A 960x640 frame with a 480x320 design gives scale 2 and a port over the whole frame. A touch at
// view (100,10) therefore reaches the delegate as 50,5.
TEST_F(TouchSlotsTest, DesignResolutionScalesTheViewPortAndTouches) {
    view.setDesignResolutionSize(0, 320);
    EXPECT_EQ(view.getSize().width, 0.0f) << "a zero side changes nothing";
    view.setFrameSize(960, 640);
    view.setDesignResolutionSize(480, 320);
    EXPECT_EQ(view.getContentScaleFactor(), 2.0f);
    const CCRect port = view.getViewPortRect();
    EXPECT_EQ(port.origin.x, 0.0f);
    EXPECT_EQ(port.size.width, 960.0f);
    EXPECT_EQ(port.size.height, 640.0f);
    EXPECT_EQ(view.getSize().width, 480.0f);
    begin({1}, 100);
    EXPECT_EQ(recorder.deliveries.back(), "began 0@50,5");
}

// A 60-character name is cut to 50, and an empty name leaves the stored name as it was.
TEST_F(TouchSlotsTest, ViewNamesKeepFiftyCharacters) {
    view.setViewName(std::string(60, 'x').c_str());
    EXPECT_EQ(std::string(view.getViewName()), std::string(50, 'x'));
    view.setViewName("");
    EXPECT_EQ(std::string(view.getViewName()), std::string(50, 'x'));
}

}  // namespace
