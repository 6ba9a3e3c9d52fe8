/*
 * Checks grid actions on a node that has no GL view, the names their assertion messages carry, and
 * what their copies keep. TearDown purges the shared director before the base teardown, so the
 * next test starts without one.
 */
#include <gtest/gtest.h>

#include "actions/CCActionGrid.h"
#include "actions/CCActionGrid3D.h"
#include "actions/CCActionTiledGrid.h"
#include "director/CCDirector.h"
#include "EngineTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class ActionGridTest : public EngineTest {
protected:
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        EngineTest::TearDown();
    }
};

TEST_F(ActionGridTest, EffectsOnANodeWithoutAGridReadZerosAndWriteNothing) {
    CCNode* node = CCNode::node();
    CCWaves3D* mesh = CCWaves3D::actionWithWaves(1, 5, ccg(2, 2), 1);
    CCWavesTiles3D* tiles = CCWavesTiles3D::actionWithWaves(1, 5, ccg(2, 2), 1);
    {
        // Without a GL view there is no window to grab: no grid is made, and none installed.
        platform::LogCapture log;
        mesh->startWithTarget(node);
        tiles->startWithTarget(node);
        // One log line for each startWithTarget call.
        EXPECT_EQ(log.lines.size(), 2u) << log.all();
    }
    mesh->setVertex(ccg(1, 1), ccVertex3F{1, 2, 3});
    tiles->setTile(ccg(1, 1), ccQuad3{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    mesh->update(0.5f);
    tiles->update(0.5f);
    const ccVertex3F v = mesh->vertex(ccg(1, 1)), o = mesh->originalVertex(ccg(1, 1));
    const ccQuad3 q = tiles->tile(ccg(1, 1));
    // Neither the vertex and tile set above nor the update reached any grid, so every read gives
    // zero.
    EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0 && o.z == 0);
    EXPECT_TRUE(q.tr.x == 0 && q.bl.z == 0);
    EXPECT_EQ(node->grid(), nullptr);
}

TEST_F(ActionGridTest, ProgrammingErrorsStopWithTheirNames) {
    auto* flip = new CCFlipX3D();
    // EXPECT_DEATH matches a regular expression, hence the escaped parentheses. The death happens
    // in a child process, so the parent still owns flip and releases it.
    EXPECT_DEATH(flip->initWithSize(ccg(2, 2), 1), "FlipX3D: Grid size must be \\(1,1\\)");
    flip->release();
    CCActionInterval* move = CCMoveBy::actionWithDuration(1, CGPoint{1, 1});
    EXPECT_DEATH(move->setAmplitudeRate(0.5f), "IntervalAction \\(Amplitude\\): Abstract class needs implementation");
    EXPECT_DEATH(move->getAmplitudeRate(), "IntervalAction \\(Amplitude\\): Abstract class needs implementation");
}

TEST_F(ActionGridTest, CopiesCarryTheirParametersAndAFreshAmplitudeRate) {
    CCRipple3D* ripple = CCRipple3D::actionWithPosition(CGPoint{3, 4}, 50, 2, 7, ccg(5, 6), 1.5f);
    ripple->setAmplitudeRate(0.25f);
    CCRipple3D* copy = ccAutoreleasedCopy(ripple);
    EXPECT_FLOAT_EQ(copy->amplitude(), 7);
    // The 0.25 set on the original is not carried over: the copy's rate starts at 1.
    EXPECT_FLOAT_EQ(copy->amplitudeRate(), 1);
    EXPECT_FLOAT_EQ(copy->position().x, 3);
    EXPECT_EQ(copy->gridSize().y, 6);
    EXPECT_FLOAT_EQ(copy->duration(), 1.5f);
    CCLens3D* lens = CCLens3D::actionWithPosition(CGPoint{1, 1}, 10, ccg(2, 2), 1);
    lens->setLensEffect(0.2f);
    // The copy reports 0.7, not the 0.2 set on the original.
    EXPECT_FLOAT_EQ(ccAutoreleasedCopy(lens)->lensEffect(), 0.7f);
    CCGridAction* fade = CCFadeOutDownTiles::actionWithSize(ccg(3, 4), 2);
    // The copy keeps its subclass, not just the CCGridAction base.
    EXPECT_NE(dynamic_cast<CCFadeOutDownTiles*>(ccAutoreleasedCopy(fade)), nullptr);
    // A split into 3 rows gives a grid 3 high.
    EXPECT_EQ(ccAutoreleasedCopy(CCSplitRows::actionWithRows(3, 1))->gridSize().y, 3);
}

}  // namespace
}  // namespace glimward::test
