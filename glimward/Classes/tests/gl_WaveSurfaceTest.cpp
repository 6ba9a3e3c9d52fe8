// Wave surfaces from the bundle's water texture, on a seeded generator: the segment width, the
// key points, the curve through them, scrolling and flips, the strip drawn under the curve, and
// the wave block's damage or carry.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "Actor.h"
#include "BlockWave.h"
#include "base/CCArray.h"
#include "DirectorGL.h"
#include "MVWaveSimulator.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

// Each test gets a 160 x 240 director at scale 1, and the platform generator is seeded with 3 so
// that the random parts of the surface repeat from run to run.
class WaveSurfaceTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(160, 240, 1));
        platform::seedRandom(3);
    }
    // The maximum wavelength is always 1.5 times the minimum. Speed and flip time default to 0,
    // which is the standing, never-flipping surface the still test relies on.
    MVWaveSimulator* wave(float lenMin, float width, float speed = 0, float flip = 0) {
        return MVWaveSimulator::createWaveSimulatorWithFile("waveWater.png", lenMin, lenMin * 1.5f, 40, 5, 10, speed,
                                                            flip, width);
    }
    // The index is not checked here; callers stay below hillKeyPoints()->count().
    static HillPoint* at(MVWaveSimulator* w, uint32_t i) {
        return static_cast<HillPoint*>(w->hillKeyPoints()->objectAtIndex(i));
    }
};

TEST_F(WaveSurfaceTest, SegmentWidthAndKeyPointsFollowTheWavelength) {
    struct Case { float lenMin, width; int segment, maxPoints; };
    // In each row the point limit is 2 * 400 / lenMin + 1: 400 / 100 gives 9, 400 / 50 gives 17
    // and 400 / 200 gives 5. The segment widths 10, 8 and 20 are pinned as they are.
    for (const Case& c : {Case{100, 400, 10, 9}, {50, 400, 8, 17}, {200, 400, 20, 5}}) {
        MVWaveSimulator* w = wave(c.lenMin, c.width);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->hillSegmentWidth(), c.segment) << c.lenMin;
        EXPECT_EQ(w->maxHillKeyPoints(), c.maxPoints) << c.lenMin;
        // The row may hold one point more than the limit.
        EXPECT_LE(static_cast<int>(w->hillKeyPoints()->count()), c.maxPoints + 1);
        // The last key point must lie beyond the 400-point width, so the curve covers the whole
        // surface.
        EXPECT_GT(at(w, w->hillKeyPoints()->count() - 1)->curvePosition().x, c.width) << "the row reaches past the edge";
    }
}

TEST_F(WaveSurfaceTest, TheCurvePassesThroughKeyPointsAndFollowsTheHalfCosine) {
    MVWaveSimulator* w = wave(100, 400);
    for (uint32_t i = 0; i < w->hillKeyPoints()->count(); ++i) {
        const CGPoint p = at(w, i)->curvePosition();
        EXPECT_NEAR(w->getCurveYPos(p.x), p.y, 1e-3f) << "key point " << i;
    }
    const CGPoint a = at(w, 1)->curvePosition(), b = at(w, 2)->curvePosition();
    // On a half-cosine between two points, the midpoint's factor is (1 - cos(pi/2)) / 2 = 0.5. The
    // curve there must equal the mean of the two heights.
    EXPECT_NEAR(w->getCurveYPos((a.x + b.x) / 2), (a.y + b.y) / 2, 1e-3f);
}

TEST_F(WaveSurfaceTest, SpeedZeroStandsStillAndFlipTimeZeroNeverFlips) {
    MVWaveSimulator* still = wave(100, 400, 0, 0);
    const uint32_t count = still->hillKeyPoints()->count();
    const float firstX = at(still, 1)->curvePosition().x;
    // 120 frames at 1/60 s is two seconds of updates. With speed 0, the count, the point
    // positions, the texture offset and every y offset must be unchanged.
    for (int frame = 0; frame < 120; ++frame) {
        still->updateWaves();
        tick(1.0f / 60);
    }
    EXPECT_EQ(still->hillKeyPoints()->count(), count);
    EXPECT_EQ(at(still, 1)->curvePosition().x, firstX);
    EXPECT_EQ(still->texOffsetCounter(), 0);
    for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(at(still, i)->yOffset(), 0) << i;

    MVWaveSimulator* moving = wave(100, 400, -3, 0.5f);
    // Only the moving surface is entered and later exited around its 200 frames.
    moving->onEnter();
    for (int frame = 0; frame < 200; ++frame) {
        moving->updateWaves();
        tick(1.0f / 60);
    }
    EXPECT_LT(at(moving, 0)->curvePosition().x, 0.0f);
    EXPECT_GE(at(moving, 1)->curvePosition().x, 0.0f) << "points that left the surface are dropped";
    // 394 is the 400-point width less two steps of the speed 3. The row must still reach that
    // close to the right edge after scrolling left.
    EXPECT_GT(at(moving, moving->hillKeyPoints()->count() - 1)->curvePosition().x, 400 - 3 * 2.0f);
    bool flipped = false;
    for (uint32_t i = 0; i < moving->hillKeyPoints()->count(); ++i) flipped |= at(moving, i)->yOffset() != 0;
    EXPECT_TRUE(flipped);
    moving->onExit();
}

TEST_F(WaveSurfaceTest, TheStripFillsUnderTheCurve) {
    MVWaveSimulator* w = wave(100, 160);
    w->setPosition(CGPointZero);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The states the director sets up for every frame.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    w->visit();
    // Image rows count from the top, so 240 - surface turns the curve's height into a row. The
    // test then looks 6 rows below and 6 rows above it.
    const float surface = w->getCurveYPos(80);
    const auto below = gl_->pixel(80, static_cast<int>(240 - surface + 6));
    const auto above = gl_->pixel(80, static_cast<int>(240 - surface - 6));
    // Channel 2 is blue. It must be lit under the curve and stay exactly 0 above it, on the black
    // clear colour.
    EXPECT_GT(below[2], 60) << "water under the surface";
    EXPECT_EQ(above[2], 0) << "nothing above it";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Records the hits and landings a wave gives it.
class WaveActor : public Actor {
public:
    // Each hit is kept as one float vector of push x, push y, damage, damage type and the extra
    // value, so a whole hit compares in one expectation.
    bool takeDamage(CGPoint, float pushX, float pushY, int damage, int damageType, float extra) override {
        hits.push_back({pushX, pushY, static_cast<float>(damage), static_cast<float>(damageType), extra});
        return true;
    }
    bool collideWithGround(float frameDelta, float y, bool flag, BaseGameEntity* ground) override {
        // Only the height given for the landing is kept.
        landings.push_back(y);
        return true;
    }
    std::vector<std::vector<float>> hits;
    std::vector<float> landings;
};

TEST_F(WaveSurfaceTest, ADamagingWaveHurtsAndNeverCarriesAStillOneCarriesAndNeverHurts) {
    for (bool damaging : {true, false}) {
        platform::PlistValue entry = platform::PlistValue::dict();
        entry.set("waveTexture", platform::PlistValue::string("waveWater.png"));
        entry.set("size", platform::PlistValue::string("{200, 60}"));
        entry.set("waveLenMin", platform::PlistValue::real(100));
        entry.set("waveLenMax", platform::PlistValue::real(120));
        entry.set("waveHeightMin", platform::PlistValue::real(4));
        entry.set("waveHeightMax", platform::PlistValue::real(8));
        entry.set("waveDamaging", platform::PlistValue::boolean(damaging));
        BlockWave* block = BlockWave::createBlockWave(entry, nullptr);
        ASSERT_NE(block, nullptr);
        // A non-damaging wave block gets the disabled type rather than the wave type.
        EXPECT_EQ(block->type(), damaging ? kBlockWave : kBlockDisabled);
        block->setDamage(3);
        block->setPosition(CGPointMake(300, 100));
        WaveActor actor;
        actor.init();
        actor.setSpriteWidth(20);
        actor.setSpriteHeight(20);
        actor.setPosition(CGPointMake(300, 80));
        // The actor stands 20 points below the block's position at the same x of 300, and one
        // frame of 1.0 is checked.
        block->checkCurveCollision(1.0f, &actor);
        if (damaging) {
            ASSERT_EQ(actor.hits.size(), 1u);
            // The push is (1, 1). Damage 3 comes from setDamage, the damage type is 5 and the
            // extra value is 0.
            EXPECT_EQ(actor.hits[0], (std::vector<float>{1.0f, 1.0f, 3, 5, 0}));
            EXPECT_TRUE(actor.landings.empty());
        } else {
            EXPECT_TRUE(actor.hits.empty());
            ASSERT_EQ(actor.landings.size(), 1u);
            // The carried actor must land on the curve at local x 100, half of the 200-point
            // width, lifted by the simulator's own y position.
            const float surface = block->waveSim()->getCurveYPos(100) + block->waveSim()->position().y;
            EXPECT_FLOAT_EQ(actor.landings[0], surface);
        }
    }
}

}  // namespace
}  // namespace glimward::test
