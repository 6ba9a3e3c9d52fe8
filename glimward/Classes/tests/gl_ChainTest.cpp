// The knight's chain drawn and thrown for real: a chain laid 100 units shows its image repeated
// along its length; a thrown ball at a far player reaches 500 to 600 units and comes back; killing
// or resetting the knight with the ball out takes ball and chain away.
#include <gtest/gtest.h>

#include <algorithm>

#include "nodes/CCScene.h"
#include "ChainTip.h"
#include "DirectorGL.h"
#include "MVChain.h"
#include "NPCKnightChampion.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

class ChainGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        scene_ = CCScene::node();
        director_->runWithScene(scene_);
    }
    static int brightness(const platform::Rgba& p) { return p[0] + p[1] + p[2]; }

    CCScene* scene_ = nullptr;
};

TEST_F(ChainGLTest, AChainLaidAHundredUnitsShowsItsImageRepeatedAlongIt) {
    MVChain* chain = MVChain::createChain("chain001.png");
    ASSERT_NE(chain, nullptr);
    chain->setPosition(CGPointMake(100, 160));
    scene_->addChild(chain);
    chain->updateToPos(CGPointMake(200, 160));
    EXPECT_EQ(chain->rotation(), 0);
    EXPECT_FLOAT_EQ(chain->textureRect().size.width, 100);
    director_->drawScene();
    int changes = 0, lit = 0;
    bool wasLight = brightness(gl_->pixel(101, 320 - 160)) > 300;
    for (int x = 101; x < 200; ++x) {
        const int b = brightness(gl_->pixel(x, 320 - 160));
        if (b > 60) ++lit;
        const bool light = b > 300;
        if (light != wasLight && (b > 400 || b < 250)) {
            ++changes;
            wasLight = light;
        }
    }
    EXPECT_GT(lit, 95) << "drawn the whole length";
    EXPECT_GE(changes, 8) << "a 16-wide image tiles about six times over 100";
    EXPECT_LT(brightness(gl_->pixel(215, 320 - 160)), 20) << "nothing past the end";
    EXPECT_LT(brightness(gl_->pixel(85, 320 - 160)), 20) << "nothing before the start";

    // Moving the start re-lays the chain to the same end; an end under one unit away keeps the turn.
    chain->setPosition(CGPointMake(200, 100));
    EXPECT_FLOAT_EQ(chain->rotation(), 270) << "straight up or down, plus 180 as the end is not to the right";
    EXPECT_FLOAT_EQ(chain->textureRect().size.width, 60);
    chain->updateToPos(CGPointMake(200.4f, 100.6f));
    EXPECT_FLOAT_EQ(chain->rotation(), 270) << "both differences under one unit keep the turn";
}

// The play world with a GL context, so chains can load their image.
class KnightChainGLTest : public NPCWorldGLTest {
protected:
    void SetUp() override {
        NPCWorldGLTest::SetUp();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 24, 24)), "spikeBall_001.png");
    }
    NPCKnightChampion* throwingKnight(float playerX) {
        auto* npc = spawn<NPCKnightChampion>("KnightChampion");
        // The chain's image comes from the game's bundle.
        CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
        npc->setPosition(CGPointMake(400, 300));
        npc->flip(true);
        layer_->player()->setPosition(CGPointMake(playerX, 300));
        npc->chainAttack();
        npc->fireChain();
        return npc;
    }
    static void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) tick(1.0f / 60);
    }
};

TEST_F(KnightChainGLTest, AFarPlayersChainReachesFiveToSixHundredAndComesBack) {
    for (unsigned seed : {1u, 2u, 3u}) {
        ccSrandom(seed);
        NPCKnightChampion* npc = throwingKnight(1500);
        ChainTip* tip = npc->chain();
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(tip->chain(), nullptr);
        EXPECT_TRUE(tip->chain()->visible());
        EXPECT_FLOAT_EQ(tip->xVelMod(), 4);
        float reach = 0;
        for (int frame = 0; frame < 300 && npc->chain(); ++frame) {
            tick(1.0f / 60);
            reach = std::max(reach, tip->position().x - 440);
            if (tip->chain()) EXPECT_FLOAT_EQ(tip->chain()->position().x, 440) << "the chain starts at the hand";
        }
        EXPECT_GE(reach, 495) << seed;
        EXPECT_LE(reach, 600) << seed;
        EXPECT_EQ(npc->chain(), nullptr) << "back";
        EXPECT_EQ(tip->parent(), nullptr);
        EXPECT_EQ(npc->animManager()->activeAnimation(), "chainReturn");
    }
}

TEST_F(KnightChainGLTest, KillingOrResettingWithTheBallOutTakesBallAndChainAway) {
    for (bool kill : {true, false}) {
        NPCKnightChampion* npc = throwingKnight(700);
        ChainTip* tip = npc->chain();
        ASSERT_NE(tip, nullptr);
        MVChain* chain = tip->chain();
        chain->retain();
        seconds(0.2f);
        ASSERT_NE(tip->parent(), nullptr);
        if (kill)
            npc->NPCDeath();
        else
            npc->resetObject();
        EXPECT_EQ(tip->parent(), nullptr) << kill;
        EXPECT_EQ(chain->parent(), nullptr) << kill;
        EXPECT_EQ(npc->chain(), nullptr);
        chain->release();
    }
    // Switched off mid-throw, the ball still comes home by itself, without calling back.
    NPCKnightChampion* npc = throwingKnight(700);
    ChainTip* tip = npc->chain();
    npc->deactivateObject(kCallSection);
    EXPECT_EQ(npc->chain(), nullptr);
    seconds(5);
    EXPECT_EQ(tip->parent(), nullptr);
    EXPECT_NE(npc->animManager()->activeAnimation(), "chainReturn");
}

}  // namespace
}  // namespace glimward::test
