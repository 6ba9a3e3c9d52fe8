/*
 * Draws a Lagrange curve through a GL ES 1.1 director in a 320 x 480 window and checks both the
 * pixels it leaves and the vertex data and texture it builds. Each test calls start first, since
 * it sets director_ and scene_, which straightCurve's callers and drawAndRead rely on. drawAndRead
 * puts the curve alone in the scene, draws one frame and reads back a single pixel. Widths above
 * one are expected to build a 24-vertex strip textured from the cached "line-8.cg" texture, while
 * width one draws a line with GL_LINE_SMOOTH and builds no strip.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "nodes/CCScene.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "support/CGPointExtension.h"
#include "DirectorGL.h"
#include "KXCurve.h"

namespace glimward::test {
namespace {

// A portrait 320 x 480 window; curves are drawn on black and read back.
class KXCurveGLTest : public DirectorGLTest {
protected:
    // Returns false when no director can be started, so each test skips instead of failing.
    bool start(int scale) {
        if (!startDirector(320, 480, scale)) return false;
        scene_ = CCScene::node();
        director_->runWithScene(scene_);
        return true;
    }
    // A straight Lagrange curve of ten samples from (40, 100) to (280, 100).
    static KXCurve* straightCurve(float width) {
        KXCurve* curve = KXCurve::curveFromType(kKXCurveLagrange, 2, 10);
        const CGPoint points[4] = {{40, 100}, {119.2f, 100}, {198.4f, 100}, {280, 100}};
        for (int i = 0; i < 4; ++i) curve->setPoint(points[i], i);
        curve->setWidth(width);
        curve->invalidate();
        return curve;
    }
    // Clearing the scene with cleanup keeps earlier curves out of the read pixel.
    platform::Rgba drawAndRead(KXCurve* curve, int x, int y) {
        scene_->removeAllChildrenWithCleanup(true);
        scene_->addChild(curve);
        director_->drawScene();
        const int s = static_cast<int>(__ccContentScaleFactor);
        // Points are scaled to pixels and the row is flipped because GL rows count from the
        // bottom: at scale 2, y = 100 reads row (480 - 100) x 2 - 1 = 759.
        return gl_->pixel(x * s, (480 - y) * s - 1);
    }

    CCScene* scene_ = nullptr;
};

TEST_F(KXCurveGLTest, AThickStripIsBuiltOnceWithASharedRoundCapTexture) {
    if (!start(2)) GTEST_SKIP() << "no ES 1.1 context";
    KXCurve* curve = straightCurve(3);
    const platform::Rgba on = drawAndRead(curve, 160, 100);
    EXPECT_GT(on[0], 200);
    // Ten points above the line at scale 2 lies past the 5-pixel half width.
    EXPECT_EQ(drawAndRead(curve, 160, 110)[0], 0);

    CurveData* data = curve->curve();
    EXPECT_EQ(data->vertexCount, 24);
    ASSERT_TRUE(data->texture);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    EXPECT_TRUE(cache->containsFilename("line-8.cg"));
    EXPECT_EQ(cache->filenameForTexture(data->texture), "line-8.cg");
    EXPECT_FLOAT_EQ(data->texture->contentSizeInPixels().width, 20);
    EXPECT_FLOAT_EQ(data->texture->contentSizeInPixels().height, 20);
    // Half width h = 3 x 2 x 0.5 + 2 pixels, on both sides of every sample.
    const CGPoint firstSample = ccpMult(data->samples[0], 2);
    EXPECT_NEAR(data->vertices[2].vertices.y - firstSample.y, 5, 1e-4);
    EXPECT_NEAR(data->vertices[3].vertices.y - firstSample.y, -5, 1e-4);
    EXPECT_NEAR(data->vertices[0].vertices.x, firstSample.x - 5, 1e-4);
    // The strip's last vertex lies 5 pixels past the last sample, so the strip reaches beyond both
    // end samples.
    EXPECT_NEAR(data->vertices[23].vertices.x, data->samples[9].x * 2 + 5, 1e-4);

    // Drawn again without a change, the strip is not rebuilt.
    data->vertices[5].vertices.z = 0.5f;
    drawAndRead(curve, 160, 100);
    // The marker written into vertex 5 survives the draw, so the strip was not rebuilt.
    EXPECT_EQ(data->vertices[5].vertices.z, 0.5f);

    const size_t cached = cache->allCachedNames().size();
    KXCurve* second = straightCurve(3);
    drawAndRead(second, 160, 100);
    // A second curve of the same width shares the first curve's texture and adds no name to the
    // cache.
    EXPECT_EQ(second->curve()->texture, data->texture);
    EXPECT_EQ(cache->allCachedNames().size(), cached);
    EXPECT_EQ(cache->filenameForTexture(nullptr), "");
}

TEST_F(KXCurveGLTest, WidthOneDrawsASmoothedPolylineAndThickerSwitchesSmoothingOffOnce) {
    if (!start(1)) GTEST_SKIP() << "no ES 1.1 context";
    KXCurve* curve = straightCurve(1);
    // Clearing the flag lets the draw itself show that it turns GL_LINE_SMOOTH on.
    curve->curve()->flags &= static_cast<uint8_t>(~kCurveDataLineSmoothing);
    const platform::Rgba on = drawAndRead(curve, 160, 100);
    EXPECT_GT(on[0], 100);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(curve->curve()->vertexCount, 0);
    EXPECT_EQ(curve->curve()->texture, nullptr);

    curve->setWidth(3);
    drawAndRead(curve, 160, 100);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(curve->curve()->vertexCount, 24);
    // Smoothing is re-enabled by hand; the unchanged curve leaves it on, so it is switched off
    // only once.
    glEnable(GL_LINE_SMOOTH);
    drawAndRead(curve, 160, 100);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    // Restores the default so later draws start with smoothing off.
    glDisable(GL_LINE_SMOOTH);

    curve->setWidth(0.5f);
    EXPECT_EQ(drawAndRead(curve, 160, 100)[0], 0);
}

TEST_F(KXCurveGLTest, NothingIsDrawnBeforeAControlPointIsSet) {
    if (!start(1)) GTEST_SKIP() << "no ES 1.1 context";
    KXCurve* curve = KXCurve::curveFromType(kKXCurveLagrange, 2, 10);
    curve->setWidth(3);
    // With no control point set, no strip is built and the read pixel stays black.
    EXPECT_EQ(drawAndRead(curve, 0, 0)[0], 0);
    EXPECT_EQ(curve->curve()->vertexCount, 0);
}

}  // namespace
}  // namespace glimward::test
