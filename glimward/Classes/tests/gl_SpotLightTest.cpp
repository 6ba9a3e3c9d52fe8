// The darkness sheet drawn for real: a light at the action layer's origin cuts a hole there at any
// layer scale; the sheet's opacity and its activation rules; the play layer's one overlay.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "nodes/CCRenderTexture.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "LightBatchNode.h"
#include "MVSpotLight.h"
#include "PlayLayer.h"

namespace glimward::test {
namespace {

// `start` brings up a 160 by 240 director at the given content scale and builds a PlayLayer with
// its level layers. It registers that layer with GameManager and makes a retained, entered parent
// node for the lights. `TearDown` undoes these steps in reverse order.
class SpotLightGLTest : public DirectorGLTest {
protected:
    void start(int scale) {
        ASSERT_TRUE(startDirector(160, 240, scale));
        layer_ = new PlayLayer();
        layer_->init();
        layer_->initVarsWithScreenSize(CGSizeMake(160, 240));
        layer_->createLevelLayers();
        // TearDown clears this registration before it releases the layer.
        GameManager::sharedState()->setPlayLayer(layer_);
        parent_ = CCNode::node();
        parent_->retain();
        parent_->onEnter();
    }
    void TearDown() override {
        if (parent_) {
            parent_->onExit();
            parent_->removeAllChildrenWithCleanup(true);
            parent_->release();
        }
        GameManager::sharedState()->setPlayLayer(nullptr);
        if (layer_) {
            layer_->cleanup();
            layer_->release();
        }
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    // White screen, then the sheet over it.
    void drawSheet(MVSpotLight* light) {
        // The sheet is redrawn from its current lights before it is visited; otherwise the pixels
        // would show an older state.
        light->updateTexture();
        // The white background makes darkness read as a lower red channel: a sheet at alpha 175
        // over white leaves 255 − 175 = 80.
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        light->renderTexture()->visit();
    }
    // Points from the bottom left.
    int redAt(float x, float y, int scale) {
        // This turns bottom-left points into top-down pixel rows and multiplies by the content
        // scale; for example, (50, 70) at scale 2 reads pixel (100, 340).
        return gl_->pixel(static_cast<int>(x * scale), static_cast<int>((240 - y) * scale))[0];
    }

    PlayLayer* layer_ = nullptr;
    CCNode* parent_ = nullptr;
};

TEST_F(SpotLightGLTest, ALightAtTheActionLayersOriginCutsItsHoleThereAtAnyScale) {
    struct Case { int contentScale; float layerScale; };
    for (const Case& c : {Case{1, 1.0f}, {1, 2.0f}, {2, 1.0f}, {2, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "content " << c.contentScale << " layer " << c.layerScale);
        start(c.contentScale);
        layer_->actionLayer()->setScale(c.layerScale);
        // The layer scales about its centre (80, 120): this puts its origin on screen at (50, 70).
        const float grow = c.layerScale - 1;
        // At layer scale 2 the position becomes (130, 190), and scaling about the centre takes 80
        // and 120 off again, which leaves the origin at (50, 70).
        layer_->actionLayer()->setPosition(CGPointMake(50 + grow * 80, 70 + grow * 120));
        const CGPoint origin = layer_->actionLayer()->convertToWorldSpace(CGPointZero);
        ASSERT_NEAR(origin.x, 50, 0.01f);
        ASSERT_NEAR(origin.y, 70, 0.01f);
        MVSpotLight* light = MVSpotLight::initWithParent(parent_, 10);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->shadowAlpha(), 175);
        // The light sprite keeps its zero position in the batch node, so a hole at (50, 70) shows
        // that the batch node follows the action layer's origin.
        light->lightBatchNode()->addChild(CCSprite::spriteWithSpriteFrameName("light_round.png"));
        drawSheet(light);
        EXPECT_GT(redAt(50, 70, c.contentScale), 220) << "the hole";
        const int dark = 255 - 175;
        // Points far from the light see only the sheet, which is white under alpha 175 and so
        // gives 80, within 6.
        EXPECT_NEAR(redAt(140, 220, c.contentScale), dark, 6) << "the sheet at 175";
        EXPECT_NEAR(redAt(10, 10, c.contentScale), dark, 6);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Each case tears down and starts again; the fields are nulled so that the fixture's own
        // TearDown after the test releases nothing twice.
        TearDown();
        parent_ = nullptr;
        layer_ = nullptr;
    }
}

TEST_F(SpotLightGLTest, ActivationIsIdempotentAndReactivationKeepsAFadingSheet) {
    start(1);
    MVSpotLight* light = MVSpotLight::initWithParent(parent_, 10);
    ASSERT_NE(light, nullptr);
    CCSprite* sheet = light->renderTexture()->sprite();
    // Activating at the opacity the sheet already has starts no action.
    light->activateSpotlightSystemWithOpacity(175, true);
    EXPECT_EQ(sheet->numberOfRunningActions(), 0u) << "same opacity: nothing";
    EXPECT_EQ(sheet->opacity(), 175);

    light->deactivateSpotlightSystem(true);
    // A second deactivation while the first is fading adds no second action.
    light->deactivateSpotlightSystem(true);
    EXPECT_FALSE(light->spotlightSystemActive());
    EXPECT_EQ(sheet->numberOfRunningActions(), 1u) << "the second call does nothing";
    tick(0.5f);
    EXPECT_TRUE(light->renderTexture()->visible()) << "visible until the fade ends";
    // Reactivating during the fade keeps the texture shown: a second later the system is active
    // and visible, at the new 200.
    light->activateSpotlightSystemWithOpacity(200, false);
    tick(1.0f);
    EXPECT_TRUE(light->spotlightSystemActive());
    EXPECT_TRUE(light->renderTexture()->visible());
    EXPECT_EQ(sheet->opacity(), 200);

    light->deactivateSpotlightSystem(true);
    // Seventy frames at 1/60 s come to about 1.17 s, which is past the fade's end; at that point
    // the texture is hidden and its opacity is 0.
    for (int frame = 0; frame < 70; ++frame) tick(1.0f / 60);
    EXPECT_FALSE(light->renderTexture()->visible());
    EXPECT_EQ(sheet->opacity(), 0);
}

TEST_F(SpotLightGLTest, AShadowLevelGetsOneOverlayAtZ996) {
    start(1);
    // Setting up twice checks that the second call adds no second overlay.
    layer_->setupSpotlightSystem();
    layer_->setupSpotlightSystem();
    int overlays = 0;
    // Only children that are MVSpotLight are counted, and each of them must be at z 996.
    for (uint32_t i = 0; i < layer_->children()->count(); ++i) {
        auto* child = static_cast<CCNode*>(layer_->children()->objectAtIndex(i));
        if (dynamic_cast<MVSpotLight*>(child)) {
            ++overlays;
            EXPECT_EQ(child->zOrder(), 996);
        }
    }
    EXPECT_EQ(overlays, 1);
    ASSERT_NE(layer_->spotlightLayer(), nullptr);
    EXPECT_EQ(layer_->lightBatchNode(), layer_->spotlightLayer()->lightBatchNode());
    // The layer's light batch node is the overlay's own, and it holds exactly one light.
    EXPECT_EQ(layer_->lightBatchNode()->children()->count(), 1u) << "the player's light";
}

}  // namespace
}  // namespace glimward::test
