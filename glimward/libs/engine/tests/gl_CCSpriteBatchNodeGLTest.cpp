/*
 * Checks a sprite batch node against sprites drawn alone, at content scales 1 and 2. The same
 * thirty-sprite scene must look alike batched and loose; atlas indices must follow drawing order
 * as sprites are added, removed and reordered; the atlas grows step by step up to kMaxCapacity and
 * refuses sprites past it; and with culling on, the batch draws only when a direct child is on
 * screen. Each test opens a canvas through SpriteGLTest with the parameter, builds sprites on
 * solid or striped textures and reads quads back from the batch's texture atlas at each sprite's
 * atlasIndex.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"
#include "SpriteGLTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

// The parameter is the content scale handed to open; pixel probes multiply point positions by it.
class CCSpriteBatchNodeGLTest : public SpriteGLTest, public ::testing::WithParamInterface<int> {
protected:
    // Every texel differs: red is x * 16 and green y * 16, so (3, 5) gives (48, 80, 200); at 16
    // pixels wide the largest value, 240, still fits a byte.
    static platform::Image stripes() {
        return picture(16, 16, [](int x, int y) {
            return platform::Rgba{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 200, 255};
        });
    }
    // True when all four corners sit at the origin; the culling test expects this zero-area quad
    // for sprites that are hidden or off screen, which stay in the atlas.
    static bool collapsed(const ccV3F_C4B_T2F_Quad& q) {
        for (const ccV3F_C4B_T2F* c : {&q.tl, &q.bl, &q.tr, &q.br})
            if (c->vertices.x != 0 || c->vertices.y != 0 || c->vertices.z != 0) return false;
        return true;
    }
    // Dereferences batchNode(), so it is only valid for a sprite that currently belongs to a
    // batch.
    static const ccV3F_C4B_T2F_Quad& quadOf(CCSprite* sprite) {
        return sprite->batchNode()->textureAtlas()->quads()[sprite->atlasIndex()];
    }
};

// Thirty sprites with every kind of transform, colour, flip, z and children, under `parent`.
void addThirtySprites(CCNode* parent, CCTexture2D* texture) {
    CGSize cs = texture->contentSize();
    for (int i = 0; i < 30; ++i) {
        // Each rect is a quarter of the texture: i % 2 picks the left or right half and i % 3 == 0
        // the upper offset, so i = 3 takes (w/2, h/2, w/2, h/2).
        CGRect rect = CGRectMake((i % 2) * cs.width / 2, (i % 3 == 0) * cs.height / 2, cs.width / 2, cs.height / 2);
        CCSprite* sprite = CCSprite::spriteWithTexture(texture, rect);
        // Six columns 10 points apart and rows 12 apart: i = 13 sits at (16, 30).
        sprite->setPosition(ccp((i % 6) * 10 + 6, (i / 6) * 12 + 6));
        if (i % 4 == 1) sprite->setRotation(i * 15.0f);
        if (i % 3 == 2) sprite->setScale(1.5f);
        if (i % 5 == 4) sprite->setScaleX(0.75f);
        if (i % 7 == 3) sprite->setSkewX(12);
        if (i % 4 == 2) sprite->setFlipX(true);
        if (i % 5 == 1) sprite->setFlipY(true);
        if (i % 8 == 5) sprite->setAnchorPoint(ccp(0.2f, 0.7f));
        // Green falls by 8 per sprite and stays in range: i = 29 gives 255 - 232 = 23.
        sprite->setColor(ccc3(255, static_cast<uint8_t>(255 - i * 8), 128));
        if (i % 6 == 3) sprite->setOpacity(150);
        // One invisible sprite, so both pictures must also agree that a hidden sprite is not
        // drawn.
        if (i == 13) sprite->setVisible(false);
        // Sprites 0, 10 and 20 get one child behind them (z -1) and one in front (z 1).
        if (i % 10 == 0) {
            CCSprite* behind = CCSprite::spriteWithTexture(texture, rect);
            behind->setPosition(ccp(2, 3));
            behind->setRotation(30);
            sprite->addChild(behind, -1);
            CCSprite* front = CCSprite::spriteWithTexture(texture, rect);
            front->setPosition(ccp(6, -2));
            front->setScale(0.5f);
            sprite->addChild(front, 1);
        }
        // z cycles through -1, 0 and 1, so drawing order differs from the order of insertion.
        parent->addChild(sprite, i % 3 - 1);
    }
}

TEST_P(CCSpriteBatchNodeGLTest, ThirtySpritesLookTheSameBatchedAndDrawnAlone) {
    ASSERT_TRUE(open(GetParam()));
    CCTexture2D* texture = textureOf(stripes());
    CCNode* loose = CCNode::node();
    addThirtySprites(loose, texture);
    scene()->addChild(loose);
    drawFrame();
    platform::Image alone = image();
    // The loose tree is removed with cleanup before the batched copy is built from new sprites on
    // the same texture.
    scene()->removeChild(loose, true);

    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
    addThirtySprites(batch, texture);
    scene()->addChild(batch);
    drawFrame();
    platform::Image batched = image();

    ASSERT_EQ(alone.pixels.size(), batched.pixels.size());
    size_t covered = 0, differing = 0;
    for (size_t i = 0; i < alone.pixels.size(); i += 4) {
        // A pixel counts as covered when any colour channel of the loose picture is non-zero.
        bool lit = alone.pixels[i] || alone.pixels[i + 1] || alone.pixels[i + 2];
        covered += lit;
        for (int c = 0; c < 3; ++c)
            if (std::abs(alone.pixels[i + c] - batched.pixels[i + c]) > 8) {
                ++differing;
                break;
            }
    }
    // At least a sixteenth of all pixels (size / 4 is the pixel count) must be covered, so a blank
    // frame in both pictures cannot pass.
    EXPECT_GT(covered, alone.pixels.size() / 4 / 16);
    // Only the odd edge pixel may round the other way.
    EXPECT_LT(differing, covered / 50) << "of " << covered;
}

TEST_P(CCSpriteBatchNodeGLTest, AtlasIndicesFollowDrawingOrderThroughInsertsRemovalsAndReorders) {
    ASSERT_TRUE(open(GetParam()));
    CCTexture2D* texture = solidTexture(4, 4, kRed);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
    scene()->addChild(batch);
    auto sprite = [&] { return CCSprite::spriteWithTexture(texture); };
    CCSprite *A = sprite(), *a1 = sprite(), *a2 = sprite(), *B = sprite(), *b1 = sprite(), *b2 = sprite(),
             *C = sprite();
    batch->addChild(A);
    A->addChild(a2, 2);  // children joining a batched sprite
    A->addChild(a1, -1);
    B->addChild(b2, 1);  // children arriving with their sprite
    B->addChild(b1, -1);
    batch->addChild(B);
    batch->addChild(C);
    // The descendants list, the atlas quad count and each sprite's atlasIndex must all agree with
    // the expected order.
    auto expectOrder = [&](const std::vector<CCSprite*>& order, const char* step) {
        ASSERT_EQ(batch->descendants()->count(), order.size()) << step;
        EXPECT_EQ(batch->textureAtlas()->totalQuads(), order.size()) << step;
        for (uint32_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(batch->descendants()->objectAtIndex(i), order[i]) << step << " position " << i;
            EXPECT_EQ(order[i]->atlasIndex(), i) << step << " position " << i;
        }
    };
    // Children with negative z come before their parent and positive ones after it: a1 (-1), A, a2
    // (2).
    expectOrder({a1, A, a2, b1, B, b2, C}, "built");
    // Only sprites added straight to the batch have a batch parent.
    EXPECT_TRUE(A->batchParent());
    EXPECT_FALSE(a1->batchParent());

    // A's two children leave with it, so b1 through C move down from indices 3..6 to 0..3.
    batch->removeChild(A, true);
    expectOrder({b1, B, b2, C}, "parent removed");
    for (CCSprite* gone : {A, a1, a2}) {
        EXPECT_FALSE(gone->usesBatchNode());
        EXPECT_EQ(gone->atlasIndex(), CCSprite::CCSpriteIndexNotInitialized);
    }
    // At z -5, C moves ahead of B's whole subtree and takes index 0.
    batch->reorderChild(C, -5);
    expectOrder({C, b1, B, b2}, "reordered");
    B->removeChild(b1, true);
    expectOrder({C, B, b2}, "child removed");
    drawFrame();
    // After a frame, each atlas quad must be byte for byte the sprite's own quad.
    for (CCSprite* s : {C, B, b2}) EXPECT_EQ(std::memcmp(&quadOf(s), &s->quad(), sizeof s->quad()), 0);

    // Emptying the batch lets every sprite below it draw alone again.
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(batch->descendants()->count(), 0u);
    for (CCSprite* s : {C, B, b2}) EXPECT_FALSE(s->usesBatchNode());
    scene()->addChild(B);
    drawFrame();

    // A sprite made for the batch but not yet in it only marks itself dirty.
    CCSprite* pending = CCSprite::spriteWithBatchNode(batch, CGRectMake(0, 0, 2, 2));
    // A fresh sprite is clean; setColor marks it dirty but adds no quad to the atlas.
    EXPECT_FALSE(pending->dirty());
    pending->setColor(ccc3(1, 2, 3));
    EXPECT_TRUE(pending->dirty());
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 0u);

    // A sprite that outlives its batch draws alone and no longer writes into the batch's atlas.
    CCSprite* kept = sprite();
    // Capacity 4 is enough for the one sprite; release gives up the reference from new, after
    // which kept must no longer use the batch.
    CCSpriteBatchNode* doomed = new CCSpriteBatchNode();
    ASSERT_TRUE(doomed->initWithTexture(texture, 4));
    doomed->addChild(kept);
    doomed->release();
    EXPECT_FALSE(kept->usesBatchNode());
    kept->setColor(ccc3(9, 9, 9));
    scene()->addChild(kept);
    drawFrame();
}

TEST_P(CCSpriteBatchNodeGLTest, TheAtlasGrowsByAThirdPlusOne) {
    ASSERT_TRUE(open(GetParam()));
    CCTexture2D* texture = solidTexture(4, 4, kRed);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
    struct Case {
        uint32_t sprites, capacity;
    };
    uint32_t added = 0;
    // added carries over between cases, so each case adds only the sprites beyond the last; the
    // capacities expected are 29, then 40, then 54.
    for (const Case& c : {Case{29, 29}, Case{30, 40}, Case{40, 40}, Case{41, 54}}) {
        for (; added < c.sprites; ++added) batch->addChild(CCSprite::spriteWithTexture(texture));
        EXPECT_EQ(batch->textureAtlas()->capacity(), c.capacity) << c.sprites << " sprites";
    }
}

// 16-bit indices reach 16384 quads: the atlas grows to exactly that, and a sprite (alone or with
// its children) past it is refused with one log line, as is a child added to a batched sprite.
TEST_P(CCSpriteBatchNodeGLTest, SpritesPastWhatIndicesReachAreRefusedWithOneLogLine) {
    ASSERT_TRUE(open(GetParam()));
    CCTexture2D* texture = solidTexture(4, 4, kRed);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
    platform::LogCapture log;
    // Fills the atlas to two quads short of kMaxCapacity.
    for (uint32_t i = 0; i + 2 < CCTextureAtlas::kMaxCapacity; ++i) batch->addChild(CCSprite::spriteWithTexture(texture));
    CCSprite* pair = CCSprite::spriteWithTexture(texture);
    pair->addChild(CCSprite::spriteWithTexture(texture));
    pair->addChild(CCSprite::spriteWithTexture(texture));
    // pair and its two children need three quads, one more than are left.
    batch->addChild(pair);
    EXPECT_EQ(pair->parent(), nullptr) << "three quads where two are left";
    CCSprite* last = CCSprite::spriteWithTexture(texture);
    // last takes one free quad and the unnamed sprite after it the final one, so beyond is the
    // first single sprite refused.
    batch->addChild(last);
    batch->addChild(CCSprite::spriteWithTexture(texture));
    CCSprite* beyond = CCSprite::spriteWithTexture(texture);
    batch->addChild(beyond);
    EXPECT_EQ(last->parent(), batch);
    EXPECT_EQ(beyond->parent(), nullptr);
    CCSprite* grandchild = CCSprite::spriteWithTexture(texture);
    // A child of a batched sprite needs its own quad, so it is refused too once the atlas is full.
    last->addChild(grandchild);
    EXPECT_EQ(grandchild->parent(), nullptr);
    EXPECT_EQ(batch->textureAtlas()->capacity(), CCTextureAtlas::kMaxCapacity);
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), CCTextureAtlas::kMaxCapacity);
    EXPECT_EQ(batch->descendants()->count(), CCTextureAtlas::kMaxCapacity);
    // Several sprites are refused, but the log gets only one line for them all.
    EXPECT_EQ(log.count("more are refused"), 1) << log.all();
    scene()->addChild(batch);
    drawFrame();
    // The full atlas still draws.
    EXPECT_TRUE(sameColour(pixel(1, 1), kRed));
}

TEST_P(CCSpriteBatchNodeGLTest, CullingDrawsOnlyWhenADirectChildIsOnScreen) {
    ASSERT_TRUE(open(GetParam()));
    CCTexture2D* texture = solidTexture(4, 4, kGreen);
    // The bounds for culling are in points, the whole screen.
    const CGRect screen = CGRectMake(0, 0, kPoints, kPoints);
    struct Case {
        const char* name;
        bool culling;
        std::function<void(CCSpriteBatchNode*, std::vector<CCSprite*>&)> build;
        bool draws;
    };
    // Returns the new sprite so calls can nest to build a child under it.
    auto add = [texture](CCNode* parent, CGPoint at, bool visible, std::vector<CCSprite*>& all) {
        CCSprite* s = CCSprite::spriteWithTexture(texture);
        s->setPosition(at);
        s->setVisible(visible);
        parent->addChild(s);
        all.push_back(s);
        return s;
    };
    const Case cases[] = {
        {"every direct child off screen", true,
         [&](CCSpriteBatchNode* b, std::vector<CCSprite*>& all) {
             // The parent at x 200 is off screen while its child, at -150 from it, lies at x 50 on
             // screen; the batch still must not draw, as only direct children count.
             add(add(b, ccp(200, 20), true, all), ccp(-150, 0), true, all);  // its child would be on screen
             add(b, ccp(-40, 20), true, all);
         },
         false},
        {"only grandchildren visible", true,
         [&](CCSpriteBatchNode* b, std::vector<CCSprite*>& all) {
             // An invisible parent hides its visible child, so nothing is drawn.
             add(add(b, ccp(20, 20), false, all), ccp(2, 2), true, all);
         },
         false},
        {"culling off, all invisible", false,
         [&](CCSpriteBatchNode* b, std::vector<CCSprite*>& all) {
             add(b, ccp(20, 20), false, all);
             add(b, ccp(30, 30), false, all);
         },
         false},
        {"one direct child on screen", true,
         [&](CCSpriteBatchNode* b, std::vector<CCSprite*>& all) {
             add(b, ccp(200, 20), true, all);
             add(b, ccp(20, 20), true, all);
         },
         true},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildrenWithCleanup(true);
        CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithTexture(texture);
        // The bounds are passed by pointer; screen lives for the whole test.
        if (c.culling) batch->enableBoundsCheckWithRect(&screen);
        std::vector<CCSprite*> sprites;
        c.build(batch, sprites);
        scene()->addChild(batch);
        drawFrame();
        EXPECT_EQ(batch->shouldDraw(), c.draws) << c.name;
        // (20, 20) in points is scaled to pixels by the content scale.
        EXPECT_EQ(sameColour(pixel(20 * GetParam(), 20 * GetParam()), kGreen), c.draws) << c.name;
        for (CCSprite* s : sprites) {
            // Only direct children are judged off screen, and only with culling on.
            bool offScreen = c.culling && s->batchParent() && !s->isOnScreen();
            // The cast holds because below the batch only sprites are ever added as parents.
            bool hidden = !s->visible() || (s->parent() != batch && !static_cast<CCSprite*>(s->parent())->visible());
            if (offScreen || hidden) EXPECT_TRUE(collapsed(quadOf(s))) << c.name;
        }
        // Extra step for the first case: sprites[0] is the direct child placed at x 200.
        if (std::string(c.name) == "every direct child off screen") {
            // Back on screen, the sprite is rebuilt and drawn in the same frame.
            sprites[0]->setPosition(ccp(20, 20));
            drawFrame();
            EXPECT_TRUE(batch->shouldDraw());
            EXPECT_FALSE(collapsed(quadOf(sprites[0])));
            EXPECT_TRUE(sameColour(pixel(20 * GetParam(), 20 * GetParam()), kGreen));
        }
    }
}

// Every test runs at content scale 1 and again at 2.
INSTANTIATE_TEST_SUITE_P(ContentScale, CCSpriteBatchNodeGLTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace glimward::test
