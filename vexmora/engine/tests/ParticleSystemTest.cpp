// The particle emitter without drawing: loading particle files, emission rate and duration,
// lifetimes and both emitter modes stepped at fixed times with a seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CCApplication.h"
#include "CCDictionary.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCParticleSystem.h"
#include "CCString.h"
#include "FileTestSupport.h"
#include "NodeTestSupport.h"
#include "platform/Random.h"

namespace {

using namespace engine;
using enginetest::EngineFixture;

// A snapshot of one particle as handed to the drawing hook.
struct Seen {
    float x, y, size, rotation;
    ccColor4F color;
};

// Records what the drawing hook is handed, in walk order, for the last step.
class ProbeSystem : public CCParticleSystem {
public:
    // The object is autoreleased even when init fails, so a failed build is freed by the pool
    // while the caller gets null.
    static ProbeSystem* withDictionary(CCDictionary* dictionary) {
        ProbeSystem* system = new ProbeSystem();
        const bool ok = system->initWithDictionary(dictionary);
        system->autorelease();
        return ok ? system : nullptr;
    }
    // Clearing before each step keeps only the last step's particles in seen.
    void update(float dt) override {
        seen.clear();
        CCParticleSystem::update(dt);
    }
    // Called for each particle being drawn with its final position; the tests check positions and
    // look against this record.
    void updateQuadWithParticle(sCCParticle* p, const CCPoint& newPosition) override {
        seen.push_back({newPosition.x, newPosition.y, p->size, p->rotation, p->color});
    }
    // Counted so the tests can see whether a step ended normally.
    void postStep() override { ++postSteps; }
    std::vector<Seen> seen;
    int postSteps = 0;
};

using Keys = std::map<std::string, std::string>;

// Every value is stored as a CCString, so numbers are given as text the way a particle file holds
// them.
CCDictionary* dictionaryOf(const Keys& keys) {
    CCDictionary* dictionary = CCDictionary::create();
    for (const auto& entry : keys)
        dictionary->setObject(CCString::create(entry.second), entry.first);
    return dictionary;
}

// One particle at a time, no variance, so every step can be computed by hand.
Keys oneParticle(Keys extra) {
    // With lifespan 10 and one slot, the single particle lives through every step of a test. Keys
    // passed in extra replace these defaults. With finish size -1 the gravity test sees the size
    // stay at its start value of 8.
    Keys keys = {{"maxParticles", "1"}, {"particleLifespan", "10"}, {"duration", "-1"},
                 {"startParticleSize", "8"}, {"finishParticleSize", "-1"}};
    for (const auto& entry : extra)
        keys[entry.first] = entry.second;
    return keys;
}

class ParticleSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        // The director answers the pad factor; make it before the fixture's pool.
        CCDirector::sharedDirector();
        EngineFixture::SetUp();
        // A fixed seed makes any variance give the same particles on every run.
        platform::seedRandom(1234);
    }
};

// The rate is 50 slots over a 2 s life, so 25 per second, one every 0.04 s. The drawn index and
// the record both count the two new particles, and postStep ran once for the one update.
TEST_F(ParticleSystemTest, EmissionRateIsCapacityOverLifespan) {
    ProbeSystem* system = ProbeSystem::withDictionary(
        dictionaryOf({{"maxParticles", "50"}, {"particleLifespan", "2"}, {"duration", "-1"}}));
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 25.0f);
    system->update(0.1f);
    // 0.1 passes the 0.04 period twice; the remaining 0.02 is not above it.
    EXPECT_EQ(system->getParticleCount(), 2u);
    EXPECT_NEAR(system->getEmitCounter(), 0.02f, 1e-5f);
    EXPECT_EQ(system->seen.size(), 2u);
    EXPECT_EQ(system->getParticleIdx(), 2u);
    EXPECT_EQ(system->postSteps, 1);
}

TEST_F(ParticleSystemTest, LongStepFillsOnlyTheFreeCapacity) {
    ProbeSystem* system = ProbeSystem::withDictionary(
        dictionaryOf({{"maxParticles", "5"}, {"particleLifespan", "10"}, {"duration", "-1"}}));
    ASSERT_NE(system, nullptr);
    // At 1000 per second a 1 s step would want 1000 particles, but only 5 slots exist. With a 10 s
    // life none die, so the second step stays at 5.
    system->setEmissionRate(1000);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 5u);
}

// A zero lifespan gives a rate of 0 rather than a division by zero, so a step emits nothing.
TEST_F(ParticleSystemTest, ZeroLifespanEmitsNothingAndGivesFiniteDeltas) {
    ProbeSystem* system =
        ProbeSystem::withDictionary(dictionaryOf({{"maxParticles", "10"}, {"particleLifespan", "0"},
                                                  {"startParticleSize", "4"}, {"finishParticleSize", "9"},
                                                  {"finishColorRed", "1"}, {"rotationEnd", "90"}}));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmissionRate(), 0.0f);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);

    // A particle born with no time to live changes nothing per second and dies in its first step.
    ASSERT_TRUE(system->addParticle());
    const sCCParticle& p = system->getParticles()[0];
    for (float delta : {p.deltaSize, p.deltaRotation, p.deltaColor.r, p.deltaColor.a})
        EXPECT_EQ(delta, 0.0f);
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, DurationStopsEmissionAfterTheStepThatPassesIt) {
    struct Case {
        const char* duration;
        bool activeAfter;
    };
    // Steps of 0.2 s reach 0.2, 0.4 and 0.6. With duration 0.5 the third step passes it, still
    // emits, and then stops the emitter. With -1 the emitter never stops.
    for (const Case& c : {Case{"0.5", false}, {"-1", true}}) {
        ProbeSystem* system = ProbeSystem::withDictionary(
            dictionaryOf({{"maxParticles", "100"}, {"particleLifespan", "10"}, {"duration", c.duration}}));
        ASSERT_NE(system, nullptr);
        system->update(0.2f);
        system->update(0.2f);
        const unsigned int before = system->getParticleCount();
        system->update(0.2f);
        // The step that passes the duration still emits.
        EXPECT_GT(system->getParticleCount(), before) << c.duration;
        EXPECT_EQ(system->isActive(), c.activeAfter) << c.duration;
        if (!c.activeAfter) {
            // On stopping, elapsed is set to the duration exactly and the emit counter is reset.
            // Later steps then add nothing.
            EXPECT_EQ(system->getElapsed(), 0.5f);
            EXPECT_EQ(system->getEmitCounter(), 0.0f);
            const unsigned int stopped = system->getParticleCount();
            system->update(0.2f);
            EXPECT_EQ(system->getParticleCount(), stopped);
        }
    }
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeRunsOut) {
    ProbeSystem* system = ProbeSystem::withDictionary(
        dictionaryOf({{"maxParticles", "4"}, {"particleLifespan", "1"}, {"duration", "0.3"}}));
    ASSERT_NE(system, nullptr);
    // Rate 4/s: one particle in each of the two steps of 0.26 s while the emitter runs; a particle
    // ages in the step it is born in.
    std::vector<unsigned int> counts;
    // The rate is 4 slots over a 1 s life, so a period of 0.25 s. Each 0.26 s step passes it once
    // until the 0.3 s duration is over after the second step.
    for (int i = 0; i < 8; ++i) {
        system->update(0.26f);
        counts.push_back(system->getParticleCount());
    }
    // Born in the steps ending at 0.26 and 0.52, each lives 1 s: they die in the steps ending at 1.04 and 1.30.
    EXPECT_EQ(counts, (std::vector<unsigned int>{1, 2, 2, 1, 0, 0, 0, 0}));
}

TEST_F(ParticleSystemTest, GravityModeMovesByVelocityAndAccelerations) {
    ProbeSystem* system = ProbeSystem::withDictionary(dictionaryOf(
        oneParticle({{"speed", "100"}, {"angle", "0"}, {"gravityx", "0"}, {"gravityy", "-50"}})));
    ASSERT_NE(system, nullptr);
    // Any rate that fills the one slot within the first step would do here.
    system->setEmissionRate(100);
    system->update(0.1f);
    ASSERT_EQ(system->seen.size(), 1u);
    // dir (100, 0) + gravity x dt = (100, -5); pos = dir x dt.
    EXPECT_NEAR(system->seen[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(system->seen[0].y, -0.5f, 1e-4f);
    system->update(0.1f);
    // dir (100, -10); pos (20, -1.5).
    EXPECT_NEAR(system->seen[0].x, 20.0f, 1e-4f);
    EXPECT_NEAR(system->seen[0].y, -1.5f, 1e-4f);
    // The finish size of -1 keeps the start size all through the life.
    EXPECT_EQ(system->seen[0].size, 8.0f);

    // Radial pushes along the offset, tangential turns it counter-clockwise.
    ProbeSystem* accel = ProbeSystem::withDictionary(
        dictionaryOf(oneParticle({{"sourcePositionVariancex", "0"}, {"radialAcceleration", "100"},
                                  {"tangentialAcceleration", "200"}})));
    ASSERT_NE(accel, nullptr);
    // The particle starts 10 to the right of the source, which gives a (10,0) offset for the
    // radial push and the tangential turn.
    accel->setSourcePosition(CCPoint(10, 0));
    accel->setEmissionRate(100);
    accel->update(0.1f);
    ASSERT_EQ(accel->seen.size(), 1u);
    // Offset (10, 0): dir += ((100, 0) + (0, 200)) x 0.1 = (10, 20); pos += dir x 0.1.
    EXPECT_NEAR(accel->seen[0].x, 11.0f, 1e-4f);
    EXPECT_NEAR(accel->seen[0].y, 2.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesTheEmitter) {
    struct Case {
        const char* minRadius;
        float radiusAfterOneSecond;
    };
    // With maxRadius 40 and minRadius -1 the radius stays at 40. With minRadius 0 it shrinks by 40
    // over the 10 s life, so after 1 s it is 40-4=36. The angle turns 90 degrees in that second.
    for (const Case& c : {Case{"-1", 40.0f}, {"0", 36.0f}}) {
        ProbeSystem* system = ProbeSystem::withDictionary(
            dictionaryOf(oneParticle({{"emitterType", "1"}, {"maxRadius", "40"}, {"minRadius", c.minRadius},
                                      {"rotatePerSecond", "90"}, {"angle", "0"}})));
        ASSERT_NE(system, nullptr);
        system->setEmissionRate(1000);
        EXPECT_EQ(system->getEmitterMode(), kCCParticleModeRadius);
        for (int i = 0; i < 10; ++i)
            system->update(0.1f);
        ASSERT_EQ(system->seen.size(), 1u);
        // A quarter turn from angle 0: pos = (-cos, -sin) x radius.
        const float angle = 90.0f * 0.017453292f;
        EXPECT_NEAR(system->seen[0].x, -std::cos(angle) * c.radiusAfterOneSecond, 1e-3f) << c.minRadius;
        EXPECT_NEAR(system->seen[0].y, -std::sin(angle) * c.radiusAfterOneSecond, 1e-3f) << c.minRadius;
    }
}

// A 0.5 s step is a quarter of the 2 s life. Size goes 10+20*0.25=15 and rotation 180*0.25=45. Red
// and alpha fall from 1 to 0.75, and blue rises from 0 to 0.25.
TEST_F(ParticleSystemTest, ColourSizeAndSpinChangeLinearlyOverTheLife) {
    ProbeSystem* system = ProbeSystem::withDictionary(dictionaryOf(
        {{"maxParticles", "1"}, {"particleLifespan", "2"}, {"duration", "-1"}, {"startParticleSize", "10"},
         {"finishParticleSize", "30"}, {"startColorRed", "1"}, {"startColorAlpha", "1"}, {"finishColorBlue", "1"},
         {"rotationStart", "0"}, {"rotationEnd", "180"}}));
    ASSERT_NE(system, nullptr);
    system->setEmissionRate(1000);
    system->update(0.5f);
    ASSERT_EQ(system->seen.size(), 1u);
    const Seen& s = system->seen[0];
    EXPECT_NEAR(s.size, 15.0f, 1e-4f);
    EXPECT_NEAR(s.rotation, 45.0f, 1e-4f);
    EXPECT_NEAR(s.color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(s.color.b, 0.25f, 1e-5f);
    EXPECT_NEAR(s.color.a, 0.75f, 1e-5f);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Reseeds before building each system, so both runs draw the same random numbers and must give
    // the same positions.
    auto run = [] {
        platform::seedRandom(99);
        ProbeSystem* system = ProbeSystem::withDictionary(
            dictionaryOf({{"maxParticles", "20"}, {"particleLifespan", "1"}, {"particleLifespanVariance", "0.5"},
                          {"speed", "50"}, {"speedVariance", "20"}, {"angleVariance", "180"}, {"duration", "-1"}}));
        for (int i = 0; i < 5; ++i)
            system->update(0.1f);
        return system->seen;
    };
    const std::vector<Seen> first = run();
    const std::vector<Seen> second = run();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
    // Variance really varies.
    EXPECT_NE(first[0].x, first[1].x);
}

// The rate is 3 per second, so the first 0.4 s step emits one particle. While hidden, the system
// fills to its 3 slots but draws nothing. The first particle keeps 1-0.4=0.6 s to live because it
// does not age.
TEST_F(ParticleSystemTest, HiddenSystemFreezesItsParticles) {
    ProbeSystem* system = ProbeSystem::withDictionary(
        dictionaryOf({{"maxParticles", "3"}, {"particleLifespan", "1"}, {"duration", "-1"}}));
    ASSERT_NE(system, nullptr);
    system->update(0.4f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    system->setVisible(false);
    for (int i = 0; i < 10; ++i)
        system->update(0.4f);
    EXPECT_TRUE(system->seen.empty());
    EXPECT_EQ(system->getParticleIdx(), 0u);
    // Emission goes on; aging does not.
    EXPECT_EQ(system->getParticleCount(), 3u);
    EXPECT_NEAR(system->getParticles()[0].timeToLive, 0.6f, 1e-5f);
}

TEST_F(ParticleSystemTest, RemovesItselfWhenTheLastParticleDies) {
    CCNode* parent = CCNode::create();
    // The extra reference keeps the parent alive through the pool drain below.
    parent->retain();
    ProbeSystem* system = ProbeSystem::withDictionary(
        dictionaryOf({{"maxParticles", "2"}, {"particleLifespan", "1"}, {"duration", "0.1"}}));
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    drainPool();
    CCPoolManager::sharedPoolManager()->push();
    // The rate is 2 per second, so a 0.6 s step emits one particle, and its 0.1 s duration is
    // over. The next 0.6 s step brings that particle's age to 1.2 s, past its 1 s life, so it is
    // the last to die.
    system->update(0.6f);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    system->unscheduleUpdate();  // the parent now holds the only reference
    // Removal happens inside this step; the object must outlive the step.
    system->update(0.6f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(system->postSteps, 1);  // the removing step ends without postStep
    parent->release();
}

// Text that is not a number loads as zero. An unknown emitter type and a negative slot count fail
// the load. A slot count above the limit is clamped with a log line, and an infinite or negative
// lifespan still loads.
TEST_F(ParticleSystemTest, BadFieldsLoadAsZeroOrFailWithALogLine) {
    testsupport::LogCapture log;
    struct Case {
        Keys keys;
        bool loads;
        const char* logged;
    };
    const Case cases[] = {
        {{}, true, nullptr},
        {{{"maxParticles", "lots"}, {"particleLifespan", "x"}, {"angle", "[]"}}, true, nullptr},
        {{{"maxParticles", "10"}, {"emitterType", "2"}}, false, "unknown emitterType 2"},
        {{{"maxParticles", "-4"}}, false, "negative maxParticles"},
        {{{"maxParticles", "100000"}, {"particleLifespan", "1"}}, true, "clamped to 16384"},
        {{{"maxParticles", "10"}, {"particleLifespan", "inf"}}, true, nullptr},
        {{{"maxParticles", "10"}, {"particleLifespan", "-3"}}, true, nullptr},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        ProbeSystem* system = ProbeSystem::withDictionary(dictionaryOf(c.keys));
        EXPECT_EQ(system != nullptr, c.loads);
        if (c.logged)
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        if (system) {
            // For every system that loads, the slot count stays within the limit, the rate is
            // finite and not negative, and a step runs.
            EXPECT_LE(system->getTotalParticles(), CCParticleSystem::kMaxParticles);
            EXPECT_TRUE(std::isfinite(system->getEmissionRate()));
            EXPECT_GE(system->getEmissionRate(), 0.0f);
            system->update(0.5f);
        }
    }
}

// An unknown factor would reach GL as an error; each side falls back to its default alone.
TEST_F(ParticleSystemTest, UnknownBlendFactorsFallBackToTheDefault) {
    // Each side is checked on its own, and a refused side logs exactly one line naming that side.
    // In the last case a value accepted as a source is refused as a destination.
    struct Case {
        const char* source;
        const char* destination;
        unsigned int src, dst;
        const char* logged;
    };
    const Case cases[] = {
        {"770", "1", GL_SRC_ALPHA, GL_ONE, nullptr},
        {"99999", "1", GL_ONE, GL_ONE, "unknown blendFuncSource 99999"},
        {"770", "-5", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, "unknown blendFuncDestination -5"},
        {"776", "776", GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA, "unknown blendFuncDestination 776"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        ProbeSystem* system = ProbeSystem::withDictionary(dictionaryOf(
            oneParticle({{"blendFuncSource", c.source}, {"blendFuncDestination", c.destination}})));
        ASSERT_NE(system, nullptr) << c.source;
        EXPECT_EQ(system->getBlendFunc().src, c.src) << c.source;
        EXPECT_EQ(system->getBlendFunc().dst, c.dst) << c.destination;
        EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u) << log.all();
        if (c.logged) EXPECT_TRUE(log.contains(c.logged)) << log.all();
    }
}

// A texture name from the particle file may not lead out of its folder.
TEST_F(ParticleSystemTest, TextureNamesThatLeaveTheFolderAreRefused) {
    // Both a name that climbs out through parent folders and an absolute path are refused. The
    // system still loads, without a texture and with a log line.
    for (const char* name : {"../../../../etc/passwd", "/etc/passwd"}) {
        testsupport::LogCapture log;
        ProbeSystem* system = ProbeSystem::withDictionary(dictionaryOf(oneParticle({{"textureFileName", name}})));
        ASSERT_NE(system, nullptr) << name;
        EXPECT_EQ(system->getTexture(), nullptr) << name;
        EXPECT_TRUE(log.contains("leaves the folder")) << name;
    }
}

TEST_F(ParticleSystemTest, TotalParticlesNeverPassesTheAllocatedSlots) {
    ProbeSystem* system = ProbeSystem::withDictionary(
        dictionaryOf({{"maxParticles", "4"}, {"particleLifespan", "10"}, {"duration", "-1"}}));
    ASSERT_NE(system, nullptr);
    // A request above the 4 slots allocated at load is clamped to 4, and a 1000-per-second step
    // fills only those.
    system->setTotalParticles(1000);
    EXPECT_EQ(system->getTotalParticles(), 4u);
    system->setEmissionRate(1000);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 4u);
}

TEST_F(ParticleSystemTest, LoadsTheBundleParticleFiles) {
    CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle");
    struct Case {
        const char* file;
        unsigned int total;
        float life;
        float gravityY;
    };
    // Each file's rate must equal its total over its life, for example 40/0.6, and one 0.1 s step
    // must emit at least one particle.
    for (const Case& c : {Case{"starFall.plist", 40, 0.6f, -120.0f}, {"starEffect01.plist", 60, 0.7f, -60.0f}}) {
        ProbeSystem* system = new ProbeSystem();
        ASSERT_TRUE(system->initWithFile(c.file)) << c.file;
        system->autorelease();
        EXPECT_NE(system->getPlistFile().find(c.file), std::string::npos);
        EXPECT_EQ(system->getTotalParticles(), c.total) << c.file;
        EXPECT_FLOAT_EQ(system->getLife(), c.life) << c.file;
        EXPECT_FLOAT_EQ(system->getEmissionRate(), c.total / c.life) << c.file;
        EXPECT_EQ(system->getEmitterMode(), kCCParticleModeGravity);
        EXPECT_EQ(system->getGravity().y, c.gravityY) << c.file;
        EXPECT_EQ(system->getBlendFunc().src, 770u);
        EXPECT_EQ(system->getBlendFunc().dst, 1u);
        system->update(0.1f);
        EXPECT_GT(system->getParticleCount(), 0u) << c.file;
    }
}

TEST_F(ParticleSystemTest, MissingFileFailsWithALogLine) {
    testsupport::LogCapture log;
    CCFileUtils::setBundlePath(TEST_BINARY_DIR);
    ProbeSystem* system = new ProbeSystem();
    EXPECT_FALSE(system->initWithFile("noSuchParticles.plist"));
    EXPECT_TRUE(log.contains("cannot read the particle file \"noSuchParticles.plist\""));
    system->unscheduleUpdate();
    // The system was made with new and never autoreleased, so the test releases it itself.
    system->release();
}

// The pad factor is read when the director is made; each test runs in its own process.
class PadApp : public CCApplication {
public:
    bool applicationDidFinishLaunching() override { return false; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // Reporting the pad platform makes the director choose a factor of 2 when it is made.
    TargetPlatform getTargetPlatform() override { return kTargetIpad; }
};

// Uses no fixture, so it pushes and pops its own pool and purges the services itself. It is
// skipped when the director already exists with another factor. The start size 10 doubles to 20
// and speed 100 to 200, so x=200*0.1=20, while gravity stays -50 and gives y=-50*0.1*0.1=-0.5.
TEST(ParticleSystemPad, LengthsDoubleButAccelerationsDoNot) {
    PadApp app;
    if (CCDirector::sharedDirector()->getIPadScaleFactor() != 2.0f)
        GTEST_SKIP() << "the director was made before this test in this process";
    CCPoolManager::sharedPoolManager()->push();
    ProbeSystem* system = ProbeSystem::withDictionary(dictionaryOf(
        oneParticle({{"startParticleSize", "10"}, {"speed", "100"}, {"gravityy", "-50"}})));
    ASSERT_NE(system, nullptr);
    system->setEmissionRate(100);
    system->update(0.1f);
    ASSERT_EQ(system->seen.size(), 1u);
    EXPECT_EQ(system->seen[0].size, 20.0f);
    // dir (200, 0) + (0, -50) x 0.1; pos = dir x 0.1 (the free-type offset is zero here).
    EXPECT_NEAR(system->seen[0].x, 20.0f, 1e-4f);
    EXPECT_NEAR(system->seen[0].y, -0.5f, 1e-4f);
    CCPoolManager::sharedPoolManager()->pop();
    CCEngineServices::purge();
}

}  // namespace
