// Weather around the camera, rain splashes and the lightning storm, on a play layer built step by
// step with the bundle's particle files.
#include <gtest/gtest.h>

#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "Lightning.h"
#include "PlayWorldTest.h"
#include "WeatherEffectFallingRain.h"
#include "WeatherEffectSide.h"
#include "WeatherManager.h"
#include "support/ccRandom.h"

namespace glimward::test {
namespace {

class WeatherTest : public DirectorGLTest {
protected:
    // A 480 x 320 director, and ccSrandom(50) so that particle emission repeats between runs. The
    // app is unpaused and the layer is built in the order a level uses. It is then registered with
    // the shared GameManager, which load() checks by comparing weather managers.
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        ccSrandom(50);
        // The weather's particles are drawn with a frame of the particle sheet, as in a level.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("particleImgSheet.plist");
        AppDelegate::get()->setPaused(false);
        layer_ = new PlayLayer();
        layer_->init();
        layer_->initVarsWithScreenSize(CGSizeMake(480, 320));
        layer_->createLevelLayers();
        layer_->addParticleBatchNodeForType("P1");
        layer_->createPlayer();
        layer_->createUI();
        layer_->createParallax();
        GameManager::sharedState()->setPlayLayer(layer_);
    }
    void TearDown() override {
        // The layer is unregistered from the shared state before it is cleaned up and released,
        // and the sprite frames added in SetUp are purged before the director goes.
        GameManager::sharedState()->setPlayLayer(nullptr);
        layer_->cleanup();
        layer_->release();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    // A level of that size naming the weather kinds.
    void load(const std::string& weather) {
        // Only the size, the spawn and the weather names are given. The names are one
        // space-separated string, as "snow rain hail" shows.
        platform::PlistValue level = platform::PlistValue::dict();
        level.set("levelSize", platform::PlistValue::string("{2000, 1000}"));
        level.set("playerSpawn", platform::PlistValue::string("{100, 200}"));
        level.set("weather", platform::PlistValue::string(weather));
        ASSERT_TRUE(layer_->readPlist(level));
        ASSERT_EQ(GameManager::sharedState()->weatherManager(), layer_->weatherManager());
    }
    WeatherManager* weather() const { return layer_->weatherManager(); }
    // Exact position equality, with no tolerance.
    static bool at(CCNode* node, CGPoint p) { return CGPointEqualToPoint(node->position(), p); }
    // The system's position and position variance are checked on both axes. The variance is the
    // half-extent around the position that particles spawn in.
    static void expectPlace(CCParticleSystemQuadExtra* system, CGPoint at, CGPoint variance, const char* name) {
        ASSERT_NE(system, nullptr) << name;
        EXPECT_FLOAT_EQ(system->position().x, at.x) << name;
        EXPECT_FLOAT_EQ(system->position().y, at.y) << name;
        EXPECT_FLOAT_EQ(system->posVar().x, variance.x) << name;
        EXPECT_FLOAT_EQ(system->posVar().y, variance.y) << name;
    }
    // Only direct children are counted. A node without a children array gives 0.
    int childrenOfType(CCNode* parent, bool (*is)(CCNode*)) const {
        int n = 0;
        for (uint32_t i = 0; parent->children() && i < parent->children()->count(); ++i)
            n += is(static_cast<CCNode*>(parent->children()->objectAtIndex(i)));
        return n;
    }
    static bool isBolt(CCNode* node) { return dynamic_cast<Lightning*>(node) != nullptr; }
    // A flash is told apart by its z order of 997 together with being a colour layer.
    static bool isFlash(CCNode* node) { return node->zOrder() == 997 && dynamic_cast<CCLayerColor*>(node); }

    PlayLayer* layer_ = nullptr;
};

TEST(WeatherNames, StringToWeatherFollowsTheTable) {
    struct Case { const char* name; int code; };
    // The lookup is case-sensitive: "Snow", the empty name and an unknown name all give 0.
    for (const Case& c : {Case{"snow", 1}, {"gentleSnow", 2}, {"windySnow", 3}, {"rain", 4}, {"emberRain", 5},
                          {"Snow", 0}, {"", 0}, {"hail", 0}})
        EXPECT_EQ(WeatherManager::stringToWeather(c.name), c.code) << c.name;
}

TEST_F(WeatherTest, TheLevelLoadsItsKindsIdleAndHiddenAndSkipsUnknownNames) {
    // "hail" is not a weather name and is skipped, while the two known kinds load. windySnow is
    // not listed, so it stays null.
    load("snow rain hail");
    ASSERT_NE(weather()->weather(kWeatherSnow), nullptr);
    ASSERT_NE(dynamic_cast<WeatherEffectFallingRain*>(weather()->weather(kWeatherRain)), nullptr);
    EXPECT_EQ(weather()->weather(kWeatherWindySnow), nullptr);
    for (int kind : {kWeatherSnow, kWeatherRain}) {
        EXPECT_FALSE(weather()->weather(kind)->isActive()) << kind;
        EXPECT_FALSE(weather()->weather(kind)->visible()) << kind;
    }
    // Activating a kind the level did not list neither loads nor creates it.
    weather()->activateWeather(kWeatherEmberRain, false);  // not listed: nothing
    EXPECT_EQ(weather()->weather(kWeatherEmberRain), nullptr);
    weather()->loadWeather(kWeatherSnow);  // loaded already: the same effect
    EXPECT_EQ(weather()->weather(kWeatherSnow)->weatherType(), kWeatherSnow);
}

TEST_F(WeatherTest, FillersSurroundTheCameraAndAStillCameraFillsLeftAndBottom) {
    load("snow");
    auto* snow = static_cast<WeatherEffectFalling*>(weather()->weather(kWeatherSnow));
    weather()->activateWeather(kWeatherSnow, true);
    EXPECT_EQ(snow->particle()->particleCount(), 0u) << "with fade the snow starts falling now";
    weather()->updateWeather();
    // Camera (0, 0), zoom 0, 480 x 320: c = 240, b = 340.
    expectPlace(snow->particle(), {240, 340}, {240, 0}, "main");
    // Each filler covers a band beside the main view. Left spans -120 to 0 and right spans 480 to
    // 600 (60 plus or minus 60 beyond each edge). Both span 0 to 340 in y (170 plus or minus 170).
    // Top spans 340 to 425 and bottom spans -85 to 0 (42.5 plus or minus 42.5).
    expectPlace(snow->particle1(), {-60, 170}, {60, 170}, "left");
    expectPlace(snow->particle2(), {540, 170}, {60, 170}, "right");
    expectPlace(snow->particle3(), {240, 382.5f}, {240, 42.5f}, "top");
    expectPlace(snow->particle4(), {240, -42.5f}, {240, 42.5f}, "bottom");
    // With no earlier camera position, the left and bottom fillers run. After the camera moves by
    // (100, 50), only the right and top ones run.
    EXPECT_TRUE(snow->particle1()->active());
    EXPECT_FALSE(snow->particle2()->active());
    EXPECT_FALSE(snow->particle3()->active());
    EXPECT_TRUE(snow->particle4()->active());

    layer_->setCameraPos(CGPointMake(100, 50));  // moving right and up
    weather()->updateWeather();
    EXPECT_FALSE(snow->particle1()->active());
    EXPECT_TRUE(snow->particle2()->active());
    EXPECT_TRUE(snow->particle3()->active());
    EXPECT_FALSE(snow->particle4()->active());
}

TEST_F(WeatherTest, ActivationWithoutFadeDevelopsTheWeatherAndTwiceChangesNothing) {
    load("snow windySnow");
    auto* snow = static_cast<WeatherEffectFalling*>(weather()->weather(kWeatherSnow));
    auto* wind = static_cast<WeatherEffectSide*>(weather()->weather(kWeatherWindySnow));
    weather()->activateWeather(kWeatherSnow, false);
    weather()->activateWeather(kWeatherWindySnow, false);
    // Without fade, activation fills the sky at once instead of starting from zero flakes as the
    // faded activation does.
    const unsigned developed = snow->particle()->particleCount();
    EXPECT_GT(developed, 0u) << "2 s of snow at once";
    EXPECT_GT(wind->particle()->particleCount(), 0u) << "4 s of wind at once";
    // The wind's emitter sits on the right edge, x 480, at the same height of 340 as the falling
    // snow.
    EXPECT_TRUE(at(wind->particle(), CGPointMake(480, 340)));
    weather()->activateWeather(kWeatherSnow, false);
    EXPECT_EQ(snow->particle()->particleCount(), developed) << "an active kind is left alone";

    weather()->deactivateWeather(kWeatherWindySnow, false);
    EXPECT_FALSE(wind->visible()) << "hidden at once";
    weather()->deactivateWeather(kWeatherSnow, true);
    EXPECT_TRUE(snow->visible()) << "its last flakes still fall";
    EXPECT_FALSE(snow->particle()->active());
    // The loop is capped at 20 seconds of frames so a snow that never empties cannot hang the
    // test. Each frame updates the particles by hand and then lets the manager see the count.
    for (int frame = 0; frame < 60 * 20 && snow->visible(); ++frame) {
        snow->particle()->update(1.0f / 60);
        weather()->updateWeather();
    }
    EXPECT_FALSE(snow->visible()) << "hidden once no flake is left";
    // A kind that is already inactive is left alone.
    weather()->deactivateWeather(kWeatherSnow, false);  // inactive: nothing
}

TEST_F(WeatherTest, RainStartsAtMostOneSplashPerFrameOnTheGround) {
    load("rain");
    auto* rain = static_cast<WeatherEffectFallingRain*>(weather()->weather(kWeatherRain));
    // Rain owns a pool of exactly 30 splash systems. A splash counts as started once it leaves the
    // origin.
    ASSERT_EQ(rain->particleContainer()->count(), 30u);
    weather()->activateWeather(kWeatherRain, true);
    auto moved = [&] {
        int n = 0;
        for (uint32_t i = 0; i < 30; ++i)
            n += !at(static_cast<CCNode*>(rain->particleContainer()->objectAtIndex(i)), CGPointZero);
        return n;
    };
    weather()->updateWeather();
    EXPECT_EQ(moved(), 0) << "no ground under the view";
    // With no ground in view, the random splash position stays at x 0.
    EXPECT_EQ(rain->getRandomPosition().x, 0);

    CallLog log;
    // A 600 x 100 solid block under the view gives the rain a ground to splash on.
    RecordingBlock* ground = RecordingBlock::make("ground", &log, CGRectMake(0, 0, 600, 100));
    ground->setType(kBlockSolid);
    layer_->addToSection(ground, false);
    weather()->updateWeather();
    EXPECT_EQ(moved(), 1);
    // The frame runs the splash it started: it is busy from then on.
    for (uint32_t i = 0; i < 30; ++i) static_cast<CCParticleSystem*>(rain->particleContainer()->objectAtIndex(i))->update(0.02f);
    weather()->updateWeather();
    EXPECT_EQ(moved(), 2) << "one more the next frame";

    // Every splash is put back at the origin and given live particles. All 30 are then busy, and
    // updateWeather must not move any of them.
    for (uint32_t i = 0; i < 30; ++i) {
        auto* splash = static_cast<CCParticleSystemQuadExtra*>(rain->particleContainer()->objectAtIndex(i));
        splash->setPosition(CGPointZero);
        splash->resetSystem();
        splash->update(0.05f);
        ASSERT_GT(splash->particleCount(), 0u);
    }
    weather()->updateWeather();
    EXPECT_EQ(moved(), 0) << "all 30 busy: no splash";
}

TEST_F(WeatherTest, AStormFlashesAgainAfterItsDelayAndASecondCallOnlyRetimesIt) {
    load("");
    // The first call flashes at once: one bolt and one flash are added to the layer straight away.
    weather()->activateLightningStormWithDelay(1.0f, 0);
    EXPECT_TRUE(weather()->lightningStormActive());
    EXPECT_EQ(childrenOfType(layer_, isBolt), 1);
    EXPECT_EQ(childrenOfType(layer_, isFlash), 1);
    weather()->activateLightningStormWithDelay(2.0f, 0.5f);
    EXPECT_EQ(childrenOfType(layer_, isBolt), 1) << "a running storm only takes the new timing";
    EXPECT_EQ(weather()->lightningDelay(), 2.0f);
    EXPECT_EQ(weather()->lightningDelayVar(), 0.5f);
    // 36 frames is 0.6 s, past the 0.5 s that bolt and flash last.
    for (int i = 0; i < 36; ++i) tick(1.0f / 60);
    EXPECT_EQ(childrenOfType(layer_, isBolt), 0) << "bolt and flash go after 0.5 s";
    EXPECT_EQ(childrenOfType(layer_, isFlash), 0);
    // 30 more frames bring the total to 66, or 1.1 s, just past the first call's delay of 1 s.
    for (int i = 0; i < 30; ++i) tick(1.0f / 60);
    EXPECT_EQ(childrenOfType(layer_, isBolt), 1) << "the next flash after the first delay, 1 s";
    weather()->stopLightningStorm();
    // Four seconds with the storm stopped must add no bolt.
    for (int i = 0; i < 60 * 4; ++i) tick(1.0f / 60);
    EXPECT_EQ(childrenOfType(layer_, isBolt), 0) << "a stopped storm schedules nothing";
}

}  // namespace
}  // namespace glimward::test
