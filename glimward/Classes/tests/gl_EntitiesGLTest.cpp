/*
 * Draws cocos2d nodes onto the GL canvas of GLCanvasTest and reads single pixels back. The first
 * test checks that a multi-part animated sprite shows only the parts of its current frame. The
 * second checks that a BaseGameEntity's hit flash brightens it and then gives back its parent,
 * draw mode and colour. Textures are built in memory from a colour for each column, and colours
 * are compared with a tolerance of 3 in each channel.
 */
#include <GLES/gl.h>

#include <cstdlib>
#include <vector>

#include "BaseGameEntity.h"
#include "CCAnimateFrameCache.h"
#include "CCAnimatedSprite.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "GLCanvas.h"

namespace glimward::test {
namespace {

// On a black canvas: what a node tree leaves at a point.
class EntitiesGLTest : public GLCanvasTest {
protected:
    void TearDown() override {
        // Both frame caches are shared singletons; purging them keeps the frames registered here
        // out of the next test.
        CCAnimateFrameCache::purgeSharedSpriteFrameCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        GLCanvasTest::TearDown();
    }
    platform::Rgba drawAndRead(CCNode* node, int x, int y) {
        // Called before each visit, so that every reading in a loop starts from the same state.
        canvas_->resetState();
        node->visit();
        canvas_->capture();
        return canvas_->pixel(x, y);
    }
    // Opaque, w x h, each pixel from the function of its column.
    template <class F>
    static CCTexture2D* texture(int w, int h, F colourOfColumn) {
        // RGBA8888 uses four bytes a pixel, so 32 x 16 needs 2048 bytes; the pixel at (x, y)
        // starts at byte (y * w + x) * 4.
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const ccColor3B c = colourOfColumn(x);
                uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        auto* made = new CCTexture2D();
        EXPECT_TRUE(made->initWithData(pixels.data(), kPixelFormatRGBA8888, w, h, CGSizeMake(w, h)));
        made->autorelease();
        return made;
    }
    static bool near(platform::Rgba p, int r, int g, int b) {
        // A difference of up to 3 in each channel still counts as equal; alpha is not compared.
        return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    }
};

TEST_F(EntitiesGLTest, AMultiPartSpriteDrawsOnlyThePartsOfItsFrame) {
    // Left half red and right half blue, so that glRed.png and glBlue.png each cover one 16 x 16
    // half.
    CCTexture2D* sheet = texture(32, 16, [](int x) { return x < 16 ? ccc3(255, 0, 0) : ccc3(0, 0, 255); });
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(sheet, CGRectMake(0, 0, 16, 16)), "glRed.png");
    frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(sheet, CGRectMake(16, 0, 16, 16)), "glBlue.png");
    // The animation description is read from the test fixtures, not from the game bundle.
    CCFileUtils::setBundlePath(std::string(TEST_SOURCE_DIR) + "/fixtures/animation");
    CCAnimatedSprite* knight = CCAnimatedSprite::spriteWithAnimationDescription("redAndBlueParts.plist", sheet);
    ASSERT_NE(knight, nullptr);
    knight->setPosition(CGPointMake(32, 40));

    EXPECT_TRUE(near(drawAndRead(knight, 32, 40), 0, 0, 0)) << "no frame yet: no part shows";
    struct Case { const char* frame; int r, g, b; };
    // Going back to showRed after showBlue checks that the blue part is hidden again and not
    // merely drawn over.
    for (const Case& c : {Case{"showRed", 255, 0, 0}, {"showBlue", 0, 0, 255}, {"showRed", 255, 0, 0}}) {
        knight->setDisplayFrame(c.frame);
        const platform::Rgba p = drawAndRead(knight, 32, 40);
        EXPECT_TRUE(near(p, c.r, c.g, c.b)) << c.frame << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

TEST_F(EntitiesGLTest, AHitFlashBrightensTheSpriteThenGivesItsColourBack) {
    CCTexture2D* grey = texture(16, 16, [](int) { return ccc3(60, 60, 60); });
    CCNode* root = CCNode::node();
    CCNode* normal = CCNode::node();
    CCNode* flash = CCNode::node();
    root->addChild(normal, 1);
    // The flash parent has the higher z order, so a flashing entity draws above the normal layer.
    root->addChild(flash, 2);
    // Entering the root marks the tree as running, so that tick steps the entity's flash; onExit
    // at the end undoes this.
    root->onEnter();
    auto* entity = new BaseGameEntity();
    ASSERT_TRUE(entity->initWithTexture(grey));
    entity->autorelease();
    entity->setParentContainer(normal);
    entity->setFlashParent(flash);
    entity->addToParent();
    entity->setPosition(CGPointMake(32, 40));
    // A white tint leaves the texture's grey of 60 as it is, so the reading before the flash is
    // the texture's own.
    entity->setColor(ccc3(255, 255, 255));
    EXPECT_TRUE(near(drawAndRead(root, 32, 40), 60, 60, 60));

    entity->playFlashEffect();
    EXPECT_EQ(entity->parent(), flash);
    // 60 + 175 = 235 in each channel while the entity sits under the flash parent.
    EXPECT_TRUE(near(drawAndRead(root, 32, 40), 235, 235, 235)) << "175 added to every channel";
    for (int i = 0; i < 5; ++i) tick(1.0f / 60);  // the first frame only starts the flash
    EXPECT_TRUE(near(drawAndRead(root, 32, 40), 60, 60, 60)) << "between the two flashes, black adds nothing";
    for (int i = 0; i < 20; ++i) tick(1.0f / 60);
    // Once both flashes end, the entity is back under its normal parent with additive drawing off.
    EXPECT_EQ(entity->parent(), normal);
    EXPECT_FALSE(entity->addDrawMode());
    EXPECT_TRUE(near(drawAndRead(root, 32, 40), 60, 60, 60));
    EXPECT_EQ(entity->color().r, 255) << "its own colour is back";
    root->onExit();
}

}  // namespace
}  // namespace glimward::test
