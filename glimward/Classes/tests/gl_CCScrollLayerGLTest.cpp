/*
 * Draws a four-page scroll layer through a real ES 1.1 director, at scale 1 and then at scale 2.
 * It samples the page-indicator dots from the frame buffer and checks that the draw leaves
 * GL_BLEND disabled with the blend function at ONE, ZERO, as set just before. Each pass starts its
 * own director and purges the shared director and touch dispatcher so the next scale starts fresh.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "nodes/CCScene.h"
#include "CCScrollLayer.h"
#include "DirectorGL.h"

namespace glimward::test {
namespace {

using CCScrollLayerGLTest = DirectorGLTest;

// Only red, green and blue are compared, each within 12 of one grey level; alpha is ignored.
bool near(platform::Rgba p, int grey) {
    return std::abs(p[0] - grey) <= 12 && std::abs(p[1] - grey) <= 12 && std::abs(p[2] - grey) <= 12;
}

// Four dots 16 apart, the current page's white and the others grey; the blend state the layer
// found is the one it leaves.
TEST_F(CCScrollLayerGLTest, DotsShowTheCurrentPageAndLeaveTheBlendStateAsFound) {
    for (int scale : {1, 2}) {
        if (!startDirector(320, 480, scale)) GTEST_SKIP() << "no ES 1.1 context";
        CCArray* pages = CCArray::array();
        for (int i = 0; i < 4; ++i) pages->addObject(CCNode::node());
        CCScene* scene = CCScene::node();
        CCScrollLayer* layer = CCScrollLayer::nodeWithLayers(pages, 0, false);
        layer->setPagesIndicatorPosition(CGPoint{160, 40});
        layer->selectPage(2);
        scene->addChild(layer);
        director_->runWithScene(scene);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        director_->drawScene();
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(source, GL_ONE);
        EXPECT_EQ(destination, GL_ZERO);
        const int s = scale;
        auto shown = [&](int x, int y) { return gl_->pixel(x * s, (480 - y) * s - 1); };
        struct Case { int x; int grey; };
        // With the indicator centred at x 160 the dots sit at 136, 152, 168 and 184, so 168 (the
        // third, page 2) is white and the rest grey; 144 between dots and 200 past the last must
        // stay black.
        for (const Case& c : {Case{136, 150}, {152, 150}, {168, 255}, {184, 150}, {144, 0}, {200, 0}})
            EXPECT_TRUE(near(shown(c.x, 40), c.grey)) << "scale " << scale << " x " << c.x << " got "
                                                       << int(shown(c.x, 40)[0]);
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
    }
}

}  // namespace
}  // namespace glimward::test
