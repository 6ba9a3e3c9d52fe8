/*
 * Exercises small UI helpers against a bundle fixture: the thousands formatter, the counting
 * label, button sizing and its menu item, opacity passed to children, the drop actions, row
 * alignment, outlined menu text and UUID shape. The canvas fixture points file lookups at the
 * widget bundle and clears the bitmap-font cache afterwards so cached fonts do not reach the next
 * test. Counter tests advance the clock one count interval per tick and keep only the texts that
 * changed. The outline test needs a running director, because render textures draw through its
 * projection.
 */
#include <GLES/gl.h>

#include <string>
#include <vector>

#include "ButtonSprite.h"
#include "base/CCArray.h"
#include "CCCounterLabel.h"
#include "support/CCFileUtils.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "CCLayerColorBlank.h"
#include "CCMenuItemFontWithStroke.h"
#include "CCMenuItemSpriteExtra.h"
#include "nodes/CCRenderTexture.h"
#include "CCSpriteScale9.h"
#include "DirectorGL.h"
#include "GLCanvas.h"
#include "GameToolbox.h"
#include "NumberFormatter.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

// A bundle whose "goldFont.fnt" advances 10 points a character, 10 high, and whose "buttonBG2.png"
// is a 64 x 64 grid picture.
const std::string kWidgetBundle = std::string(TEST_SOURCE_DIR) + "/fixtures/widgets";

struct Listener : NSObject {
    // onDone counts calls for the action tests. onItem only gives menu items a selector to hold.
    // The listener is made with new and dropped with release().
    void onDone() { ++calls; }
    void onItem(NSObject*) {}
    int calls = 0;
};

class WidgetKitTest : public GLCanvasTest {
protected:
    // The bundle path is set after the base setup and cleared in TearDown, after the font cache
    // that was filled from it is purged.
    void SetUp() override {
        GLCanvasTest::SetUp();
        CCFileUtils::setBundlePath(kWidgetBundle);
    }
    void TearDown() override {
        CCLabelBMFont::purgeCachedData();
        CCFileUtils::setBundlePath("");
        GLCanvasTest::TearDown();
    }
    // The texts shown while counting: one entry per tick that changed it.
    static std::vector<std::string> countFrames(CCCounterLabel* label, int ticks = 40) {
        // A tick that leaves the text as it was adds nothing, so equal texts in a row are never
        // recorded twice. Forty ticks covers the longest case, 11 changes.
        std::vector<std::string> shown;
        for (int i = 0; i < ticks; ++i) {
            const std::string before = label->string();
            tick(CCCounterLabel::kCountInterval);
            if (label->string() != before) shown.push_back(label->string());
        }
        return shown;
    }
};

TEST(NumberFormatter, GroupsDigitsInThreesWhateverTheLocale) {
    struct Case { int64_t in; const char* out; };
    const NumberFormatter formatter;
    // INT64_MIN has no positive counterpart in int64_t, and it must still format with every group
    // of three.
    for (const Case& c : {Case{0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234567, "-1,234,567"},
                          {INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(formatter.stringFromNumber(c.in), c.out) << c.in;
    // With '.' and 0 as arguments, no separator appears at all.
    EXPECT_EQ(NumberFormatter('.', 0).stringFromNumber(1234), "1234");
}

// The step is a tenth of the whole difference taken when the target is set, truncated, at least 1,
// and the last step is cut to reach the target. For 1000 to 880 that is 12 each tick. For 3 to 10
// it is 0.7, so 1. For 0 to 15 it is 1. For 0 to 105 it is 10, then a final 5.
TEST_F(WidgetKitTest, CounterStepsATenthOfTheDifferenceTruncated) {
    struct Case { int32_t from, to; int mode; std::vector<std::string> frames; };
    std::vector<std::string> fifteen, hundredFive;
    for (int i = 1; i <= 15; ++i) fifteen.push_back(std::to_string(i));
    for (int i = 10; i <= 100; i += 10) hundredFive.push_back(std::to_string(i));
    hundredFive.push_back("105");
    const Case cases[] = {
        {1000, 880, 1, {"988", "976", "964", "952", "940", "928", "916", "904", "892", "880"}},
        {3, 10, 0, {"4", "5", "6", "7", "8", "9", "10"}},
        {0, 15, 0, fifteen},
        {0, 105, 0, hundredFive},
    };
    for (const Case& c : cases) {
        CCCounterLabel* label = CCCounterLabel::labelWithString("start", "goldFont.fnt", c.from, c.mode);
        ASSERT_TRUE(label);
        label->onEnter();
        // The "start" text is replaced by the count at once. Mode 1 groups 1000 as "1,000", while
        // values under 1000 need no separator.
        EXPECT_EQ(label->string(), c.mode ? "1,000" : std::to_string(c.from));
        label->setTargetCount(c.to);
        EXPECT_EQ(countFrames(label), c.frames) << c.from << " -> " << c.to;
        EXPECT_FALSE(label->isCounting());
        EXPECT_EQ(label->currentCount(), c.to);
        label->onExit();
    }
}

TEST_F(WidgetKitTest, TheShownValueAsTargetStopsOnTheNextTick) {
    CCCounterLabel* label = CCCounterLabel::labelWithString("", "goldFont.fnt", 42, 0);
    label->onEnter();
    label->setTargetCount(42);
    // A new timer's first frame counts no time; the first count comes one interval later.
    tick(CCCounterLabel::kCountInterval);
    // One interval after the target is set, the label is still counting even though the target is
    // already shown.
    EXPECT_TRUE(label->isCounting());
    tick(CCCounterLabel::kCountInterval);
    EXPECT_FALSE(label->isCounting());
    EXPECT_EQ(label->string(), "42");
    label->onExit();
}

TEST_F(WidgetKitTest, ButtonsShrinkLongTextsAndAddTheirBorder) {
    struct Case { const char* text; int maxLen, minLen; bool lock; float labelScale, width; };
    // Letters are 10 points wide and the border adds 16. Twelve letters are 120, shrunk to the
    // limit of 90 (scale 0.75), giving 106. "abcd" is 40, giving 56. The lock widens it to the
    // limit, 106. minLen 80 gives 96. A limit of 0 never shrinks, giving 120 + 16 = 136.
    for (const Case& c : {Case{"abcdefghijkl", 90, 0, false, 0.75f, 106}, {"abcd", 90, 0, false, 1, 56},
                          {"abcd", 90, 0, true, 1, 106}, {"abcd", 90, 80, false, 1, 96},
                          {"abcdefghijkl", 0, 0, false, 1, 136}}) {
        ButtonSprite* button = ButtonSprite::buttonSpriteWithString(c.text, c.maxLen, c.minLen, 1.0f, c.lock);
        ASSERT_TRUE(button);
        EXPECT_FLOAT_EQ(button->label()->scale(), c.labelScale) << c.text;
        EXPECT_FLOAT_EQ(button->contentSize().width, c.width) << c.text;
        // Height is always 14, with the label 3 points up.
        EXPECT_FLOAT_EQ(button->contentSize().height, 14) << c.text;
        EXPECT_FLOAT_EQ(button->label()->position().y, 3) << c.text;
    }
    ButtonSprite* halfScale = ButtonSprite::buttonSpriteWithString("abcd", 90, 0, 0.5f, false);
    EXPECT_FLOAT_EQ(halfScale->label()->scale(), 0.5f);
    // Scale 0.5 halves the 40-point text to 20, plus the fixed 16 border, which gives 36.
    EXPECT_FLOAT_EQ(halfScale->contentSize().width, 36);
}

TEST_F(WidgetKitTest, AButtonInsideAPressItemResizesTheItem) {
    auto* listener = new Listener();
    ButtonSprite* button = ButtonSprite::buttonSpriteWithString("abcd", 90, 0, 1.0f, false);
    auto* item = CCMenuItemSpriteExtra::itemFromNormalSprite(button, nullptr, listener, &Listener::onItem);
    // Eight letters make 96 points with the border. The item takes that width and centres the
    // button at (48, 7), half of 96 x 14.
    button->setString("abcdefgh");
    EXPECT_FLOAT_EQ(item->contentSize().width, 96);
    EXPECT_FLOAT_EQ(button->position().x, 48);
    EXPECT_FLOAT_EQ(button->position().y, 7);
    listener->release();
}

TEST_F(WidgetKitTest, ChildOpacityReachesOnlyVisibleChildren) {
    CCLayerColorBlank* layer = CCLayerColorBlank::layerWithColor(ccColor4B{0, 0, 0, 0});
    CCSprite* shown = CCSprite::node();
    CCSprite* hidden = CCSprite::node();
    hidden->setVisible(false);
    layer->addChild(shown);
    layer->addChild(hidden);
    // A plain CCNode child is included so that setChildOpacity meets a child that is not a sprite.
    layer->addChild(CCNode::node());
    // The hidden sprite keeps its 255 opacity; only the shown one goes to 0.
    layer->setChildOpacity(0);
    EXPECT_EQ(shown->opacity(), 0);
    EXPECT_EQ(hidden->opacity(), 255);
}

TEST_F(WidgetKitTest, DropActionsFadeAndGrowThenCallOrRunTheEndAction) {
    auto* listener = new Listener();
    struct Case { bool withTarget, withEnd; float duration; int calls; };
    for (const Case& c : {Case{false, false, 0.5f, 0}, {true, false, 0.5f, 1}, {false, true, 0.75f, 1}}) {
        listener->calls = 0;
        CCSprite* sprite = CCSprite::node();
        sprite->setOpacity(0);
        sprite->setScale(0.2f);
        sprite->onEnter();
        CCFiniteTimeAction* drop =
            c.withEnd ? GameToolbox::getDropActionWDelay(
                            0.2f, 0.3f, CCCallFunc::actionWithTarget(listener, &Listener::onDone), 0.25f)
                      : GameToolbox::getDropActionWDelay(0.2f, 0.3f, c.withTarget ? listener : nullptr,
                                                         &Listener::onDone);
        // The two times add to 0.5 s. An end action adds its own 0.25 s, for 0.75 s. Sixty ticks,
        // one second, outlast both.
        EXPECT_FLOAT_EQ(drop->duration(), c.duration);
        sprite->runAction(drop);
        for (int i = 0; i < 60; ++i) tick(1.0f / 60);
        EXPECT_EQ(sprite->opacity(), 255);
        EXPECT_FLOAT_EQ(sprite->scale(), 1);
        // With a null target nothing is called, so no end is run.
        EXPECT_EQ(listener->calls, c.calls) << c.withTarget << c.withEnd;
        sprite->onExit();
    }
    listener->release();
}

TEST_F(WidgetKitTest, ARowIsCentredWithItsGaps) {
    CCArray* nodes = CCArray::array();
    for (float width : {20.0f, 80.0f, 60.0f}) {
        CCNode* node = CCNode::node();
        node->setContentSize(CGSize{width, 10});
        nodes->addObject(node);
    }
    static_cast<CCNode*>(nodes->objectAtIndex(1))->setScaleX(0.5f);
    // The widths in use are 20, 80 * 0.5 = 40 and 60. With two gaps of 10 the row is 140 wide, so
    // centred on 100 it starts at 30. That puts the centres at 30 + 10 = 40, 30 + 20 + 10 + 20 =
    // 80 and 80 + 20 + 10 + 30 = 140.
    GameToolbox::alignItemsHorisontally(nodes, 10, CGPoint{100, 50});
    const float expected[] = {40, 80, 140};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(static_cast<CCNode*>(nodes->objectAtIndex(i))->position().x, expected[i]) << i;
        EXPECT_FLOAT_EQ(static_cast<CCNode*>(nodes->objectAtIndex(i))->position().y, 50) << i;
    }
    // A null array and an empty one must both return without touching anything.
    GameToolbox::alignItemsHorisontally(nullptr, 10, CGPointZero);
    GameToolbox::alignItemsHorisontally(CCArray::array(), 10, CGPointZero);
}

// Render textures draw through the director's projection.
class StrokeTest : public DirectorGLTest {
protected:
    void TearDown() override {
        // Fonts cached for this test are purged before the director is torn down.
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
};

TEST_F(StrokeTest, OutlinedItemsDrawAGreyRingBehindTheirText) {
    ASSERT_TRUE(startDirector(320, 240, 1));
    auto* listener = new Listener();
    CCMenuItemFontWithStroke* item = CCMenuItemFontWithStroke::itemFromString("Go", listener, &Listener::onItem);
    ASSERT_TRUE(item);
    for (const char* text : {"Go", "Longer text"}) {
        // The second pass replaces the text, and the stroke must be rebuilt for the longer label.
        if (std::string(text) != "Go") item->setString(text);
        auto* stroke = dynamic_cast<CCRenderTexture*>(item->getChildByTag(CCMenuItemFontWithStroke::kStrokeTag));
        ASSERT_TRUE(stroke) << text;
        EXPECT_EQ(stroke->zOrder(), -1);
        const CGSize labelTexture = static_cast<CCLabelTTF*>(item->label())->texture()->contentSize();
        // The stroke texture is 4 pixels wider than the label's, 2 on each side, and is centred on
        // the label at half its width.
        EXPECT_EQ(stroke->texture()->contentSize().width, static_cast<int>(labelTexture.width + 4)) << text;
        EXPECT_FLOAT_EQ(stroke->position().x, labelTexture.width / 2) << text;
        std::string rgba;
        ASSERT_TRUE(stroke->getUIImageAsDataFromBuffer(kCCImageFormatRawData, rgba));
        // The text drawn 24 times in grey: every covered pixel is grey, none white.
        int lit = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const auto* p = reinterpret_cast<const uint8_t*>(rgba.data() + i);
            // Fully transparent pixels are skipped. Every other pixel must have equal red, green
            // and blue, and more than 100 must be lit.
            if (!p[3]) continue;
            ++lit;
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << text << " at " << i / 4;
        }
        EXPECT_GT(lit, 100) << text;
    }
    int strokes = 0;
    for (NSObject* child : *item->children())
        strokes += static_cast<CCNode*>(child)->tag() == CCMenuItemFontWithStroke::kStrokeTag;
    // After the text changes there is still exactly one stroke child, not one per setString.
    EXPECT_EQ(strokes, 1);

    platform::LogCapture log;
    // A bitmap-font label cannot be outlined: setString logs the error and leaves no stroke child.
    item->setLabel(CCLabelBMFont::labelWithString("x", "goldFont.fnt"));
    item->setString("y");
    EXPECT_TRUE(log.contains("Error adding stroke in menu, label_ is not a CCLabelTTF.")) << log.all();
    EXPECT_FALSE(item->getChildByTag(CCMenuItemFontWithStroke::kStrokeTag));
    listener->release();
}

TEST(GameToolbox, UuidsAreVersionFour) {
    const std::string uuid = GameToolbox::GetUUID();
    ASSERT_EQ(uuid.size(), 36u);
    // A UUID in its 36-character text form carries the version digit at index 14, which is '4' for
    // a random one.
    EXPECT_EQ(uuid[14], '4');
}

}  // namespace
}  // namespace glimward::test
