/*
 * Draws outline strokes through a real director on a 160 x 240 buffer and checks their geometry,
 * their pixels and the shared manager's count of live strokes. texture() builds images in memory
 * and spriteOf() wraps them in sprites. draw() shows one node alone in a scene and returns the
 * frame, which at() reads with y counted up from the bottom. TearDown purges the manager and both
 * frame caches before the director, so each test starts with no strokes and no cached frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <GLES/gl.h>

#include "Actor.h"
#include "CCAnimateFrameCache.h"
#include "CCAnimatedSprite.h"
#include "support/CCFileUtils.h"
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpritePlus.h"
#include "CCSpriteSolid.h"
#include "CCStroke.h"
#include "CCStrokeBatch.h"
#include "textures/CCTextureAtlas.h"
#include "DirectorGL.h"
#include "MVObjectManager.h"
#include "NPCWorldTest.h"
#include "Player.h"

namespace glimward::test {
namespace {

// w x h: opaque white, or opaque only in its left half.
CCTexture2D* texture(int w, int h, bool leftHalfOnly = false) {
    // Zero-filled, so in left-half mode the right half stays transparent black.
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (leftHalfOnly && x >= w / 2) continue;
            uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            // Full mode is opaque white; left-half mode writes 40, 40, 200 only in columns below w
            // / 2, for example 0..15 of a 32-wide sheet.
            p[0] = leftHalfOnly ? 40 : 255, p[1] = leftHalfOnly ? 40 : 255, p[2] = leftHalfOnly ? 200 : 255, p[3] = 255;
        }
    auto* made = new CCTexture2D();
    EXPECT_TRUE(made->initWithData(pixels.data(), kPixelFormatRGBA8888, w, h, CGSizeMake(w, h)));
    made->autorelease();
    return made;
}

CCSpritePlus* spriteOf(CCTexture2D* texture) {
    auto* sprite = new CCSpritePlus();
    EXPECT_TRUE(sprite->initWithTexture(texture));
    sprite->autorelease();
    return sprite;
}

class StrokeGLTest : public DirectorGLTest {
protected:
    void SetUp() override { ASSERT_TRUE(startDirector(160, 240, 1)); }
    void TearDown() override {
        MVObjectManager::purgeSharedState();
        CCAnimateFrameCache::purgeSharedSpriteFrameCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    // Two parts side by side on the sheet, red on the left and blue on the right, each shown by its
    // own frame ("showRed", "showBlue").
    static CCAnimatedSprite* redAndBlueKnight(CCTexture2D* sheet) {
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(sheet, CGRectMake(0, 0, 16, 16)), "glRed.png");
        frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(sheet, CGRectMake(16, 0, 16, 16)), "glBlue.png");
        // The frames go into the shared cache and the bundle path is set before the description is
        // loaded from that path.
        CCFileUtils::setBundlePath(std::string(TEST_SOURCE_DIR) + "/fixtures/animation");
        return CCAnimatedSprite::spriteWithAnimationDescription("redAndBlueParts.plist", sheet);
    }
    // Draws the node alone in a scene; the picture, bottom left first.
    platform::Image draw(CCNode* node) {
        CCScene* scene = CCScene::node();
        scene->addChild(node);
        director_->runWithScene(scene);
        director_->drawScene();
        platform::Image shot = gl_->image();
        // Removed without cleanup, so the node leaves the scene with its actions intact.
        scene->removeChild(node, false);
        return shot;
    }
    static const uint8_t* at(const platform::Image& shot, int x, int y) { return shot.pixel(x, shot.height - 1 - y); }
};

TEST_F(StrokeGLTest, AStrokeIsTheSpriteGrownByTheThicknessInTheOutlineColour) {
    CCSpritePlus* sprite = spriteOf(texture(28, 80));
    CCNode* holder = CCNode::node();
    holder->addChild(sprite, 3, 42);
    sprite->setPosition(CGPointMake(7, 9));
    sprite->setRotation(30);
    sprite->setColor(ccc3(10, 20, 30));
    sprite->setFlipX(true);
    CCSpritePlus* owner = spriteOf(texture(4, 4));

    CCStroke* stroke = CCStroke::createStroke(sprite, owner, 5, ccc3(255, 0, 0));
    ASSERT_NE(stroke, nullptr);
    // The 28 x 80 sprite grown by the thickness 5 on each side gives 38 x 90.
    EXPECT_FLOAT_EQ(stroke->contentSize().width, 38);
    EXPECT_FLOAT_EQ(stroke->contentSize().height, 90);
    EXPECT_TRUE(sprite->hasStroke());
    EXPECT_EQ(sprite->spriteStroke(), stroke);

    // The sprite is back as it was.
    EXPECT_EQ(sprite->parent(), holder);
    EXPECT_EQ(sprite->zOrder(), 3);
    EXPECT_EQ(sprite->tag(), 42);
    EXPECT_FLOAT_EQ(sprite->position().x, 7);
    EXPECT_FLOAT_EQ(sprite->position().y, 9);
    EXPECT_FLOAT_EQ(sprite->rotation(), 30);
    EXPECT_EQ(sprite->color().r, 10);
    EXPECT_EQ(sprite->color().b, 30);
    EXPECT_TRUE(sprite->flipX());
    EXPECT_EQ(sprite->batchNode(), nullptr);

    // Stroke box: 61..99 x 75..165 around (80, 120).
    stroke->setPosition(CGPointMake(80, 120));
    const platform::Image shot = draw(stroke);
    struct Probe { int x, y; bool red; const char* where; };
    // A 38 x 90 box centred at 80,120 spans 61..99 by 75..165. The ring probes sit on its first or
    // last column or row, the exact corners must stay clear, and 59 is two pixels outside.
    for (const Probe& p : {Probe{61, 120, true, "left ring"}, {98, 120, true, "right ring"}, {80, 75, true, "bottom ring"},
                           {80, 164, true, "top ring"}, {80, 120, true, "inside"}, {61, 75, false, "bottom left corner"},
                           {98, 164, false, "top right corner"}, {59, 120, false, "outside"}}) {
        const uint8_t* px = at(shot, p.x, p.y);
        EXPECT_EQ(px[0] > 200 && px[1] < 40 && px[2] < 40, p.red)
            << p.where << ": " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
    }
    holder->removeChild(sprite, true);
    // A count of 1 once the holder drops the sprite means the stroke is expected to keep no
    // reference of its own.
    EXPECT_EQ(sprite->retainCount(), 1u);
}

TEST_F(StrokeGLTest, TheManagerRefusesASeventhStrokeWhileSixLive) {
    CCTexture2D* sheet = texture(8, 8);
    MVObjectManager* manager = MVObjectManager::sharedState();
    std::vector<CCStroke*> made;
    // Six strokes made through the manager reach its limit.
    for (int i = 0; i < 6; ++i) {
        CCStroke* stroke = manager->createCCStroke(spriteOf(sheet), spriteOf(sheet), 2, ccc3(0, 255, 0), false);
        ASSERT_NE(stroke, nullptr) << i;
        made.push_back(stroke);
    }
    EXPECT_EQ(manager->createCCStroke(spriteOf(sheet), spriteOf(sheet), 2, ccc3(0, 255, 0), true), nullptr)
        << "forcing does not help";
    // A stroke with no owner, registered through addStroke, is counted but not checked against the
    // limit.
    CCStroke* own = CCStroke::createStroke(spriteOf(sheet), nullptr, 2, ccc3(0, 0, 255));
    manager->addStroke(own);
    EXPECT_EQ(manager->activeStrokeCount(), 7u) << "addStroke bypasses the limit";
    made[0]->removeStroke();
    own->removeStroke();
    // Removing two of the seven leaves five, under the limit, so creation works again.
    EXPECT_EQ(manager->activeStrokeCount(), 5u);
    EXPECT_NE(manager->createCCStroke(spriteOf(sheet), spriteOf(sheet), 2, ccc3(0, 255, 0), false), nullptr);
}

TEST_F(StrokeGLTest, AMultiPartSpriteIsStampedPartByPartAtEveryAngle) {
    CCTexture2D* sheet = texture(32, 16);
    CCAnimatedSprite* knight = redAndBlueKnight(sheet);
    ASSERT_NE(knight, nullptr);
    knight->setDisplayFrame("showRed");
    // With the two trailing 16s the stroke stamps the sprite part by part: 48 quads, 24 for each
    // of the two parts, whichever part shows.
    CCStroke* stroke = CCStroke::createStroke(knight, nullptr, 3, ccc3(255, 255, 0), 16, 16);
    ASSERT_NE(stroke, nullptr);
    EXPECT_TRUE(stroke->usesParts());
    CCTextureAtlas* atlas = stroke->batchNode()->textureAtlas();
    EXPECT_EQ(atlas->capacity(), 48u);
    EXPECT_EQ(atlas->totalQuads(), 48u);
    // The frame shows one part: its 24 copies have area, the hidden part's collapse.
    int drawn = 0;
    for (unsigned i = 0; i < atlas->totalQuads(); ++i) {
        const ccV3F_C4B_T2F_Quad& q = atlas->quads()[i];
        // A collapsed quad has equal left and right x, so a differing x counts as a copy with
        // area.
        if (q.tr.vertices.x != q.bl.vertices.x) ++drawn;
    }
    EXPECT_EQ(drawn, 24);
    EXPECT_EQ(knight->parent(), nullptr);
    EXPECT_EQ(knight->batchNode(), nullptr);
}

TEST_F(StrokeGLTest, AMultiPartOutlineIsRedrawnForEveryNewFrame) {
    // The red part is opaque, the blue part clear: only a frame showing red has an outline.
    CCTexture2D* sheet = texture(32, 16, true);
    CCAnimatedSprite* knight = redAndBlueKnight(sheet);
    ASSERT_NE(knight, nullptr);
    knight->setDisplayFrame("showRed");
    CCStroke* stroke = CCStroke::createStroke(knight, nullptr, 3, ccc3(255, 255, 255), 16, 16);
    ASSERT_NE(stroke, nullptr);
    stroke->setPosition(CGPointMake(80, 120));
    CCScene* scene = CCScene::node();
    scene->addChild(stroke);
    director_->runWithScene(scene);
    auto outlined = [&] {
        director_->drawScene();
        const platform::Image shot = gl_->image();
        const uint8_t* px = at(shot, 80, 120);
        // The centre counts as outlined when its channel sum exceeds 60; a frame showing only the
        // clear part leaves it near black.
        return px[0] + px[1] + px[2] > 60;
    };
    EXPECT_TRUE(outlined());
    knight->setDisplayFrame("showBlue");
    EXPECT_FALSE(outlined()) << "the outline shows the new pose at once";
    knight->setDisplayFrame("showRed");
    EXPECT_TRUE(outlined());
}

TEST_F(StrokeGLTest, AnActorFlashesOneAdditiveOutlineOfItsSprite) {
    Actor* actor = Actor::node();
    // With no sprite the call does nothing, and the shared manager is not even created.
    actor->showStrokeWithColor(0x0000FF);
    EXPECT_FALSE(MVObjectManager::hasSharedState()) << "no sprite, no outline";
    CCSpritePlus* look = spriteOf(texture(10, 10));
    actor->setSprite(look);
    actor->showStrokeWithColor(0xFF0000);
    ASSERT_TRUE(look->hasStroke());
    CCStroke* stroke = look->spriteStroke();
    // Red is read from the low byte of the packed colour, so 0xFF0000 gives blue 255 and red 0.
    EXPECT_EQ(stroke->color().b, 255) << "packed 0xBBGGRR";
    EXPECT_EQ(stroke->color().r, 0);
    EXPECT_FLOAT_EQ(stroke->contentSize().width, 20) << "thickness 5";
    // The stroke sprite is expected at opacity 0 with GL_ONE as its destination blend factor.
    EXPECT_EQ(stroke->sprite()->opacity(), 0);
    EXPECT_EQ(stroke->sprite()->blendFunc().dst, static_cast<unsigned>(GL_ONE));
    actor->showStrokeWithColor(0x00FF00);
    EXPECT_EQ(MVObjectManager::sharedState()->activeStrokeCount(), 1u) << "one outline at a time";
    stroke->removeStroke();
    EXPECT_EQ(MVObjectManager::sharedState()->activeStrokeCount(), 0u);
}

TEST_F(StrokeGLTest, ASolidSpriteAddsItsColourWhereTheTextureIsOpaque) {
    CCSpriteSolid* solid = CCSpriteSolid::spriteWithTexture(texture(20, 20, true));
    ASSERT_NE(solid, nullptr);
    solid->setColor(ccc3(255, 255, 255));
    solid->setPosition(CGPointMake(80, 120));
    const platform::Image shot = draw(solid);
    // The 20 x 20 sprite centred at 80 spans 70..90: x 73 falls in its opaque left half and 87 in
    // its clear right half.
    const uint8_t* opaque = at(shot, 73, 120);
    const uint8_t* clear = at(shot, 87, 120);
    EXPECT_GT(opaque[0], 250);
    EXPECT_GT(opaque[1], 250);
    EXPECT_GT(opaque[2], 250);
    EXPECT_LT(clear[0] + clear[1] + clear[2], 10);
}

// The play world with a GL context, for the hero's own outline.
class PlayerStrokeGLTest : public NPCWorldGLTest {
protected:
    void TearDown() override {
        MVObjectManager::purgeSharedState();
        NPCWorldGLTest::TearDown();
    }
};

TEST_F(PlayerStrokeGLTest, TheHerosGlowCountsTowardTheStrokeLimit) {
    Player* hero = layer_->player();
    // The glow goes through the same manager, so five more strokes make six and the next is
    // refused; deactivating the glow leaves five.
    hero->setSprite(spriteOf(texture(10, 10)));
    hero->showStrokeWithColor(0x0064FF);
    ASSERT_TRUE(hero->sprite()->hasStroke());
    MVObjectManager* manager = MVObjectManager::sharedState();
    EXPECT_EQ(manager->activeStrokeCount(), 1u);
    CCTexture2D* sheet = texture(8, 8);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(manager->createCCStroke(spriteOf(sheet), spriteOf(sheet), 2, ccc3(0, 255, 0), false), nullptr) << i;
    EXPECT_EQ(manager->createCCStroke(spriteOf(sheet), spriteOf(sheet), 2, ccc3(0, 255, 0), false), nullptr)
        << "the hero's glow is one of the six";
    hero->sprite()->deactivateStroke();
    EXPECT_EQ(manager->activeStrokeCount(), 5u);
}

}  // namespace
}  // namespace glimward::test
