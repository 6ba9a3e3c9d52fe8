// The player's ground effects over the bundle's emitters and footstep sounds (OpenAL Soft's null
// back end), stepped on a fixed clock with a seeded generator: materials pick dust, landing puffs
// and steps; footsteps keep their rhythm; ghost trails drop fading copies and end.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actor.h"
#include "AppDelegate.h"
#include "CCAnimatedSprite.h"
#include "base/CCArray.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "PlayLayer.h"
#include "PlayerEffectsManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

// A player whose playing animation the test sets.
class TestPlayer : public Actor {
public:
    // The manager reads this to decide whether a material change starts footsteps: a test sets
    // `animation` to "run" to allow them, and the default "idle" keeps them off, as the
    // same-material test shows.
    std::string activeAnimation() const override { return animation; }
    std::string animation = "idle";
};

// Builds a play layer registered with the game manager, a container holding the player at (100,
// 200) with sprite height 40, and an effects manager bound to that player. The steps run in this
// order because the manager's emitters and trails need the layer and the player to exist first.
class PlayerEffectsGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(160, 240, 1));
        // A fixed seed makes the footstep takes drawn in the rhythm test repeat from run to run.
        platform::seedRandom(11);
        AppDelegate::get()->setPaused(false);
        // Trails are added to this layer, which is why `trailsRunning` counts the layer's children
        // rather than the container's.
        layer_ = new PlayLayer();
        layer_->init();
        layer_->initVarsWithScreenSize(CGSizeMake(480, 320));
        layer_->onEnter();
        GameManager::sharedState()->setPlayLayer(layer_);
        // The hero sheet must be cached before the player is initialised from its idle frame.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Fire_Main_Character_spritesheet_01.plist");
        container_ = CCNode::node();
        // The container is retained here and released in TearDown, and `onEnter` lets its children
        // and the copies added later take part in ticks.
        container_->retain();
        container_->onEnter();
        player_ = new TestPlayer();
        ASSERT_TRUE(player_->initWithSpriteFrameName("fireHero_idle_001.png"));
        // Height 40 puts the dust 20 points below the player's position in the dust test.
        player_->setSpriteHeight(40);
        player_->setPosition(CGPointMake(100, 200));
        // Z order 5, so the trail copies checked later sit one level below at 4.
        container_->addChild(player_, 5);
        effects_ = new PlayerEffectsManager();
        effects_->initEffectsManager(player_);
    }
    // `effects_` may be null, because one test releases the manager and clears the pointer. The
    // layer is detached from the game manager before its own exit and cleanup run.
    void TearDown() override {
        if (effects_) effects_->release();
        container_->onExit();
        container_->removeAllChildrenWithCleanup(true);
        container_->release();
        player_->release();
        GameManager::sharedState()->setPlayLayer(nullptr);
        layer_->onExit();
        layer_->cleanup();
        layer_->release();
        // The level's teardown saves and asks the sound engine its volume: the engine goes after it.
        if (endAudio_) audio::SimpleAudioEngine::end();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    bool endAudio_ = false;
    // The frame count is rounded to the nearest whole frame: `run(0.35f)` at 1/60 s gives int(21 +
    // 0.5) = 21 ticks, and `run(1.0f)` gives 60.
    void run(float seconds, float dt = 1.0f / 60) {
        for (int frame = 0; frame < int(seconds / dt + 0.5f); ++frame) tick(dt);
    }
    // Copies the trails dropped beside the player.
    int copies() const { return static_cast<int>(container_->children()->count()) - 1; }
    // Counts the ghost trails that are children of the play layer, so it falls to 0 once a trail
    // has ended and removed itself.
    int trailsRunning() const {
        int trails = 0;
        for (uint32_t i = 0; i < layer_->children()->count(); ++i)
            trails += dynamic_cast<GhostTrailEffect*>(layer_->children()->objectAtIndex(i)) ? 1 : 0;
        return trails;
    }

    PlayLayer* layer_ = nullptr;
    CCNode* container_ = nullptr;
    TestPlayer* player_ = nullptr;
    PlayerEffectsManager* effects_ = nullptr;
};

// Each of the five kinds has three emitters, for example "dustsnow", "landsnow0" and "landsnow1",
// giving 15 in all. Each one must exist, sit idle after setup, and use relative positioning.
TEST_F(PlayerEffectsGLTest, EveryKindHasAStoppedDustAndTwoLandingEmitters) {
    for (const char* kind : {"snow", "grass", "grass2", "dirt", "dust"}) {
        for (const std::string& key : {"dust" + std::string(kind), "land" + std::string(kind) + "0",
                                       "land" + std::string(kind) + "1"}) {
            CCParticleSystemQuadExtra* emitter = effects_->emitter(key);
            ASSERT_NE(emitter, nullptr) << key;
            EXPECT_FALSE(emitter->active()) << key;
            EXPECT_EQ(emitter->positionType(), kCCPositionTypeRelative) << key;
        }
    }
    // The two landing emitters of a kind are distinct objects, so the alternation checked in the
    // dust test can be seen.
    EXPECT_NE(effects_->emitter("landdirt0"), effects_->emitter("landdirt1"));
}

// Maps a material number to a dust kind and a footstep prefix. Material 2 gives dirt dust but wood
// steps, and 3 and 5 both give grass steps but different dust ("grass" and "grass2").
TEST_F(PlayerEffectsGLTest, TheMaterialPicksTheDustAndTheStepsApart) {
    struct Case {
        int material;
        const char* dust;
        const char* steps;
    };
    // Dust is started first so that each material change has a running emitter to hand over from.
    effects_->startDustEmitter();
    CCParticleSystemQuadExtra* previous = effects_->dustEmitter();
    for (const Case& c : {Case{2, "dirt", "footstep_wood"}, {5, "grass2", "footstep_grass"}, {9, "dirt", "footstep_dirt"},
                          {3, "grass", "footstep_grass"}, {4, "snow", "footstep_snow"}}) {
        effects_->touchedGround(c.material);
        EXPECT_EQ(effects_->activeDustType(), c.dust) << c.material;
        EXPECT_EQ(effects_->dustEmitter(), effects_->emitter(std::string("dust") + c.dust)) << c.material;
        EXPECT_TRUE(effects_->dustEmitter()->active()) << c.material;
        // Each case in the table changes the dust kind from the one before, so every switch must
        // leave the former emitter stopped.
        if (previous != effects_->dustEmitter()) EXPECT_FALSE(previous->active()) << "the former dust stops";
        previous = effects_->dustEmitter();
        // `rfind(prefix, 0) == 0` is a starts-with test: a wood step file begins with
        // "footstep_wood_0".
        EXPECT_EQ(effects_->typeToSound(c.material).rfind(std::string(c.steps) + "_0", 0), 0u) << c.material;
    }
}

// The first touch happens while the animation is "idle", so no steps start. Touching material 3
// again while running changes nothing, and material 4 both swaps the dust and starts the steps.
TEST_F(PlayerEffectsGLTest, TheSameMaterialTwiceRestartsNothingAndOnlyARunStartsSteps) {
    effects_->touchedGround(3);
    EXPECT_FALSE(effects_->footstepsActive()) << "standing still";
    player_->animation = "run";
    effects_->startDustEmitter();
    CCParticleSystemQuadExtra* dust = effects_->dustEmitter();
    effects_->touchedGround(3);
    EXPECT_FALSE(effects_->footstepsActive()) << "the same material";
    effects_->touchedGround(4);
    EXPECT_TRUE(effects_->footstepsActive());
    EXPECT_NE(effects_->dustEmitter(), dust);
    dust = effects_->dustEmitter();
    // Dust and steps are stopped by hand so that the repeated touch on material 4 would show any
    // restart it caused.
    dust->stopSystem();
    effects_->stopFootsteps();
    effects_->touchedGround(4);
    EXPECT_FALSE(dust->active()) << "the running dust is not restarted";
    EXPECT_FALSE(effects_->footstepsActive());
}

TEST_F(PlayerEffectsGLTest, StepsSoundAfterATenthThenEveryThirtyTwoHundredthsNeverTheSameTakeTwice) {
    GameSoundManager* sound = GameSoundManager::sharedManager();
    // The sound manager is set up so that a step actually reaches the sound engine, which is
    // checked after the timing loop.
    sound->setup();
    ASSERT_NE(sound->soundEngine(), nullptr);
    effects_->touchedGround(2);
    effects_->playFootsteps();
    std::vector<float> steps;
    int last = effects_->lastStep();
    const float dt = 0.01f;
    // Two seconds of 0.01 s frames: steps near 0.10, 0.42, 0.74, 1.06, 1.38 and 1.70 make six, and
    // the next one, near 2.02, falls outside the loop.
    for (int frame = 1; frame <= 200; ++frame) {
        effects_->update(dt);
        // A change of `lastStep` marks a step, which works because consecutive steps never reuse a
        // take, as the second half of this test checks.
        if (effects_->lastStep() != last) steps.push_back(frame * dt);
        last = effects_->lastStep();
    }
    // The first step 0.1 s in, then a step once 0.32 s have gathered (the frame that reaches it).
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_NEAR(steps[0], 0.10f, dt * 1.5f);
    for (size_t i = 1; i < steps.size(); ++i) {
        // Each gap between steps is at least 0.32 s and at most one frame longer, since the step
        // fires on the frame whose time reaches it.
        EXPECT_GE(steps[i] - steps[i - 1], 0.32f - 1e-4f) << "step " << i;
        EXPECT_LE(steps[i] - steps[i - 1], 0.32f + dt + 1e-4f) << "step " << i;
    }
    EXPECT_NE(effects_->footstepSound(), 0u) << "a wood step reaches the sound engine";

    int previous = effects_->lastStep();
    int seen[4] = {};
    // Each direct call to `typeToSound(2)` draws a new take. Over 400 draws, a take never repeats
    // the previous one, only takes 1 to 3 appear, and take 2 names "footstep_wood_02.caf".
    for (int i = 0; i < 400; ++i) {
        const std::string file = effects_->typeToSound(2);
        const int take = effects_->lastStep();
        EXPECT_NE(take, previous);
        EXPECT_EQ(file, "footstep_wood_0" + std::to_string(take) + ".caf");
        ++seen[take];
        previous = take;
    }
    EXPECT_GT(seen[1] + seen[2] + seen[3], 0);
    EXPECT_EQ(seen[0], 0);
    effects_->stopFootsteps();
    // A whole second of updates after `stopFootsteps` draws no new take.
    effects_->update(1);
    EXPECT_EQ(effects_->lastStep(), previous) << "stopped steps stay silent";
    // Tells TearDown to end the audio engine, which it does only after the layer's teardown has
    // used it.
    endAudio_ = true;
}

TEST_F(PlayerEffectsGLTest, DustFollowsTheFeetAndLandingsAlternateEmitters) {
    // Material 5 selects the "grass2" dust.
    effects_->touchedGround(5);
    effects_->startDustEmitter();
    player_->setPosition(CGPointMake(50, 80));
    effects_->update(1.0f / 60);
    // One update moves the dust to the player's feet: x 50, and y 80 − 40/2 = 60.
    EXPECT_EQ(effects_->dustEmitter()->position().x, 50);
    EXPECT_EQ(effects_->dustEmitter()->position().y, 80 - 20) << "half the sprite height below";

    // With height 30, a landing appears at 80 − 15 = 65.
    player_->setSpriteHeight(30);
    // Landings alternate between the two emitters, starting with 0. Each emitter is stopped before
    // its landing, so `active()` shows that this particular landing started it.
    const char* order[] = {"landgrass20", "landgrass21", "landgrass20"};
    for (const char* key : order) {
        CCParticleSystemQuadExtra* landing = effects_->emitter(key);
        landing->stopSystem();
        effects_->playLandingEffect();
        EXPECT_TRUE(landing->active()) << key;
        EXPECT_EQ(landing->position().y, 80 - 15) << "half the rectangle below";
    }
    effects_->stopDustEmitter();
    EXPECT_FALSE(effects_->dustActive());
}

TEST_F(PlayerEffectsGLTest, TheTrailDropsFadingCopiesAndEndsAfterEightSeconds) {
    // Starting a trail drops its first copy at once, next to the player in the container.
    effects_->ghostTrail();
    GhostTrailEffect* trail = effects_->ghostEffect();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(copies(), 1) << "one copy at once";
    // The container's child order is not assumed, so the copy is whichever of the first two
    // children is not the player.
    NSObject* child0 = container_->children()->objectAtIndex(0);
    CCSprite* first = static_cast<CCSprite*>(child0 == static_cast<NSObject*>(player_)
                                                 ? container_->children()->objectAtIndex(1)
                                                 : child0);
    EXPECT_EQ(first->zOrder(), 4);
    // A destination factor of GL_ONE means the copy blends additively.
    EXPECT_EQ(first->blendFunc().dst, static_cast<unsigned>(GL_ONE)) << "additive";
    EXPECT_EQ(first->position().x, 100);
    run(0.35f);
    // Halfway through a 0.7 s fade, the opacity is about 255 × (1 − 0.5) ≈ 128, within 10.
    EXPECT_NEAR(first->opacity(), 255 * (1 - 0.35f / 0.7f), 10) << "fading over 0.7 s";
    run(1.0f);
    // At 1.35 s, with a copy every 0.1 s and each living 0.7 s, about seven copies remain.
    EXPECT_NEAR(copies(), 7, 1) << "0.7 s of copies 0.1 s apart";

    // A roll requested while a trail is running keeps the same trail, and the layer still holds
    // exactly one.
    effects_->ghostTrailRoll();
    EXPECT_EQ(effects_->ghostEffect(), trail) << "a roll adds nothing during a trail";
    EXPECT_EQ(trailsRunning(), 1);
    // 8.35 s have now passed, beyond the 8 s the trail lasts, so it has ended and left the layer.
    run(7.0f);
    EXPECT_EQ(effects_->ghostEffect(), nullptr) << "ended after 8 s";
    EXPECT_EQ(trailsRunning(), 0);
    // Another 0.8 s is longer than the 0.7 s fade, so the last copies are gone.
    run(0.8f);
    EXPECT_EQ(copies(), 0) << "the last copies faded out";
}

TEST_F(PlayerEffectsGLTest, ARollIsShortAndANewTrailReplacesTheRunningOne) {
    effects_->ghostTrailRoll();
    run(0.1f);
    // A roll drops copies at 0, 0.03, 0.06 and 0.09 s, which is about four in 0.1 s.
    EXPECT_NEAR(copies(), 4, 1) << "a copy every 0.03 s";
    run(0.25f);
    // At 0.35 s the 0.3 s roll has ended. Half a second later, even the last copy's 0.4 s fade is
    // over.
    EXPECT_EQ(effects_->ghostEffect(), nullptr) << "ended after 0.3 s";
    run(0.5f);
    EXPECT_EQ(copies(), 0) << "0.4 s fades";

    effects_->ghostTrail();
    GhostTrailEffect* old = effects_->ghostEffect();
    // The test holds a reference so the old trail can still be inspected after it is replaced.
    old->retain();
    effects_->ghostTrail();
    EXPECT_NE(effects_->ghostEffect(), old);
    // The old trail has left the layer before the new one is added, so exactly one trail runs.
    EXPECT_EQ(old->parent(), nullptr) << "the old trail stopped first";
    EXPECT_EQ(trailsRunning(), 1);
    old->release();
}

TEST_F(PlayerEffectsGLTest, AMultiPartTargetLeavesNoCopiesButTheTrailStillEnds) {
    // An animated multi-part sprite becomes the player's sprite. The trail makes no copies of it,
    // so the only non-player child is this sprite, and the roll still ends within 0.35 s.
    auto* parts = new CCAnimatedSprite();
    parts->init();
    container_->addChild(parts);
    player_->setSprite(parts);
    effects_->ghostTrailRoll();
    run(0.35f);
    EXPECT_EQ(copies(), 1) << "only the multi-part sprite itself";
    EXPECT_EQ(effects_->ghostEffect(), nullptr);
    // The player's sprite is cleared before the test drops its own reference to the parts.
    player_->setSprite(nullptr);
    parts->release();
}

TEST_F(PlayerEffectsGLTest, AManagerGoingAwayLeavesItsTrailWithoutADelegate) {
    effects_->ghostTrail();
    GhostTrailEffect* trail = effects_->ghostEffect();
    // Points the running trail at the player, as the following check confirms.
    effects_->updateGhostTarget();
    EXPECT_EQ(trail->target(), player_);
    // Releasing the manager clears the trail's delegate, yet the trail still finishes within 8.2 s
    // without it.
    effects_->release();
    effects_ = nullptr;
    EXPECT_EQ(trail->delegate(), nullptr);
    run(8.2f);
    EXPECT_EQ(trailsRunning(), 0) << "it ends on its own";
}

}  // namespace
}  // namespace glimward::test
