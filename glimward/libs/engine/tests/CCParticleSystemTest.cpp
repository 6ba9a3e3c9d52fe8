// The particle simulation on a fixed clock with the seeded engine generator: emission rate and
// capacity, durations, the two emitter modes, position types, time warp, the description keys
// and the refusals of hostile descriptions. No GL: the system under test writes no vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "particles/CCParticleSystem.h"
#include "EngineTest.h"
#include "platform/LogCapture.h"
#include "base/ccCreate.h"
#include "support/ccRandom.h"
#include "platform/PlistValue.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// Records what the vertex writer is handed; finds no texture needed.
class RecordingParticles : public CCParticleSystem {
public:
    // Returns null when initWithDictionary fails, which the hostile-description cases rely on.
    static RecordingParticles* withDictionary(const PlistValue& d) {
        auto* system = new RecordingParticles();
        return ccAutoreleased(system, system->initWithDictionary(d));
    }
    static RecordingParticles* withCapacity(unsigned n) {
        auto* system = new RecordingParticles();
        return ccAutoreleased(system, system->initWithTotalParticles(n));
    }
    // Stores each particle the update hands to the vertex writer, with its computed position, so
    // tests read post-update state instead of vertices.
    void updateQuadWithParticle(sCCParticle* p, CGPoint newPosition) override {
        written.push_back(*p);
        positions.push_back(newPosition);
    }
    // Counts how many updates ran their closing step, including ones that write no particle.
    void postStep() override { ++postSteps; }
    // Clears the record and runs one step.
    void step(float dt) {
        // Cleared first so written and positions hold only this step's particles, in slot order.
        written.clear();
        positions.clear();
        update(dt);
    }

    std::vector<sCCParticle> written;
    std::vector<CGPoint> positions;
    int postSteps = 0;

protected:
    // Reports success without loading anything, so dictionary initialisation never fails for lack
    // of a texture.
    bool initTextureWithDictionary(const PlistValue&, const std::string&) override { return true; }
};

// A gravity description: 100 particles of 2 s, forever, plus the given keys.
PlistValue description(std::initializer_list<std::pair<const char*, PlistValue>> keys = {}) {
    // Keys passed in are set after these three, so they override the defaults. 100 particles over
    // a 2 s life gives an emission rate of 50.
    PlistValue d = PlistValue::dict();
    d.set("maxParticles", PlistValue::integer(100));
    d.set("particleLifespan", PlistValue::real(2));
    d.set("duration", PlistValue::real(-1));
    for (const auto& [key, value] : keys) d.set(key, value);
    return d;
}

PlistValue real(double v) { return PlistValue::real(v); }

class CCParticleSystemTest : public EngineTest {
protected:
    // Seeded before each test so the variances draw the same values on every run.
    void SetUp() override { ccSrandom(7); }
};

TEST_F(CCParticleSystemTest, EmitsAtCountOverLifeNeverPastTheFreeSlots) {
    RecordingParticles* system = RecordingParticles::withDictionary(description());
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->emissionRate(), 50);
    EXPECT_EQ(system->emitterMode(), kCCParticleModeGravity);
    // 50 a second at 60 frames a second: 5 every 6 frames.
    for (int block = 1; block <= 10; ++block) {
        for (int f = 0; f < 6; ++f) system->step(1.0f / 60);
        // Each frame adds 50/60 ≈ 0.83 to the emission counter. The tolerance of one absorbs float
        // drift at the block edges.
        EXPECT_NEAR(system->particleCount(), 5 * block, 1) << "after " << 6 * block << " frames";
        // Nothing has died within 1 s of a 2 s life, so the live index matches the count.
        EXPECT_EQ(system->particleIdx(), system->particleCount());
    }
    // A pool of 10 fills in a fifth of a second and stays full while nobody dies.
    RecordingParticles* small = RecordingParticles::withDictionary(description({{"maxParticles", real(10)}}));
    ASSERT_NE(small, nullptr);
    // The rate follows from the description: 10 particles over 2 s is 5 a second.
    EXPECT_FLOAT_EQ(small->emissionRate(), 5);
    small->setEmissionRate(1000);
    // One second at 1000 a second asks for 1000 particles, but the pool holds only 10.
    small->step(1);
    EXPECT_EQ(small->particleCount(), 10u);
    EXPECT_TRUE(small->isFull());
}

TEST_F(CCParticleSystemTest, DurationDecidesHowLongItEmits) {
    // 40 particles of 10 s: one every 0.25 s, exact in binary; steps of 1.1 s emit 4, 4, then 5.
    struct Case {
        const char* name;
        bool hasDuration;
        float duration;
        std::vector<unsigned> counts;  // after each step
    };
    const Case cases[] = {
        {"no key: first update only", false, 0, {4, 4, 4}},
        {"forever", true, -1, {4, 8, 13}},
        {"1.5 s", true, 1.5f, {4, 8, 8}},
    };
    for (const Case& c : cases) {
        PlistValue d = description({{"maxParticles", real(40)}, {"particleLifespan", real(10)}});
        // Removing the key entirely is the first case: the system emits in its first update and
        // never again.
        if (c.hasDuration) d.set("duration", real(c.duration)); else d.remove("duration");
        RecordingParticles* system = RecordingParticles::withDictionary(d);
        ASSERT_NE(system, nullptr) << c.name;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            system->step(1.1f);
            EXPECT_EQ(system->particleCount(), c.counts[i]) << c.name << ", step " << i;
        }
    }
}

TEST_F(CCParticleSystemTest, SimpleParticlesStayPutWithExactColours) {
    const ccColor4F start{0.25f, 0.5f, 0.75f, 1}, end{1, 0, 0.5f, 0.5f};
    // Speed and gravity are set here, yet the positions below stay fixed, which is the
    // simple-particle behaviour under test.
    PlistValue d = description({{"isSimple", PlistValue::boolean(true)},
                                {"speed", real(100)},
                                {"gravityx", real(30)},
                                {"gravityy", real(-50)},
                                {"sourcePositionVariancex", real(20)},
                                {"sourcePositionVariancey", real(10)},
                                {"startColorRed", real(start.r)},
                                {"startColorGreen", real(start.g)},
                                {"startColorBlue", real(start.b)},
                                {"startColorAlpha", real(start.a)},
                                {"startColorVarianceRed", real(0.5)},
                                {"startColorVarianceAlpha", real(0.5)},
                                {"finishColorRed", real(end.r)},
                                {"finishColorBlue", real(end.b)},
                                {"finishColorAlpha", real(end.a)},
                                {"finishColorVarianceGreen", real(0.5)}});
    RecordingParticles* system = RecordingParticles::withDictionary(d);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isSimple());
    system->step(0.1f);
    // 0.1 s at 50 a second is 5 particles. Four is the floor allowing for rounding.
    ASSERT_GE(system->particleCount(), 4u);
    std::vector<CGPoint> born(system->positions);
    for (int f = 0; f < 30; ++f) system->step(1.0f / 60);
    for (size_t i = 0; i < born.size(); ++i) {
        EXPECT_FLOAT_EQ(system->positions[i].x, born[i].x) << i;
        EXPECT_FLOAT_EQ(system->positions[i].y, born[i].y) << i;
        const sCCParticle& p = system->particles()[i];
        // The colour step is (finish − start) / life with life 2, and the variances set above do
        // not show in it.
        EXPECT_FLOAT_EQ(p.colorStep.r, (end.r - start.r) / 2) << i;
        EXPECT_FLOAT_EQ(p.colorStep.g, (end.g - start.g) / 2) << i;
        EXPECT_FLOAT_EQ(p.colorStep.a, (end.a - start.a) / 2) << i;
    }
    // A new particle is born with the start colour exactly.
    system->addParticle();
    EXPECT_FLOAT_EQ(system->particles()[system->particleCount() - 1].color.r, start.r);
    EXPECT_FLOAT_EQ(system->particles()[system->particleCount() - 1].color.a, start.a);
}

// Red 0.9 ± 0.5 spans 0.4 to 1.4 and must be clamped to at most 1. Finish blue 0.1 ± 0.5 spans
// −0.4 to 0.6 and must be clamped to at least 0.
TEST_F(CCParticleSystemTest, ColoursVaryWithinZeroToOne) {
    PlistValue d = description({{"startColorRed", real(0.9)},
                                {"startColorVarianceRed", real(0.5)},
                                {"finishColorBlue", real(0.1)},
                                {"finishColorVarianceBlue", real(0.5)}});
    RecordingParticles* system = RecordingParticles::withDictionary(d);
    ASSERT_NE(system, nullptr);
    bool variedRed = false;
    for (int i = 0; i < 50; ++i) {
        system->addParticle();
        const sCCParticle& p = system->particles()[system->particleCount() - 1];
        EXPECT_GE(p.color.r, 0.4f);
        EXPECT_LE(p.color.r, 1.0f);
        // Rebuilds the finish blue from the start value plus the step over the 2 s life.
        const float endBlue = p.color.b + p.colorStep.b * 2;
        EXPECT_GE(endBlue, -1e-6f);
        EXPECT_LE(endBlue, 0.6f + 1e-6f);
        // At least one red below 0.85 shows the variance was applied, not only clamped.
        variedRed |= p.color.r < 0.85f;
    }
    EXPECT_TRUE(variedRed);
}

TEST_F(CCParticleSystemTest, RotationRelativeToTheEmissionAngle) {
    struct Case {
        bool relative;
        float angle, startSpin, endSpin;
        float rotationAtBirth, rotationAfterOneSecond;
    };
    // When relative, the rotation is the negated emission angle and the spin keys have no effect.
    // Otherwise it spins from 30 to 230 over 2 s, reaching 130 after 1 s.
    const Case cases[] = {
        {true, 90, 30, 200, -90, -90},
        {true, -45, 0, 0, 45, 45},
        {false, 90, 30, 230, 30, 130},
    };
    for (const Case& c : cases) {
        PlistValue d = description({{"rotRelativeAngle", PlistValue::boolean(c.relative)},
                                    {"angle", real(c.angle)},
                                    {"rotationStart", real(c.startSpin)},
                                    {"rotationEnd", real(c.endSpin)}});
        RecordingParticles* system = RecordingParticles::withDictionary(d);
        ASSERT_NE(system, nullptr);
        system->addParticle();
        EXPECT_NEAR(system->particles()[0].rotation, c.rotationAtBirth, 1e-3) << c.angle;
        // No new particle in the step, so written[0] is the one added above.
        system->setEmissionRate(0);
        system->step(1);
        EXPECT_NEAR(system->written.at(0).rotation, c.rotationAfterOneSecond, 1e-3) << c.angle;
    }
}

TEST_F(CCParticleSystemTest, MinusOneKeepsSizeAndRadius) {
    struct Case {
        float endSize, endRadius;
        float sizeAfterOneSecond, radiusAfterOneSecond;
    };
    // −1 keeps the start value: size 40 and radius 50. Otherwise both go linearly over 2 s: size
    // 40→0 is 20 and radius 50→10 is 30 at 1 s.
    const Case cases[] = {
        {-1, -1, 40, 50},
        {0, 10, 20, 30},
    };
    for (const Case& c : cases) {
        PlistValue d = description({{"emitterType", PlistValue::integer(1)},
                                    {"startParticleSize", real(40)},
                                    {"finishParticleSize", real(c.endSize)},
                                    {"maxRadius", real(50)},
                                    {"minRadius", real(c.endRadius)},
                                    {"rotatePerSecond", real(90)}});
        RecordingParticles* system = RecordingParticles::withDictionary(d);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->emitterMode(), kCCParticleModeRadius);
        system->setEmissionRate(0);
        // Grouped keeps the emitter's own movement out of the drawn position, so its length is the
        // radius from the centre.
        system->setPositionType(kCCPositionTypeGrouped);
        system->addParticle();
        system->step(1);
        ASSERT_EQ(system->written.size(), 1u);
        EXPECT_NEAR(system->written[0].size, c.sizeAfterOneSecond, 1e-3) << c.endSize;
        const CGPoint p = system->positions[0];
        EXPECT_NEAR(std::hypot(p.x, p.y), c.radiusAfterOneSecond, 1e-3) << c.endRadius;
        // Angle 0 turned by a quarter: the particle sits straight below the centre.
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_LT(p.y, 0);
    }
}

TEST_F(CCParticleSystemTest, GravityAndAccelerationsMoveTheParticle) {
    PlistValue d = description({{"speed", real(10)}, {"gravityy", real(-20)}});
    RecordingParticles* system = RecordingParticles::withDictionary(d);
    ASSERT_NE(system, nullptr);
    system->setEmissionRate(0);
    system->setPositionType(kCCPositionTypeGrouped);
    system->addParticle();  // angle 0: moving right at 10
    // Velocity y becomes −20 × 0.5 = −10 and then moves the particle by −10 × 0.5 = −5. x moves 10
    // × 0.5 = 5.
    system->step(0.5f);
    // The velocity is updated first and then moves the particle.
    EXPECT_NEAR(system->positions.at(0).x, 5, 1e-4);
    EXPECT_NEAR(system->positions.at(0).y, -5, 1e-4);
    EXPECT_NEAR(system->written.at(0).mode.gravity.velocity.y, -10, 1e-4);
}

TEST_F(CCParticleSystemTest, PositionTypesFollowTheEmitterOrItsParent) {
    struct Case {
        int type;
        CGPoint nodeMove, parentMove;
        float scale;
        CGPoint drawn;  // pixels, relative to the emitter
    };
    // Free particles stay where they were born, so a move of the emitter or its parent shows up
    // reversed. Relative ones follow the parent but not the emitter, and grouped ones follow both.
    // At scale 2 the values double to pixels.
    const Case cases[] = {
        {kCCPositionTypeFree, {10, 0}, {0, 0}, 1, {-10, 0}},
        {kCCPositionTypeRelative, {10, 0}, {0, 0}, 1, {-10, 0}},
        {kCCPositionTypeGrouped, {10, 0}, {0, 0}, 1, {0, 0}},
        {kCCPositionTypeFree, {0, 0}, {0, 20}, 1, {0, -20}},
        {kCCPositionTypeRelative, {0, 0}, {0, 20}, 1, {0, 0}},
        {kCCPositionTypeGrouped, {0, 0}, {0, 20}, 1, {0, 0}},
        {kCCPositionTypeFree, {10, 0}, {0, 20}, 2, {-20, -40}},
    };
    for (const Case& c : cases) {
        // Set for every case, since the last case draws at scale 2.
        __ccContentScaleFactor = c.scale;
        CCNode* parent = CCNode::node();
        // Simple particles do not move on their own, so any change in position comes only from the
        // nodes' moves.
        RecordingParticles* system = RecordingParticles::withDictionary(description({{"isSimple", PlistValue::boolean(true)}}));
        ASSERT_NE(system, nullptr);
        parent->addChild(system);
        system->setEmissionRate(0);
        system->setPositionType(c.type);
        system->addParticle();
        system->setPosition(c.nodeMove);
        parent->setPosition(c.parentMove);
        system->step(0.1f);
        ASSERT_EQ(system->positions.size(), 1u);
        EXPECT_NEAR(system->positions[0].x, c.drawn.x, 1e-4) << "type " << c.type << " scale " << c.scale;
        EXPECT_NEAR(system->positions[0].y, c.drawn.y, 1e-4) << "type " << c.type << " scale " << c.scale;
    }
}

// With scale 2 the source (3, 4) becomes (6, 8), size 16 becomes 32, and speed 10 becomes a
// velocity of 20.
TEST_F(CCParticleSystemTest, SourceAndSizesAreInPixels) {
    __ccContentScaleFactor = 2;
    PlistValue d = description({{"startParticleSize", real(16)}, {"speed", real(10)}});
    RecordingParticles* system = RecordingParticles::withDictionary(d);
    ASSERT_NE(system, nullptr);
    system->setSourcePosition(CGPointMake(3, 4));
    system->addParticle();
    const sCCParticle& p = system->particles()[0];
    EXPECT_FLOAT_EQ(p.pos.x, 6);
    EXPECT_FLOAT_EQ(p.pos.y, 8);
    EXPECT_FLOAT_EQ(p.size, 32);
    EXPECT_FLOAT_EQ(p.mode.gravity.velocity.x, 20);
}

TEST_F(CCParticleSystemTest, DeadParticlesAreReplacedByTheLastInTheSameFrame) {
    RecordingParticles* system = RecordingParticles::withCapacity(3);
    ASSERT_NE(system, nullptr);
    // Lives 1, 5 and 3 fill the capacity of 3. After 2 s only the first has died.
    for (float life : {1.0f, 5.0f, 3.0f}) {
        system->setLife(life);
        system->addParticle();
    }
    system->step(2);
    EXPECT_EQ(system->particleCount(), 2u);
    EXPECT_EQ(system->particleIdx(), 2u);
    // The dead particle is not handed to the writer, so two are written.
    ASSERT_EQ(system->written.size(), 2u);
    EXPECT_FLOAT_EQ(system->particles()[0].lifeLeft, 1);  // the 3 s particle moved into slot 0
    EXPECT_FLOAT_EQ(system->particles()[1].lifeLeft, 3);
    // One update means one closing step, even with a death in it.
    EXPECT_EQ(system->postSteps, 1);
}

TEST_F(CCParticleSystemTest, ResetKillsAFullPoolAtTheNextUpdateThenRefills) {
    RecordingParticles* system = RecordingParticles::withDictionary(description({{"maxParticles", real(10)}}));
    ASSERT_NE(system, nullptr);
    system->setEmissionRate(100);
    // 100 a second for 0.25 s asks for 25, so the pool of 10 fills.
    system->step(0.25f);
    ASSERT_TRUE(system->isFull());
    system->step(0.25f);  // the counter keeps growing while full
    system->resetSystem();
    EXPECT_TRUE(system->active());
    // The first update after the reset kills every particle and writes none.
    system->step(0.01f);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_TRUE(system->written.empty());
    // The banked counter refills the pool in one short step.
    system->step(0.01f);
    EXPECT_EQ(system->particleCount(), 10u);
}

TEST_F(CCParticleSystemTest, StopLetsParticlesLiveOut) {
    RecordingParticles* system = RecordingParticles::withDictionary(description());
    ASSERT_NE(system, nullptr);
    // About 25 particles after 0.5 s, none old enough to die with a 2 s life.
    system->step(0.5f);
    const unsigned count = system->particleCount();
    ASSERT_GT(count, 0u);
    system->stopSystem();
    EXPECT_FALSE(system->active());
    system->step(0.5f);
    // At 1 s of age nobody has died yet, and a stopped system adds no one.
    EXPECT_EQ(system->particleCount(), count);
    // After 2.5 s every particle is past its 2 s life.
    system->step(2);
    EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(CCParticleSystemTest, InvisibleSystemsEmitButDoNotAge) {
    RecordingParticles* system = RecordingParticles::withDictionary(description());
    ASSERT_NE(system, nullptr);
    system->setVisible(false);
    // Three seconds at 50 a second would be 150, clamped to the pool of 100, yet none is aged or
    // written.
    system->step(3);
    EXPECT_EQ(system->particleCount(), 100u);
    EXPECT_EQ(system->particleIdx(), 0u);
    EXPECT_TRUE(system->written.empty());
    // The first particle's life is untouched at its full 2 s.
    EXPECT_FLOAT_EQ(system->particles()[0].lifeLeft, 2);
    EXPECT_EQ(system->postSteps, 1);
}

TEST_F(CCParticleSystemTest, TimeWarpScalesTheStep) {
    struct Case {
        bool immune, globalImmune;
        float expectedFactor;
    };
    // Each warp that is not ignored multiplies the step: 0.25 for the node's own and 0.5 for the
    // global, so 0.125 with both.
    const Case cases[] = {
        {true, true, 1},
        {false, true, 0.25f},
        {true, false, 0.5f},
        {false, false, 0.125f},
    };
    // The global warp is set once and applies to all four cases.
    CCNode::setGlobalTimeWarp(0.5f);
    for (const Case& c : cases) {
        RecordingParticles* system = RecordingParticles::withCapacity(1);
        ASSERT_NE(system, nullptr);
        system->setTimeWarpValue(0.25f);
        system->setTimeWarpImmune(c.immune);
        system->setGlobalTimeWarpImmune(c.globalImmune);
        system->setLife(10);
        system->setSpeed(8);
        system->setPositionType(kCCPositionTypeGrouped);
        system->addParticle();
        system->step(1);
        EXPECT_FLOAT_EQ(system->particles()[0].lifeLeft, 10 - c.expectedFactor) << c.expectedFactor;
        // Speed 8 over the warped second moves the particle 8 × factor.
        EXPECT_FLOAT_EQ(system->positions.at(0).x, 8 * c.expectedFactor) << c.expectedFactor;
    }
}

TEST_F(CCParticleSystemTest, TheSeedRepeatsTheParticles) {
    // The variances make the positions depend on the generator, so equal runs show the seed fixes
    // them.
    PlistValue d = description({{"angleVariance", real(180)}, {"speed", real(50)}, {"speedVariance", real(20)},
                                {"particleLifespanVariance", real(1)}});
    std::vector<float> runs[2];
    for (auto& run : runs) {
        // Reseeded before creating each system so both runs draw the same sequence.
        ccSrandom(1234);
        RecordingParticles* system = RecordingParticles::withDictionary(d);
        ASSERT_NE(system, nullptr);
        for (int f = 0; f < 20; ++f) system->step(1.0f / 30);
        for (const CGPoint& p : system->positions) run.insert(run.end(), {p.x, p.y});
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(CCParticleSystemTest, AutoRemovalHappensOnTheLastDeathAndOutlivesTheStep) {
    CCNode* parent = CCNode::node();
    // Entered so that ticks reach the system.
    parent->onEnter();
    RecordingParticles* system = nullptr;
    {
        // Once this pool drains, only the parent and the scheduler hold the system.
        NSAutoreleasePool making;
        system = RecordingParticles::withCapacity(2);
        ASSERT_NE(system, nullptr);
        system->setAutoRemoveOnFinish(true);
        parent->addChild(system);
    }
    // An empty pool that never emitted stays.
    tick(0.1f);
    EXPECT_EQ(system->parent(), parent);
    system->setLife(0.5f);
    system->addParticle();
    system->addParticle();
    // At 0.3 s both 0.5 s particles are alive, so the system stays attached.
    tick(0.3f);
    EXPECT_EQ(parent->children()->count(), 1u);
    EXPECT_EQ(system->particleIdx(), 2u);
    // At 0.6 s the last particle dies and the system leaves its parent in that tick.
    tick(0.3f);
    EXPECT_EQ(parent->children()->count(), 0u);
    // One more tick after the removal, then the parent exits.
    tick(0.3f);
    parent->onExit();
}

TEST_F(CCParticleSystemTest, TotalParticlesNeverPassesThePool) {
    struct Case {
        unsigned asked, stored;
    };
    RecordingParticles* system = RecordingParticles::withCapacity(20);
    ASSERT_NE(system, nullptr);
    platform::LogCapture log;
    // Asking beyond the pool of 20 stores 20 and logs a line, once for 21 and once for 100000.
    for (const Case& c : {Case{5, 5}, {20, 20}, {21, 20}, {100000, 20}}) {
        system->setTotalParticles(c.asked);
        EXPECT_EQ(system->totalParticles(), c.stored) << c.asked;
    }
    EXPECT_EQ(log.lines.size(), 2u) << log.all();
    system->setTotalParticles(5);
    system->setEmissionRate(1000);
    system->setLife(10);
    system->step(1);
    // A thousand particles asked for in 1 s stop at the total of 5, not at the pool of 20.
    EXPECT_EQ(system->particleCount(), 5u);
}

TEST_F(CCParticleSystemTest, HostileDescriptionsGiveNothingOrAClampedPool) {
    struct Case {
        const char* name;
        PlistValue d;
        bool made;
        unsigned pool;
    };
    // Only emitter types 0 and 1 are accepted. maxParticles is clamped into 0 to 16384, whether
    // given as a large integer, a negative one, or 1e30 as a real.
    const Case cases[] = {
        {"no dictionary", PlistValue::string("x"), false, 0},
        {"emitterType 2", description({{"emitterType", PlistValue::integer(2)}}), false, 0},
        {"emitterType -1", description({{"emitterType", PlistValue::integer(-1)}}), false, 0},
        {"maxParticles 100000", description({{"maxParticles", PlistValue::integer(100000)}}), true, 16384},
        {"maxParticles -5", description({{"maxParticles", PlistValue::integer(-5)}}), true, 0},
        {"maxParticles 1e30", description({{"maxParticles", real(1e30)}}), true, 16384},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        RecordingParticles* system = RecordingParticles::withDictionary(c.d);
        EXPECT_EQ(system != nullptr, c.made) << c.name;
        // Every case, refused or clamped, logs exactly one line.
        EXPECT_EQ(log.lines.size(), 1u) << c.name << ": " << log.all();
        if (system) {
            EXPECT_EQ(system->totalParticles(), c.pool) << c.name;
            system->step(1);
            // One step at the derived rate must stay within the clamped pool.
            EXPECT_LE(system->particleCount(), c.pool) << c.name;
        }
    }
}

TEST_F(CCParticleSystemTest, MissingOrEmptyFilesGiveNothing) {
    platform::LogCapture log;
    EXPECT_EQ(CCParticleSystem::particleWithFile("/nonexistent/particles.plist"), nullptr);
    EXPECT_EQ(CCParticleSystem::particleWithFile(std::string(TEST_SOURCE_DIR) + "/fixtures/particles_empty.plist"),
              nullptr);
    // Each failed load logs one line. The second, for the empty file, names the unreadable
    // description.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("cannot read the particle description"), std::string::npos);
}

TEST_F(CCParticleSystemTest, ModePropertiesOfTheOtherModeStop) {
    RecordingParticles* system = RecordingParticles::withCapacity(1);
    ASSERT_NE(system, nullptr);
    // A new system starts in gravity mode, so reading a radius property aborts.
    EXPECT_DEATH(system->startRadius(), "Particle Mode should be Radius");
    system->setEmitterMode(kCCParticleModeRadius);
    EXPECT_DEATH(system->setGravity(CGPointZero), "Particle Mode should be Gravity");
    // A bare init aborts. Construction goes through the capacity or dictionary initialisers.
    EXPECT_DEATH(CCParticleSystem().init(), "CCParticleSystem: Init not supported.");
}

}  // namespace
}  // namespace glimward::test
