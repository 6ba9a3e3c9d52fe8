/*
 * Drives DialogLayer through the fixture's world: pages creates text areas in the group "talk",
 * open starts a dialog on that group and finds the DialogLayer added to the scene, and run and
 * touch step time and input. The tests check the order of the pages, the fades and prompts, the
 * order in which the start, end and call groups are activated, how the dialog closes, and where
 * the page, arrow and band sit on a phone-sized and a pad-sized screen. Each test calls pages
 * before open, because a group with no text areas opens no dialog.
 */
#include <gtest/gtest.h>

#include "ActionButton.h"
#include "BlockTextArea.h"
#include "nodes/CCLayer.h"
#include "platform/Image.h"
#include "sprites/CCSprite.h"
#include "DialogLayer.h"
#include "DialogWorldTest.h"

namespace glimward::test {
namespace {

class DialogLayerTest : public DialogWorldTest {
protected:
    // Pages of the text group "talk", created in the order given with these order numbers.
    void pages(std::initializer_list<int> orders) {
        // Each page's text names its order, so a page out of place is easy to spot in a failure
        // message.
        for (int order : orders) layer_->createTextArea(order, "page " + std::to_string(order), "talk", 200, CGPoint{0, 1}, nullptr);
    }
    DialogLayer* open(const std::string* callGroup) {
        // The start group is activated at once, before any touch; a null callGroup makes a dialog
        // that activates only its end group when it closes.
        layer_->startDialog("talk", "start", "end", callGroup);
        // Null when no dialog was opened, as for a missing group or a group without text.
        return childOfKind<DialogLayer>(scene_);
    }
    // Lets every fade finish.
    void settle() { run(1.1f); }

    // Kept as a member so that the pointer handed to open stays valid for the whole test.
    const std::string call_ = "call";
};

TEST_F(DialogLayerTest, PagesAreShownInAscendingOrderWhateverTheirGroupOrder) {
    // Created out of order on purpose: the dialog sorts by order number, so pages()[i] must have
    // order i.
    pages({2, 0, 1});
    DialogLayer* dialog = open(&call_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->zOrder(), 100);
    EXPECT_TRUE(layer_->dialogActive());
    ASSERT_EQ(dialog->pages().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        BlockTextArea* shown = dialog->pages()[i];
        EXPECT_EQ(shown->order(), i);
        EXPECT_EQ(dialog->counter(), i);
        EXPECT_EQ(shown->parent(), dialog);
        // Every page is placed at the same point, (240, 110), in the dialog's space.
        EXPECT_TRUE(CGPointEqualToPoint(shown->position(), CGPointMake(240, 110)));
        settle();
        // No touch after the last page: that touch would close the dialog, and the pointer would
        // then refer to a removed layer.
        if (i < 2) touch();
    }
}

TEST_F(DialogLayerTest, ATouchDuringTheFadeShowsThePageWholeWithItsPromptWithoutAdvancing) {
    pages({0, 1});
    DialogLayer* dialog = open(&call_);
    ASSERT_NE(dialog, nullptr);
    // At 0.2 s the page's fade has not yet finished.
    run(0.2f);
    EXPECT_FALSE(dialog->pages()[0]->fadeInFinished());
    // This first touch completes the fade and shows the prompt; only a later touch moves the
    // counter on.
    touch();
    EXPECT_EQ(dialog->counter(), 0);
    EXPECT_TRUE(dialog->pages()[0]->fadeInFinished());
    run(0.2f);
    EXPECT_GT(dialog->blueArrow()->opacity(), 0) << "the arrow comes at once, not 0.5 s later";
    touch();
    EXPECT_EQ(dialog->counter(), 1);
}

TEST_F(DialogLayerTest, TheLastTouchCallsTheEndThenTheCallGroupResumesAndRemovesTheLayer) {
    member("s", "start");
    member("e", "end");
    member("c", "call");
    pages({0});
    DialogLayer* dialog = open(&call_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log_, CallLog{"s.activate:0"});
    settle();
    touch();
    EXPECT_EQ(log_, (CallLog{"s.activate:0", "e.activate:0", "c.activate:0"}));
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(childOfKind<DialogLayer>(scene_), nullptr);
    EXPECT_FALSE(layer_->dialogActive());
}

TEST_F(DialogLayerTest, AFailDialogCallsOnlyItsEndGroup) {
    member("e", "end");
    member("c", "call");
    pages({0});
    ASSERT_NE(open(nullptr), nullptr);
    settle();
    touch();
    EXPECT_EQ(log_, CallLog{"e.activate:0"});
}

TEST_F(DialogLayerTest, OnePageAnnouncesTheSquareHalfASecondAfterOpening) {
    pages({0});
    DialogLayer* dialog = open(&call_);
    ASSERT_NE(dialog, nullptr);
    // The square stays hidden until about half a second: it is transparent at 0.45 s and showing
    // by 0.65 s, while the arrow never appears for a single page.
    run(0.45f);
    EXPECT_EQ(dialog->blueSquare()->opacity(), 0);
    run(0.2f);
    EXPECT_GT(dialog->blueSquare()->opacity(), 0);
    EXPECT_EQ(dialog->blueArrow()->opacity(), 0);
}

TEST_F(DialogLayerTest, AGroupWithoutTextClosesAtOnceCallingItsGroups) {
    member("t", "talk");
    member("e", "end");
    member("c", "call");
    // The group "talk" has a member but no text areas: no layer is made, end and call run at once,
    // and the talk member itself is never activated.
    EXPECT_EQ(open(&call_), nullptr);
    EXPECT_EQ(log_, (CallLog{"e.activate:0", "c.activate:0"}));
    EXPECT_FALSE(layer_->dialogActive());
}

TEST_F(DialogLayerTest, NoDialogOpensForAMissingGroupAndTheBackKeyDoesNothingInOne) {
    EXPECT_EQ(open(&call_), nullptr);
    pages({0});
    DialogLayer* dialog = open(&call_);
    ASSERT_NE(dialog, nullptr);
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(dialog->parent(), scene_);
    EXPECT_FALSE(AppDelegate::get()->paused());
}

// On the phone and on the pad the dialog stands at the bottom of the window, centred across it.
class DialogPlaceTest : public DialogLayerTest, public ::testing::WithParamInterface<CGSize> {
protected:
    // Set in the constructor so that the size is in place before the fixture's SetUp builds the
    // window.
    DialogPlaceTest() { screen_ = GetParam(); }
};

TEST_P(DialogPlaceTest, TheDialogIsCentredAtTheBottom) {
    pages({0});
    DialogLayer* dialog = open(&call_);
    ASSERT_NE(dialog, nullptr);
    settle();
    // World points of the page's origin and of the arrow's centre; on a 480 x 320 screen both have
    // x 240, with the page at y 110 and the arrow at y 20.
    const CGPoint page = dialog->pages()[0]->convertToWorldSpace(CGPointZero);
    const CGPoint arrow = dialog->blueArrow()->convertToWorldSpace(
        CGPointMake(dialog->blueArrow()->contentSize().width / 2, dialog->blueArrow()->contentSize().height / 2));
    EXPECT_FLOAT_EQ(page.x, screen_.width / 2);
    EXPECT_FLOAT_EQ(page.y, 110);
    EXPECT_FLOAT_EQ(arrow.x, screen_.width / 2);
    EXPECT_FLOAT_EQ(arrow.y, 20);
}

// The band darkens the whole of its 420 x 100 rectangle, its top 120 points up, and nothing beside it.
TEST_P(DialogPlaceTest, TheBandCoversItsWholeRectangle) {
    // A white backdrop behind everything, so that the band's darkening shows as a drop in
    // brightness.
    scene_->addChild(CCLayerColor::layerWithColor(ccc4(255, 255, 255, 255)), -100);
    pages({0});
    auto capture = [this] {
        director_->drawScene();
        platform::Image image;
        EXPECT_TRUE(gl_->window().readPixels(image));
        return image;
    };
    const platform::Image before = capture();
    ASSERT_NE(open(&call_), nullptr);
    settle();
    const platform::Image after = capture();
    // Screen points from the bottom left; the window has one pixel per point.
    auto brightness = [](const platform::Image& image, CGPoint p) {
        // Image rows run from the top down, so y is flipped: point y 21 on a 320-high image is row
        // 298.
        const std::uint8_t* c = image.pixel(int(p.x), image.height - 1 - int(p.y));
        return c[0] + c[1] + c[2];
    };
    // A pixel counts as dimmed once it has lost more than half its brightness: white (765) must
    // fall below 382.5.
    auto dimmed = [&](CGPoint p) { return brightness(after, p) * 2 < brightness(before, p); };
    const float mid = screen_.width / 2;
    // Each inside point is one point within a corner of the band, which spans mid - 210 to mid +
    // 210 and y 20 to 120; on the phone x runs from 30 to 450, so x 31 and x 449 are tested.
    for (CGPoint inside : {CGPoint{mid - 209, 21}, {mid + 209, 21}, {mid - 209, 119}, {mid + 209, 119}})
        EXPECT_TRUE(dimmed(inside)) << "inside at " << inside.x << ", " << inside.y;
    // Outside points lie 2 or 3 points beyond an edge: x 28 and x 452 on the phone, and y 123 and
    // y 17.
    for (CGPoint outside : {CGPoint{mid - 212, 70}, {mid + 212, 70}, {mid - 100, 123}, {mid - 100, 17}})
        EXPECT_FALSE(dimmed(outside)) << "outside at " << outside.x << ", " << outside.y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogPlaceTest, ::testing::Values(CGSize{480, 320}, CGSize{1024, 768}),
                         [](const ::testing::TestParamInfo<CGSize>& info) {
                             // Names the two cases "phone" and "pad" in the test output.
                             return info.param.width > 480 ? std::string("pad") : std::string("phone");
                         });

}  // namespace
}  // namespace glimward::test
