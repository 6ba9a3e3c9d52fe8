// The counter label's steps and texts, the button sprite's sizing rules and the content layer's
// reports to its cells, with real fonts and images of the generated bundle.
#include "ButtonSprite.h"
#include "CCContentLayer.h"
#include "CCCounterLabel.h"
#include "WidgetTestFixture.h"

#include "CCScale9Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class WidgetKitTest : public WidgetTestFixture {
protected:
    // One 1/30 s step of every scheduled timer.
    void tick() { director->getScheduler()->update(1.0f / 30.0f); }

    CCCounterLabel* runningCounter(int start, int mode) {
        CCCounterLabel* label = CCCounterLabel::labelWithString("", "goldFont.fnt", start, mode);
        EXPECT_NE(label, nullptr);
        // Adding the label to the scene makes it run; a null label is not added.
        if (label) scene->addChild(label);
        return label;
    }
    // The texts shown after each tick until the counter stops (the stopping tick adds nothing).
    std::vector<std::string> countTexts(CCCounterLabel* label, int maxTicks = 40) {
        std::vector<std::string> texts;
        tick();  // a new timer starts its clock on its first step
        // The loop ends at maxTicks or once the label stops running.
        for (int i = 0; i < maxTicks && label->isRunning(); ++i) {
            const std::string before = label->getString();
            tick();
            // Only texts from ticks after which the counter is still running are recorded.
            if (label->isRunning())
                texts.push_back(label->getString());
            else
                EXPECT_EQ(label->getString(), before) << "the stopping tick changes nothing";
        }
        return texts;
    }
};

TEST_F(WidgetKitTest, CounterShowsTheFormattedStartAtOnce) {
    struct Case {
        int start, mode;
        const char* text;
    };
    // Mode 2 prints the count divided by 100 with two decimals (1234 gives 12.34, -5 gives -0.05),
    // while modes 0 and 1 print the plain integer; the string argument is replaced by this text.
    for (const Case& c : {Case{0, 2, "0.00"}, {1234, 2, "12.34"}, {-5, 2, "-0.05"}, {42, 0, "42"}, {7, 1, "7"}}) {
        CCCounterLabel* label = CCCounterLabel::labelWithString("ignored", "goldFont.fnt", c.start, c.mode);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getString(), c.text);
        EXPECT_EQ(label->currentCount(), c.start);
        EXPECT_FALSE(label->isRunning());
    }
    // A missing font yields no label.
    EXPECT_EQ(CCCounterLabel::labelWithString("", "noSuchFont.fnt", 0, 0), nullptr);
}

TEST_F(WidgetKitTest, CounterStepsInAboutTenTicksAndLandsOnTheTarget) {
    CCCounterLabel* up = runningCounter(0, 2);
    up->setTargetCount(1234);
    // The step is the difference divided by 10, truncated: 1234 / 10 gives 123, so ten steps reach
    // 12.30 and the eleventh lands exactly on 12.34.
    EXPECT_EQ(up->getStepSize(), 123);
    const std::vector<std::string> upTexts = countTexts(up);
    const std::vector<std::string> expectedUp = {"1.23", "2.46", "3.69",  "4.92",  "6.15", "7.38",
                                                 "8.61", "9.84", "11.07", "12.30", "12.34"};
    EXPECT_EQ(upTexts, expectedUp);
    EXPECT_EQ(up->currentCount(), 1234);

    CCCounterLabel* down = runningCounter(50, 0);
    down->setTargetCount(0);
    // From 50 down to 0 in steps of -5 takes ten ticks, showing 45 to 0.
    EXPECT_EQ(down->getStepSize(), -5);
    const std::vector<std::string> downTexts = countTexts(down);
    ASSERT_EQ(downTexts.size(), 10u);
    EXPECT_EQ(downTexts.front(), "45");
    EXPECT_EQ(downTexts.back(), "0");

    CCCounterLabel* small = runningCounter(0, 0);
    small->setTargetCount(15);
    // A difference of 15 gives a step of 1, so the count takes 15 ticks.
    EXPECT_EQ(small->getStepSize(), 1);
    EXPECT_EQ(countTexts(small).size(), 15u);

    CCCounterLabel* few = runningCounter(10, 0);
    few->setTargetCount(3);
    // A difference of -7 divides to 0, but the step is expected to be -1, so the count takes 7
    // ticks.
    EXPECT_EQ(few->getStepSize(), -1);
    EXPECT_EQ(countTexts(few).size(), 7u);
}

TEST_F(WidgetKitTest, ATargetEqualToTheShownValueHasStepZeroAndStopsOnTheFirstTick) {
    CCCounterLabel* label = runningCounter(300, 0);
    label->setTargetCount(300);
    // An equal target gives step 0, yet the label stays running until the first counting tick
    // stops it without changing the text.
    EXPECT_EQ(label->getStepSize(), 0);
    EXPECT_TRUE(label->isRunning());
    EXPECT_TRUE(countTexts(label).empty());
    EXPECT_FALSE(label->isRunning());
    EXPECT_STREQ(label->getString(), "300");
}

// Counts its own per-frame updates, to see what disabling the counter removes.
class CountingLabel : public CCCounterLabel {
public:
    // The override only counts calls, so the counting seen in the test runs on a separately
    // scheduled step.
    void update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(WidgetKitTest, DisablingStopsCountingAndEverySelectorEnablingResumes) {
    CountingLabel* label = new CountingLabel();
    ASSERT_TRUE(label->initWithString("", "goldFont.fnt", 0, 0));
    label->autorelease();
    scene->addChild(label);
    // The per-frame update is scheduled so there is one for disableCounter to remove.
    label->scheduleUpdate();
    label->setTargetCount(100);
    tick();
    tick();
    // Two ticks give only one step of 10: the first tick starts the timer's clock.
    EXPECT_EQ(label->currentCount(), 10);
    label->disableCounter();
    const int updates = label->updates;
    tick();
    tick();
    EXPECT_EQ(label->currentCount(), 10);
    EXPECT_EQ(label->updates, updates) << "the per-frame update went too";

    label->enableCounter();
    tick();
    tick();
    // The rescheduled timer again spends its first tick starting its clock, then adds one step of
    // 10.
    EXPECT_EQ(label->currentCount(), 20) << "the step kept from the target";
}

// A height of 0 leaves the button's height to the text; maxLen 0 sets no width limit.
struct ButtonCase {
    const char* name;
    const char* text;
    int maxLen, minLen;
    float maxScale;
    bool lockW;
    const char* font;
    float height;
};

TEST_F(WidgetKitTest, ButtonSpriteSizesItselfToItsTextWithinItsLimits) {
    const ButtonCase cases[] = {
        {"fits", "OK", 0, 0, 1.0f, false, "goldFont.fnt", 0},
        {"too long shrinks", "A rather long button text", 60, 0, 1.0f, false, "goldFont.fnt", 0},
        {"locked short", "Go", 90, 0, 1.0f, true, "goldFont.fnt", 0},
        {"locked long", "A rather long button text", 90, 0, 1.0f, true, "goldFont.fnt", 0},
        {"max scale", "Go", 0, 0, 0.5f, false, "goldFont.fnt", 0},
        {"min width", "Go", 0, 100, 1.0f, false, "goldFont.fnt", 0},
        {"fixed height", "Go", 0, 0, 1.0f, false, "goldFont.fnt", 50},
        {"big font", "Play", 0, 0, 1.0f, false, "bigFont.fnt", 0},
    };
    for (bool pad : {false, true}) {
        // The second pass reruns every case after reattach(true), with k taken again from f().
        if (pad) reattach(true);
        const float k = f();
        for (const ButtonCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pad ? " (pad)" : " (phone)"));
            ButtonSprite* button = ButtonSprite::create(c.text, c.maxLen, c.minLen, c.maxScale, c.lockW, c.font,
                                                        "buttonBG2.png", c.height);
            ASSERT_NE(button, nullptr);
            // A plain label with the same text and font gives the unscaled text size that the
            // expectations are worked out from.
            CCLabelBMFont* reference = CCLabelBMFont::create(c.text, c.font);
            ASSERT_NE(reference, nullptr);
            const CCSize text = reference->getContentSize();
            float scale = 1.0f;
            // A text wider than maxLen is scaled down to fit it, e.g. maxLen 60 against a width of
            // 120 gives 0.5; the result is then capped by maxScale.
            if (c.maxLen > 0 && text.width > c.maxLen) scale = c.maxLen / text.width;
            scale = std::min(scale, c.maxScale);
            // A locked width is maxLen even when the text is narrower; otherwise it is the scaled
            // text width, but at least minLen.
            const float width = c.lockW ? c.maxLen : std::max(text.width * scale, float(c.minLen));
            // The padding is 16 * k across and 4 * k up and down, unless a fixed height is given.
            const float height = c.height != 0 ? c.height : text.height + 4 * k;

            EXPECT_FLOAT_EQ(button->getLabel()->getScale(), scale);
            EXPECT_FLOAT_EQ(button->getContentSize().width, width + 16 * k);
            EXPECT_FLOAT_EQ(button->getContentSize().height, height);
            EXPECT_FLOAT_EQ(button->getBackground()->getContentSize().width, width + 16 * k);
            // Only labels in bigFont.fnt are expected to sit k left of the centre.
            const float shift = std::string(c.font) == "bigFont.fnt" ? -k : 0.0f;
            EXPECT_FLOAT_EQ(button->getLabel()->getPosition().x, (width + 16 * k) / 2 + shift);
            EXPECT_FLOAT_EQ(button->getLabel()->getPosition().y, height / 2);
            EXPECT_FLOAT_EQ(button->getBackground()->getPosition().x, (width + 16 * k) / 2);
        }
    }
}

TEST_F(WidgetKitTest, ButtonSpriteRelaysOutOnNewTextAndColoursBothParts) {
    ButtonSprite* button = ButtonSprite::create("OK");
    ASSERT_NE(button, nullptr);
    const float shortWidth = button->getContentSize().width;
    button->setString("Much longer text");
    EXPECT_EQ(button->getString(), "Much longer text");
    EXPECT_STREQ(button->getLabel()->getString(), "Much longer text");
    EXPECT_GT(button->getContentSize().width, shortWidth);

    button->setColor(ccColor3B{10, 20, 30});
    EXPECT_EQ(button->getLabel()->getColor().g, 20);
    EXPECT_EQ(button->getBackground()->getColor().b, 30);

    // A missing background image yields no button.
    EXPECT_EQ(ButtonSprite::create("OK", 0, 0, 1, false, "goldFont.fnt", "noSuchImage.png", 0), nullptr);
}

// A cell that counts the content layer's reports.
class ReportingCell : public CCNode, public CCContentLayerItem {
public:
    void updateVisibility() override { ++reports; }
    int reports = 0;
};

TEST_F(WidgetKitTest, MovingTheContentLayerAsksEveryCellAboutItsVisibility) {
    // A colour with alpha 0 gives the layer an opacity of 0.
    CCContentLayer* content = CCContentLayer::create(ccColor4B{128, 128, 128, 0}, 200, 400);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getOpacity(), 0);
    EXPECT_FLOAT_EQ(content->getContentSize().height, 400);
    // These cells live on the stack, and removeAllChildrenWithCleanup at the end means the layer
    // holds none of them when they go out of scope.
    ReportingCell cells[2];
    CCNode* plain = CCNode::create();
    content->addChild(&cells[0]);
    content->addChild(plain);
    content->addChild(&cells[1]);
    content->setPosition(CCPoint(0, -35));
    // Each of the two setPosition forms sends one report to each item cell, making 2 apiece; the
    // plain node, which is not an item, receives none.
    content->setPosition(0, -40);
    EXPECT_FLOAT_EQ(content->getPosition().y, -40);
    EXPECT_EQ(cells[0].reports, 2);
    EXPECT_EQ(cells[1].reports, 2);
    content->removeAllChildrenWithCleanup(true);
}

}  // namespace
