// The toolbox: appear actions, the row layout and scissor clipping read back from the view.
#include "Toolbox.h"
#include "WidgetTestFixture.h"

#include "CCArray.h"
#include "CCLayerColor.h"
#include "CCMatrixStack.h"
#include "CCSprite.h"
#include "Mat4.h"

#include <GLES2/gl2.h>

#include <array>

using namespace engine;

namespace {

class ToolboxTest : public WidgetTestFixture {
protected:
    // Sets the viewport to the window size in pixels and the projection to the window size in
    // points, clears to black, then draws a full-screen white layer between the two scissor calls,
    // so only the clipped rectangle turns white.
    void drawWithClip(CCNode* clipped, const CCRect& rect, CCNode* space) {
        const CCSize size = director->getWinSizeInPixels();
        glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        Mat4 ortho;
        mat4Orthographic(&ortho, 0, win().width, 0, win().height, -1024, 1024);
        matrixStackMultiply(&ortho);
        matrixStackMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        beginScissorClip(clipped, rect, space);
        CCLayerColor* white = CCLayerColor::create(ccColor4B{255, 255, 255, 255});
        white->visit();
        endScissorClip();
    }
    // The screen is cleared to black, so a red channel above 200 means the white layer was drawn
    // at that pixel.
    static bool lit(int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return p[0] > 200;
    }
};

// Counts the calls made through callfunc_selector.
struct Receiver : CCObject {
    void done() { ++calls; }
    int calls = 0;
};

TEST_F(ToolboxTest, FadeScaleActionAppearsThenCallsItsTargetOnlyWhenGiven) {
    Receiver receiver;
    // The receiver is shared by both passes, and calls is still 1 after the second pass, so the
    // action with no target makes no call.
    for (bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget ? "with target" : "without target");
        CCSprite* sprite = CCSprite::create("buttonBG2.png");
        ASSERT_NE(sprite, nullptr);
        // The sprite starts fully transparent so that the fade-in can be measured.
        sprite->setOpacity(0);
        scene->addChild(sprite);
        CCSequence* action = withTarget
                                 ? createFadeScaleAction(0.2f, 0.3f, 2.0f, &receiver, callfunc_selector(Receiver::done))
                                 : createFadeScaleAction(0.2f, 0.3f, 2.0f, nullptr, nullptr);
        ASSERT_NE(action, nullptr);
        // The total duration is the 0.2 wait plus the 0.3 animation.
        EXPECT_NEAR(action->getDuration(), 0.5f, 1e-5);
        sprite->runAction(action);
        frame(0.1);
        frame(0.1);
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f) << "still waiting";
        // At 0.35 s the animation is halfway through its 0.3 s, yet the scale is below 1.5 and the
        // opacity below half, so the change is slow at the start.
        frame(0.15);
        EXPECT_LT(sprite->getScale(), 1.5f) << "starts slowly";
        EXPECT_LT(sprite->getOpacity(), 128);
        // One more second runs well past the end of the action.
        for (int i = 0; i < 10; ++i) frame(0.1);
        EXPECT_FLOAT_EQ(sprite->getScale(), 2.0f);
        EXPECT_EQ(sprite->getOpacity(), 255);
        EXPECT_EQ(receiver.calls, 1);
        // Removing the sprite means the next pass's sprite runs alone.
        sprite->removeFromParentAndCleanup(true);
    }
}

TEST_F(ToolboxTest, FadeScaleDelayActionPausesBeforeItsCall) {
    Receiver receiver;
    CCSprite* sprite = CCSprite::create("buttonBG2.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    CCSequence* action = createFadeScaleDelayAction(
        0.1f, 0.2f, 0.5f, CCCallFunc::create(&receiver, callfunc_selector(Receiver::done)), 0.4f);
    // 0.7 = 0.1 + 0.2 + 0.4 of pause; after 0.6 s the scale has reached 0.5 but the call is still
    // pending, and after 0.8 s it has been made once.
    EXPECT_NEAR(action->getDuration(), 0.7f, 1e-5);
    sprite->runAction(action);
    for (int i = 0; i < 6; ++i) frame(0.1);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);
    EXPECT_EQ(receiver.calls, 0) << "the pause is not over";
    frame(0.1);
    frame(0.1);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(ToolboxTest, RowLayoutCentresScaledWidthsAndShifts) {
    struct Case {
        std::vector<std::array<float, 2>> nodes;  // width, scaleX
        float gap;
        CCPoint offset;
        std::vector<float> xs;
        float y;
    };
    // First case: widths 100 and 50 with a gap of 10 span 160, centred on 0, giving centres -30
    // and 55. Second case: 50 scaled by 2 is 100, plus 50, centres -25 and 50. Third case: one
    // node sits at the offset.
    const Case cases[] = {
        {{{100, 1}, {50, 1}}, 10, CCPoint(0, 20), {-30, 55}, 20},
        {{{50, 2}, {50, 1}}, 0, CCPoint(0, 0), {-25, 50}, 0},
        {{{40, 1}}, 10, CCPoint(5, -1), {5}, -1},
    };
    for (const Case& c : cases) {
        CCArray* nodes = CCArray::create();
        for (const auto& n : c.nodes) {
            CCNode* node = CCNode::create();
            node->setContentSize(CCSize(n[0], 10));
            node->setScaleX(n[1]);
            nodes->addObject(node);
        }
        alignItemsHorizontally(nodes, c.gap, c.offset);
        for (unsigned int i = 0; i < nodes->count(); ++i) {
            const CCPoint p = static_cast<CCNode*>(nodes->objectAtIndex(i))->getPosition();
            EXPECT_FLOAT_EQ(p.x, c.xs[i]) << "node " << i << " gap " << c.gap;
            EXPECT_FLOAT_EQ(p.y, c.y);
        }
    }
    // A null array and an empty array are both passed; the test only requires that these calls
    // return.
    alignItemsHorizontally(nullptr, 10, CCPointZero);
    alignItemsHorizontally(CCArray::create(), 10, CCPointZero);
    // isIOSPlatform is expected to report true in this test setup.
    EXPECT_TRUE(isIOSPlatform());
}

TEST_F(ToolboxTest, ScissorClipKeepsDrawingInsideTheRectangleInViewPixels) {
    CCLayer* space = CCLayer::create();
    space->setPosition(CCPoint(50, 60));
    CCNode* node = CCNode::create();
    space->addChild(node);
    // The rectangle is in the layer's space: 50 + 10 = 60 and 60 + 20 = 80 are its first pixels,
    // and its widths of 30 and 40 end it at 89 and 119.
    drawWithClip(node, CCRect(10, 20, 30, 40), space);
    // endScissorClip is expected to leave the scissor test disabled.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // the rectangle covers pixels x 60..89 and y 80..119
    struct Probe {
        int x, y;
        bool lit;
    };
    for (const Probe& p : {Probe{60, 80, true},
                           {89, 119, true},
                           {75, 100, true},
                           {59, 100, false},
                           {90, 100, false},
                           {75, 79, false},
                           {75, 120, false},
                           {5, 5, false}})
        EXPECT_EQ(lit(p.x, p.y), p.lit) << p.x << "," << p.y;

    // without a layer the rectangle is in the node's parent's space
    drawWithClip(node, CCRect(0, 0, 10, 10), nullptr);
    // The rectangle is now offset by the node's parent, the layer at (50, 60), so it covers pixels
    // 50..59, which lights (52, 62) and not (62, 62).
    EXPECT_TRUE(lit(52, 62));
    EXPECT_FALSE(lit(62, 62));
}

TEST_F(ToolboxTest, ScissorClipOfAnInvisibleNodeLeavesTheTestAsItWas) {
    CCNode* node = CCNode::create();
    node->setVisible(false);
    glDisable(GL_SCISSOR_TEST);
    // For an invisible node a disabled scissor test stays disabled.
    beginScissorClip(node, CCRect(0, 0, 10, 10), nullptr);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    // For an invisible node an enabled scissor test keeps its earlier box of (1, 2, 3, 4).
    beginScissorClip(node, CCRect(0, 0, 10, 10), nullptr);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[3], 4);
    // endScissorClip disables the test even though the begin call left it unchanged.
    endScissorClip();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
