#include <gtest/gtest.h>

#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "GridGLTest.h"
#include "RVScrollView.h"

namespace glimward::test {
namespace {

using RVScrollViewGLTest = GridGLTest;

// The clip is the view's rectangle taken as portrait frame-buffer pixels, also when the scene is
// turned to landscape: a 100 x 200 view at the origin keeps the frame buffer's lower-left
// 100 x 200 points, which the landscape window shows at its bottom right.
TEST_F(RVScrollViewGLTest, TheClipIsAPortraitFrameBufferRectangleAtEveryScale) {
    for (int scale : {1, 2}) {
        if (!startLandscape(scale)) GTEST_SKIP() << "no ES 1.1 context";
        CCScene* scene = CCScene::node();
        RVScrollView* view = RVScrollView::viewWithViewSize(CGSize{100, 200});
        view->setContentSize(CGSize{480, 320});
        view->addChild(CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 480, 320));
        scene->addChild(view);
        director_->runWithScene(scene);
        director_->drawScene();
        struct Case { float x, y; bool red; };
        for (const Case& c : {Case{290, 230, true}, {470, 310, true}, {270, 230, false}, {290, 210, false},
                              {100, 100, false}, {470, 10, false}}) {
            EXPECT_EQ(shown(c.x, c.y) == kRed, c.red) << "scale " << scale << " at " << c.x << ", " << c.y;
        }
        view->setClipsToBounds(false);
        director_->drawScene();
        EXPECT_EQ(shown(100, 100), kRed) << "scale " << scale;
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
    }
}

}  // namespace
}  // namespace glimward::test
