/*
 * Tests label menu items against a text node that sizes itself at 10 points per character and
 * keeps colour and opacity without drawing. Items are entered through the fixture's running
 * helper, so that their zoom actions tick, and each one is exited again in TearDown. The tests
 * cover the selection zoom and how activation undoes it, the grey disabled colour and its
 * restoring, and how an item takes its label's size and replaces its label.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/CCMenuItemLabel.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

// A label without drawing: 10 points of width per character, 20 high.
class TextNode : public CCNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    static TextNode* make(const std::string& text) {
        auto* node = new TextNode();
        node->init();
        node->setString(text);
        return ccAutoreleased(node, true);
    }
    void setString(const std::string& string) override {
        text_ = string;
        // The width follows the text, so "Options" is 7 x 10 = 70 points wide.
        setContentSize(CGSize{10.0f * string.size(), 20});
    }
    const std::string& string() const override { return text_; }
    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override { color_ = color; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }

private:
    std::string text_;
    ccColor3B color_{255, 255, 255};
    uint8_t opacity_ = 255;
};

class CCMenuItemLabelTest : public EngineTest {
protected:
    // Entering the item lets its actions run under tick; it is remembered so that TearDown exits
    // it again.
    CCMenuItemLabel* running(CCMenuItemLabel* item) {
        item->onEnter();
        items_.push_back(item);
        return item;
    }
    void TearDown() override {
        for (CCMenuItemLabel* item : items_) item->onExit();
        EngineTest::TearDown();
    }
    std::vector<CCMenuItemLabel*> items_;
};

// Selected again while its zoom runs, an item keeps the scale it started from; selected again
// after the zoom ended, it starts from the zoomed scale.
TEST_F(CCMenuItemLabelTest, SelectionZoomsFromTheScaleBeforeTheRunningZoom) {
    struct Case {
        float firstZoomFor;
        float endsAt;
    };
    // A second selection after 0.05 s interrupts the zoom and restarts from the original scale 1,
    // ending at 1.2. After 0.2 s the first zoom has finished, so the second one starts from 1.2
    // and ends at 1.2 x 1.2 = 1.44.
    for (const Case& c : {Case{0.05f, 1.2f}, {0.2f, 1.44f}}) {
        CCMenuItemLabel* item = running(CCMenuItemLabel::itemWithLabel(TextNode::make("Play")));
        item->selected();
        tick(0);
        tick(c.firstZoomFor);
        item->selected();
        tick(0);
        tick(0.2f);
        EXPECT_FLOAT_EQ(item->scale(), c.endsAt) << "first zoom ran " << c.firstZoomFor;
        EXPECT_TRUE(item->isSelected());
        // Activation snaps back to the scale the zoom started from, at once.
        item->activate();
        // Activation stops the zoom and divides by the 1.2 factor: 1.2 / 1.2 = 1 and 1.44 / 1.2 =
        // 1.2.
        EXPECT_FLOAT_EQ(item->scale(), c.endsAt / 1.2f);
        EXPECT_EQ(item->numberOfRunningActions(), 0u);
    }
}

// A disabled item shows grey 126 and ignores selection. Disabling twice keeps the remembered red,
// so enabling brings back 255, 0.
TEST_F(CCMenuItemLabelTest, DisabledItemIsGreyAndStill) {
    TextNode* label = TextNode::make("Quit");
    CCMenuItemLabel* item = running(CCMenuItemLabel::itemWithLabel(label));
    item->setColor(ccc3(255, 0, 0));
    item->setIsEnabled(false);
    EXPECT_EQ(label->color().r, 126);
    EXPECT_EQ(label->color().g, 126);
    EXPECT_EQ(label->color().b, 126);
    item->selected();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    item->setIsEnabled(false);
    item->setIsEnabled(true);
    EXPECT_EQ(label->color().r, 255);
    EXPECT_EQ(label->color().g, 0);
    // A new disabled colour shows at the next disabling.
    item->setDisabledColor(ccc3(1, 2, 3));
    item->setIsEnabled(false);
    EXPECT_EQ(label->color().b, 3);
}

TEST_F(CCMenuItemLabelTest, ItemTakesItsLabelsSize) {
    TextNode* first = TextNode::make("Go");
    CCMenuItemLabel* item = CCMenuItemLabel::itemWithLabel(first);
    // "Go" is two characters, so 20 points wide; the label's anchor is moved to 0.
    EXPECT_EQ(item->contentSize().width, 20);
    EXPECT_EQ(first->anchorPoint().x, 0);
    item->setString("Options");
    EXPECT_EQ(item->contentSize().width, 70);
    TextNode* second = TextNode::make("Back");
    // The new label replaces the old one as the only child, and the item takes its 40-point width.
    item->setLabel(second);
    EXPECT_EQ(item->children()->count(), 1u);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(item->contentSize().width, 40);
    // A plain node provides neither text nor colour, so it is refused.
    EXPECT_DEATH(item->setLabel(CCNode::node()), "the label must show text and take a colour");
    EXPECT_DEATH(CCMenuItemAtlasFont::itemFromString("", "fps_images.png", 16, 24, '.'),
                 "value length must be greater than 0");
}

}  // namespace
}  // namespace glimward::test
