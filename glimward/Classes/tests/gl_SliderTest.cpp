/*
 * Tests a slider that is built aimed at a Listener and centred at (240, 160) in the touch test's
 * scene. `pass` moves `finger1` to a point, then hands the slider the phase through the same touch
 * handlers its owner would call. Its groove runs from x −100 at value 0 to x 100 at value 1,
 * relative to the slider, and `thumbAt` turns the thumb's place into a screen point. The tests
 * check that `setValue` places the thumb unclamped and reports nothing, and that a touch beside
 * the thumb is refused. They also check that drags clamp to 0..1, and what the listener hears with
 * and without live dragging.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MenuTouchTest.h"
#include "Slider.h"

namespace glimward::test {
namespace {

// Records the value of every report of the thumb.
class Listener : public NSObject {
public:
    // The sender is the thumb, not the slider, and its value is read at the moment of the report.
    void changed(NSObject* sender) { values.push_back(static_cast<SliderThumb*>(sender)->value()); }
    std::vector<float> values;
};

class SliderTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        slider_ = Slider::sliderWithTarget(&listener_, &Listener::changed);
        ASSERT_NE(slider_, nullptr);
        slider_->setPosition(CGPointMake(240, 160));
        scene_->addChild(slider_);
    }
    // Passes a phase of the finger to the slider the way its owner does.
    bool pass(Phase phase, CGPoint at) {
        // Touch points have their origin at the top of a 320-point-high screen, so y is flipped:
        // (30, 170) becomes (30, 150).
        finger1.moveTo(CGPoint{at.x, 320 - at.y});
        // Only the began phase returns the slider's answer on whether it takes the touch; moved
        // and ended always give true here.
        if (phase == kBegan) return slider_->ccTouchBegan(&finger1, nullptr);
        if (phase == kMoved) slider_->ccTouchMoved(&finger1, nullptr);
        if (phase == kEnded) slider_->ccTouchEnded(&finger1, nullptr);
        return true;
    }
    // The thumb's x is relative to the slider at 240; y is fixed at 160 because the thumb's y
    // stays 0.
    CGPoint thumbAt() const { return CGPointMake(240 + slider_->thumb()->position().x, 160); }

    Listener listener_;
    Slider* slider_ = nullptr;
};

TEST_F(SliderTest, TheValueIsTheThumbsPlaceAlongTheGrooveAndSetValueDoesNotClamp) {
    struct Case { float value, x; };
    // Each pair keeps x = 200·value − 100: 0.25 gives −50, and 1.5 gives 200, past the groove's
    // end.
    for (const Case& c : {Case{0.25f, -50}, {0, -100}, {1, 100}, {1.5f, 200}, {-0.5f, -200}}) {
        slider_->setValue(c.value);
        EXPECT_FLOAT_EQ(slider_->thumb()->position().x, c.x) << c.value;
        EXPECT_FLOAT_EQ(slider_->value(), c.value);
        EXPECT_FLOAT_EQ(slider_->thumb()->position().y, 0);
    }
    EXPECT_TRUE(listener_.values.empty()) << "setting the value reports nothing";
}

TEST_F(SliderTest, ATouchBesideTheThumbIsNotTakenAndTheThumbDoesNotJump) {
    slider_->setValue(0.5f);
    // At value 0.5 the thumb sits at x 0, so this point is 60 points to its right.
    EXPECT_FALSE(pass(kBegan, CGPointMake(240 + 60, 160)));
    EXPECT_FLOAT_EQ(slider_->value(), 0.5f);
    EXPECT_TRUE(listener_.values.empty());
}

TEST_F(SliderTest, DragsClampAtBothEnds) {
    slider_->setValue(1.5f);
    ASSERT_TRUE(pass(kBegan, thumbAt()));
    EXPECT_FLOAT_EQ(slider_->value(), 1) << "a drag clamps the unclamped value";
    // x 30 lies 210 points left of the slider's centre, beyond the −100 end, so the value clamps
    // to 0 even though the finger is also 10 points off the groove line.
    pass(kMoved, CGPointMake(30, 170));
    EXPECT_FLOAT_EQ(slider_->value(), 0);
    pass(kMoved, CGPointMake(470, 150));
    EXPECT_FLOAT_EQ(slider_->value(), 1);
    EXPECT_FLOAT_EQ(slider_->thumb()->position().y, 0);
    pass(kEnded, CGPointMake(470, 150));
    EXPECT_FLOAT_EQ(listener_.values.back(), 1);
}

TEST_F(SliderTest, LiveDraggingReportsTheStartEveryMoveAndTheEndElseOnlyTheEnd) {
    for (bool live : {true, false}) {
        listener_.values.clear();
        slider_->setValue(0.5f);
        slider_->setLiveDragging(live);
        EXPECT_EQ(slider_->liveDragging(), live);
        ASSERT_TRUE(pass(kBegan, thumbAt()));
        pass(kMoved, CGPointMake(240 + 20, 160));
        pass(kMoved, CGPointMake(240 + 40, 160));
        pass(kEnded, CGPointMake(240 + 40, 160));
        // When live, the began phase reports 0.5, each 20-point move adds 0.1 (0.6, then 0.7), and
        // the end reports 0.7 again; otherwise only the end's 0.7 is heard.
        const std::vector<float> expected =
            live ? std::vector<float>{0.5f, 0.6f, 0.7f, 0.7f} : std::vector<float>{0.7f};
        ASSERT_EQ(listener_.values.size(), expected.size()) << live;
        // The values are compared within 1e-4 because the steps are float arithmetic and need not
        // land exactly on 0.6 or 0.7.
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(listener_.values[i], expected[i], 1e-4) << live;
        EXPECT_FALSE(slider_->thumb()->isSelected()) << "let go";
    }
}

}  // namespace
}  // namespace glimward::test
