/*
 * Tests how grid actions create, hand over and give up a node's grid, using a landscape director
 * at scale 1 started in SetUp. A second effect either takes over a grid marked for reuse, carrying
 * on from its shape, or replaces it with a fresh flat grid. Effects leave their grid active until
 * a stop action. Reuse that does not match dies, and grids too large to build leave the node with
 * none. Amplitude wrappers scale the wrapped effect over time, and copies or reverses of a wrapper
 * drive their own effect. The helpers read the node's mesh through meshOf and compare vertices
 * with sameVertex.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actions/CCActionGrid.h"
#include "actions/CCActionGrid3D.h"
#include "actions/CCActionTiledGrid.h"
#include "GridGLTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class CCActionGridTest : public GridGLTest {
protected:
    void SetUp() override { ASSERT_TRUE(startLandscape(1)); }

    // Vertices are collected with i outer and j inner, so vertex (i, j) lands at index i * (size.y
    // + 1) + j; on a 4 x 4 grid, vertex (2, 2) is index 12.
    static std::vector<ccVertex3F> verticesOf(CCNode* node) {
        CCGrid3D* mesh = meshOf(node);
        std::vector<ccVertex3F> all;
        const ccGridSize size = mesh->gridSize();
        for (int i = 0; i <= size.x; ++i)
            for (int j = 0; j <= size.y; ++j) all.push_back(mesh->vertex(ccg(i, j)));
        return all;
    }
    // Vectors of different lengths never match, so meshes of different sizes compare unequal
    // without reading past either vector.
    static bool sameShape(const std::vector<ccVertex3F>& a, const std::vector<ccVertex3F>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameVertex(a[i], b[i])) return false;
        return true;
    }
    // True only when no vertex has left its original and every original has z 0, which rules out
    // originals that carry a shape over from an earlier effect.
    static bool flat(CCNode* node) {
        CCGrid3D* mesh = meshOf(node);
        const ccGridSize size = mesh->gridSize();
        for (int i = 0; i <= size.x; ++i)
            for (int j = 0; j <= size.y; ++j)
                if (!sameVertex(mesh->vertex(ccg(i, j)), mesh->originalVertex(ccg(i, j))) ||
                    mesh->originalVertex(ccg(i, j)).z != 0)
                    return false;
        return true;
    }
    // Each call builds a new action, so each test step runs its own instance: 2 waves, amplitude
    // 10, a 4 x 4 grid, duration 1.
    static CCWaves3D* waves() { return CCWaves3D::actionWithWaves(2, 10, ccg(4, 4), 1); }
};

TEST_F(CCActionGridTest, ReuseGridBetweenLikeEffectsContinuesTheShapeElseAFreshFlatGrid) {
    for (bool reuse : {true, false}) {
        CCNode* node = CCNode::node();
        CCWaves3D* first = waves();
        first->startWithTarget(node);
        first->update(0.3f);
        CCGridBase* firstGrid = node->grid();
        // Held so the first grid outlives its replacement on the node; its active flag is still
        // read below, and it is released at the end of the pass.
        firstGrid->retain();
        const std::vector<ccVertex3F> shape = verticesOf(node);
        // A reuse count of 1 makes the next like effect take this grid instead of building a new
        // one.
        if (reuse) CCReuseGrid::actionWithTimes(1)->startWithTarget(node);
        CCWaves3D* second = waves();
        second->startWithTarget(node);
        // With reuse the node keeps the first grid. Without it, a new grid replaces the first one
        // and the first is switched off. Either way the reuse count ends at 0.
        EXPECT_EQ(node->grid() == firstGrid, reuse);
        EXPECT_TRUE(node->grid()->active());
        EXPECT_EQ(firstGrid->active(), reuse);
        EXPECT_EQ(node->grid()->reuseGrid(), 0);
        if (reuse) {
            CCGrid3D* mesh = meshOf(node);
            // The reused grid's originals are the first effect's vertices at 0.3; shape[2 * 5 + 2]
            // is vertex (2, 2).
            EXPECT_TRUE(sameVertex(mesh->originalVertex(ccg(2, 2)), shape[2 * 5 + 2]));
            second->update(0);
            EXPECT_FALSE(sameShape(verticesOf(node), shape));  // it waves on from the taken shape
        } else {
            // A fresh grid, before any update, shows its originals, all at depth 0.
            EXPECT_TRUE(flat(node));
        }
        firstGrid->release();
    }
}

TEST_F(CCActionGridTest, EffectLeavesItsGridShowingUntilAStopGrid) {
    CCNode* node = CCNode::node();
    CCWaves3D* effect = waves();
    effect->startWithTarget(node);
    effect->update(1);
    // Stopping the effect leaves its grid active, so the last frame keeps being shown.
    effect->stop();
    CCGridBase* grid = node->grid();
    EXPECT_TRUE(grid->active());
    CCStopGrid::action()->startWithTarget(node);
    EXPECT_FALSE(grid->active());
    // The stop action only deactivates the grid; the node still holds it.
    EXPECT_EQ(node->grid(), grid);
    // Reuse asks nothing of an inactive grid.
    CCReuseGrid::actionWithTimes(2)->startWithTarget(node);
    EXPECT_EQ(grid->reuseGrid(), 0);
}

TEST_F(CCActionGridTest, ReusingAGridOfAnotherStateSizeOrKindStops) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    enum Mismatch { kInactive, kSize, kKind };
    // Three mismatches are tried: a grid that is no longer active, a 4 x 5 size against the held 4
    // x 4, and a tiled grid against a mesh. Each must die with the same message.
    for (Mismatch mismatch : {kInactive, kSize, kKind}) {
        CCNode* node = CCNode::node();
        waves()->startWithTarget(node);
        CCReuseGrid::actionWithTimes(1)->startWithTarget(node);
        if (mismatch == kInactive) node->grid()->setActive(false);
        CCGridAction* next = waves();
        if (mismatch == kSize) next = CCWaves3D::actionWithWaves(2, 10, ccg(4, 5), 1);
        if (mismatch == kKind) next = CCFadeOutTRTiles::actionWithSize(ccg(4, 4), 1);
        EXPECT_DEATH(next->startWithTarget(node), "GridBase: Cannot reuse grid") << mismatch;
    }
}

TEST_F(CCActionGridTest, GridThatCannotBeMadeLeavesTheNodeWithoutOne) {
    CCNode* node = CCNode::node();
    waves()->startWithTarget(node);
    CCGridBase* old = node->grid();
    old->retain();
    // Captures the log lines written when grid creation fails, one per failed action.
    platform::LogCapture log;
    // A 300 x 300 mesh would need 301 x 301 = 90601 vertices, more than 16-bit indices can
    // address, so neither grid can be built.
    CCGridAction* actions[] = {CCWaves3D::actionWithWaves(2, 10, ccg(300, 300), 1),
                               CCShuffleTiles::actionWithSeed(3, ccg(300, 300), 1)};
    for (CCGridAction* action : actions) {
        action->startWithTarget(node);
        action->update(0.5f);
        EXPECT_EQ(node->grid(), nullptr);
    }
    // The failed starts still switch off the grid they took from the node.
    EXPECT_FALSE(old->active());
    EXPECT_EQ(log.lines.size(), 2u) << log.all();
    // With no grid, the action's vertex reads give an all-zero vertex and a vertex write is
    // accepted.
    auto* mesh = static_cast<CCWaves3D*>(actions[0]);
    EXPECT_TRUE(sameVertex(mesh->vertex(ccg(1, 1)), ccVertex3F{}));
    mesh->setVertex(ccg(1, 1), ccVertex3F{1, 2, 3});
    old->release();
}

TEST_F(CCActionGridTest, AmplitudeWrappersSwellAndFadeTheWrappedEffect) {
    enum Kind { kAccelDeccel, kAccel, kDeccel };
    struct Case { Kind kind; float rate, t, amplitudeRate; };
    // The table expects t^rate for Accel, (1 - t)^rate for Deccel and (2 * min(t, 1 - t))^rate for
    // AccelDeccel. For example, AccelDeccel at rate 2 and t 0.25 gives 0.5 squared, which is 0.25.
    const Case cases[] = {
        {kAccelDeccel, 1, 0, 0},     {kAccelDeccel, 1, 0.25f, 0.5f}, {kAccelDeccel, 1, 0.5f, 1},
        {kAccelDeccel, 1, 0.75f, 0.5f}, {kAccelDeccel, 1, 1, 0},     {kAccelDeccel, 2, 0.25f, 0.25f},
        {kAccel, 2, 0.5f, 0.25f},    {kAccel, 1, 1, 1},              {kDeccel, 2, 0.5f, 0.25f},
        {kDeccel, 1, 0, 1},          {kDeccel, 1, 1, 0},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::node();
        CCWaves3D* effect = waves();
        CCAmplitudeWrapper* wrapper = nullptr;
        switch (c.kind) {
            case kAccelDeccel: wrapper = CCAccelDeccelAmplitude::actionWithAction(effect, 2); break;
            case kAccel: wrapper = CCAccelAmplitude::actionWithAction(effect, 2); break;
            case kDeccel: wrapper = CCDeccelAmplitude::actionWithAction(effect, 2); break;
        }
        // A new wrapper starts at rate 1.
        EXPECT_FLOAT_EQ(wrapper->rate(), 1);
        wrapper->setRate(c.rate);
        wrapper->startWithTarget(node);
        // Starting the wrapper must give the node the wrapped effect's mesh, or the amplitude read
        // below is meaningless.
        ASSERT_TRUE(meshOf(node)) << c.kind;
        wrapper->update(c.t);
        EXPECT_FLOAT_EQ(effect->amplitudeRate(), c.amplitudeRate) << c.kind << " t=" << c.t;
    }
}

TEST_F(CCActionGridTest, CopiedAndReversedWrappersRunTheirOwnEffect) {
    CCWaves3D* effect = waves();
    CCDeccelAmplitude* original = CCDeccelAmplitude::actionWithAction(effect, 2);
    original->setRate(2);
    // The copy keeps the rate of 2 but must run on its own node; equal shapes at equal times show
    // that the two stay in step.
    CCAmplitudeWrapper* copy = ccAutoreleasedCopy(original);
    EXPECT_FLOAT_EQ(copy->rate(), 2);
    CCNode* a = CCNode::node();
    CCNode* b = CCNode::node();
    original->startWithTarget(a);
    copy->startWithTarget(b);
    original->update(0.4f);
    copy->update(0.4f);
    EXPECT_TRUE(sameShape(verticesOf(a), verticesOf(b)));
    // Rules out the trivial match of two untouched meshes.
    EXPECT_FALSE(flat(a));

    // The reverse wraps the effect played backwards, at rate 1: at 0.4 the effect shows 0.6 at 0.6.
    CCNode* reversed = CCNode::node();
    CCNode* direct = CCNode::node();
    CCAmplitudeWrapper* reverse = original->reverse();
    EXPECT_FLOAT_EQ(reverse->rate(), 1);
    reverse->startWithTarget(reversed);
    reverse->update(0.4f);
    // A plain effect set by hand to what the reverse should show, for comparison.
    CCWaves3D* plain = waves();
    plain->startWithTarget(direct);
    plain->setAmplitudeRate(0.6f);
    plain->update(0.6f);
    EXPECT_TRUE(sameShape(verticesOf(reversed), verticesOf(direct)));
}

}  // namespace
}  // namespace glimward::test
