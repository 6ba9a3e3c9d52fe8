// The volume slider on a real view: drags map to 0..1 and stop at the ends, a touch beside the
// thumb does nothing, the callback runs on every move and once more on release, the bar follows.
#include "PanelTestSupport.h"

#include "CCSprite.h"
#include "Slider.h"

using namespace engine;

namespace {

class Owner : public CCObject {
public:
    // Records the value each time the slider calls back, read from the sender cast to SliderThumb.
    void onValue(CCObject* sender) { values.push_back(static_cast<SliderThumb*>(sender)->getValue()); }
    std::vector<float> values;
};

class SliderTest : public PanelTestFixture {
protected:
    // Builds a slider that reports to the fixture's owner, sets its value and places it at the
    // window's centre.
    Slider* placed(float value) {
        Slider* slider = Slider::create(&owner, menu_selector(Owner::onValue));
        EXPECT_NE(slider, nullptr);
        slider->setValue(value);
        slider->setPosition(CCPoint(win().width / 2, win().height / 2));
        scene->addChild(slider);
        return slider;
    }
    CCPoint thumbPoint(Slider* slider) { return centreOf(slider->getTouchLogic()->getThumb()); }
    // A point on the slider's own line, dx points right of its centre; at value 0.5 the thumb sits
    // exactly there.
    CCPoint trackPoint(Slider* slider, float dx) {
        return CCPoint(slider->getPosition().x + dx, slider->getPosition().y);
    }

    Owner owner;
};

}  // namespace

TEST_F(SliderTest, DragsMapToValuesAndStopAtTheEnds) {
    struct Case {
        float dx, value;
    };
    // On the phone the track runs ±100 points around the centre, so value = 0.5 + dx / 200: 60
    // gives 0.8, and -300 or 400 are held at 0 and 1.
    for (const Case& c : {Case{-100, 0}, {-50, 0.25f}, {0, 0.5f}, {60, 0.8f}, {100, 1}, {-300, 0}, {400, 1}}) {
        Slider* slider = placed(0.5f);
        owner.values.clear();
        touch(CCTOUCHBEGAN, thumbPoint(slider));
        touch(CCTOUCHMOVED, trackPoint(slider, c.dx));
        EXPECT_FLOAT_EQ(slider->getValue(), c.value) << "dx " << c.dx;
        touch(CCTOUCHENDED, trackPoint(slider, c.dx));
        ASSERT_EQ(owner.values.size(), 2u) << "once for the move, once for the release";
        EXPECT_FLOAT_EQ(owner.values[1], c.value);
        EXPECT_NEAR(slider->getBar()->getTextureRect().size.width, c.value * slider->getBarWidth(), 1e-3);
        // Removing the slider keeps the next case's touch from reaching an old one.
        slider->removeFromParentAndCleanup(true);
    }
}

TEST_F(SliderTest, OnPadTheTrackIsTwiceAsLongWithTheSameValues) {
    reattachPanels(true);
    struct Case {
        float value, x;
    };
    // On pad the thumb sits at (value − 0.5) × 400, so 0.25 gives -100.
    for (const Case& c : {Case{0, -200}, {0.25f, -100}, {1, 200}}) {
        Slider* slider = placed(c.value);
        EXPECT_FLOAT_EQ(slider->getTouchLogic()->getThumb()->getPosition().x, c.x);
        EXPECT_FLOAT_EQ(slider->getValue(), c.value);
        slider->removeFromParentAndCleanup(true);
    }
    for (const Case& c : {Case{0, -600}, {1, 600}}) {
        Slider* slider = placed(0.5f);
        touch(CCTOUCHBEGAN, thumbPoint(slider));
        touch(CCTOUCHMOVED, trackPoint(slider, c.x));
        EXPECT_FLOAT_EQ(slider->getValue(), c.value) << "held at the end";
        touch(CCTOUCHENDED, trackPoint(slider, c.x));
        slider->removeFromParentAndCleanup(true);
    }
}

TEST_F(SliderTest, HalfPutsTheThumbInTheMiddleAndTheBarAtHalfWidth) {
    Slider* slider = placed(0.5f);
    EXPECT_FLOAT_EQ(slider->getTouchLogic()->getThumb()->getPosition().x, 0);
    EXPECT_FLOAT_EQ(slider->getBar()->getTextureRect().size.width, slider->getBarWidth() / 2);
    // A value below 0 must leave a bar of width 0, never a negative one.
    slider->setValue(-1);
    EXPECT_FLOAT_EQ(slider->getBar()->getTextureRect().size.width, 0) << "never an inverted bar";
}

TEST_F(SliderTest, ATouchBesideTheThumbDoesNothing) {
    Slider* slider = placed(0.5f);
    // Sixty points right of a thumb at the centre misses it; the touch is ignored and no callback
    // runs.
    touch(CCTOUCHBEGAN, trackPoint(slider, 60));
    touch(CCTOUCHMOVED, trackPoint(slider, 80));
    touch(CCTOUCHENDED, trackPoint(slider, 80));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(owner.values.empty());
}

TEST_F(SliderTest, EveryMoveAndTheReleaseRunTheCallbackEvenFarFromTheThumb) {
    Slider* slider = placed(0.0f);
    touch(CCTOUCHBEGAN, thumbPoint(slider));
    for (int i = 1; i <= 5; ++i) touch(CCTOUCHMOVED, trackPoint(slider, -100 + 20 * i));
    // Starting at 0, the thumb is dragged from -80 to 0 in five moves; the release at (5, 5), far
    // off the track, still reports 0.5, the value from the last move, as the sixth call.
    touch(CCTOUCHENDED, CCPoint(5, 5));
    ASSERT_EQ(owner.values.size(), 6u);
    EXPECT_FLOAT_EQ(owner.values.back(), 0.5f);
}
