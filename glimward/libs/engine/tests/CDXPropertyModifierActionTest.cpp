// Runs on OpenAL Soft's null back end (the test environment chooses it): real devices, no sound.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "actions/CDXPropertyModifierAction.h"
#include "EngineTest.h"
#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"

namespace glimward::test {
namespace {

// Curve kinds passed as the fades' third argument.
constexpr int kLinear = 0, kSmoothstep = 1;

// Each test starts with looping background music through the shared audio manager. In a fade call
// the first argument is the duration in seconds and the second the target, and the fade starts
// from the property's value at that moment.
class CDXPropertyModifierActionTest : public EngineTest {
protected:
    void SetUp() override {
        manager = audio::CDAudioManager::sharedManager();
        ASSERT_TRUE(manager->soundEngine()->functioning());
        manager->playBackgroundMusic(std::string(TEST_SOURCE_DIR) + "/fixtures/music_loop.wav", true);
        music = manager->backgroundMusic();
        ASSERT_TRUE(music->isPlaying());
    }
    void TearDown() override {
        // Actions and scheduler are purged first, so no fade is left to run against the music and
        // engine that end() takes down.
        EngineTest::TearDown();
        audio::CDAudioManager::end();
    }
    // Fades of the object still running.
    static unsigned fadesOf(const void* object) {
        // Fades run on the object's audio handle, so counting that handle's actions counts the
        // object's fades.
        return CCActionManager::sharedManager()->numberOfRunningActionsInTarget(CDXAudioHandle::existingHandle(object));
    }

    audio::CDAudioManager* manager = nullptr;
    audio::CDLongAudioSource* music = nullptr;
};

TEST_F(CDXPropertyModifierActionTest, MusicFadeRunsInRealTimeAndPausesOnlyWhenAsked) {
    // Both passes share one music source, so the next two lines undo the stop and the zero volume
    // that the previous pass left.
    for (bool shouldStop : {true, false}) {
        manager->resumeBackgroundMusic();
        music->setVolume(1.0f);
        // The fade ignores the actions' time warp and any paused scene.
        CCAction::setGlobalTimeWarp(0.25f);
        CDXPropertyModifierAction::fadeBackgroundMusic(1.0f, 0.0f, kSmoothstep, shouldStop);
        // A zero-length first frame leaves the start value, 1.
        tick(0);
        EXPECT_EQ(music->volume(), 1.0f);
        tick(0.5f);
        // Halfway, smoothstep of 0.5 is 0.5, so the volume is 1 + (0 − 1) × 0.5 = 0.5. A fade
        // slowed by the 0.25 warp would be only an eighth of the way in.
        EXPECT_FLOAT_EQ(music->volume(), 0.5f);
        tick(0.5f);
        EXPECT_EQ(music->volume(), 0.0f);
        // Reaching the end stops the music only when shouldStop is true.
        EXPECT_EQ(music->isPlaying(), !shouldStop) << "shouldStop " << shouldStop;
        // Done: the fade and, with the frame's end, its handle are gone.
        pool_.drain();
        EXPECT_EQ(CDXAudioHandle::existingHandle(music), nullptr);
    }
}

TEST_F(CDXPropertyModifierActionTest, EffectFadesMoveTheirOwnProperty) {
    audio::CDSoundEngine* engine = manager->soundEngine();
    std::shared_ptr<audio::CDSoundSource> source = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    struct Case {
        std::function<void()> start;
        std::function<float()> read;
    };
    const Case cases[] = {
        {[] { CDXPropertyModifierAction::fadeSoundEffects(1.0f, 0.25f, kLinear, false); },
         [engine] { return engine->masterGain(); }},
        {[source] { CDXPropertyModifierAction::fadeSoundEffect(1.0f, 0.25f, kLinear, false, source); },
         [source] { return source->gain(); }},
    };
    for (const Case& c : cases) {
        c.start();
        tick(0);
        EXPECT_EQ(c.read(), 1.0f);
        tick(0.5f);
        // Linear at halfway: 1 + (0.25 − 1) × 0.5 = 0.625.
        EXPECT_FLOAT_EQ(c.read(), 0.625f);
        tick(0.5f);
        EXPECT_FLOAT_EQ(c.read(), 0.25f);
    }
}

TEST_F(CDXPropertyModifierActionTest, AnotherPartySettingTheVolumeEndsTheFade) {
    CDXPropertyModifierAction::fadeBackgroundMusic(1.0f, 0.0f, kLinear, true);
    tick(0);
    tick(0.25f);
    // At a quarter of the way, the fade has set 0.75, and this outside write differs from that
    // value.
    music->setVolume(0.8f);
    // The fade finds a volume it did not write and removes itself without writing again.
    tick(0.25f);
    EXPECT_EQ(music->volume(), 0.8f);
    EXPECT_EQ(fadesOf(music), 0u);
    tick(1.0f);
    EXPECT_EQ(music->volume(), 0.8f);
    // Its shouldStop was true, but a fade that ends this way leaves the music playing.
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(CDXPropertyModifierActionTest, OfTwoFadesTheLaterRemovesItself) {
    CDXPropertyModifierAction::fadeBackgroundMusic(1.0f, 0.0f, kLinear, false);
    CDXPropertyModifierAction::fadeBackgroundMusic(1.0f, 0.6f, kLinear, false);
    EXPECT_EQ(fadesOf(music), 2u);
    tick(0);
    tick(0.5f);
    // The later fade is gone. The volume is the first fade's 0.5, not the 0.8 that the second
    // would give (1 + (0.6 − 1) × 0.5).
    EXPECT_EQ(fadesOf(music), 1u);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    tick(0.5f);
    EXPECT_EQ(music->volume(), 0.0f);
}

TEST_F(CDXPropertyModifierActionTest, ZeroDurationSetsStartThenFinal) {
    music->setVolume(0.6f);
    // Duration 0 toward 0.2, starting from the 0.6 just set.
    CDXPropertyModifierAction::fadeBackgroundMusic(0, 0.2f, kLinear, false);
    tick(1.0f / 60);
    // The first frame only writes the start value, and the fade keeps running.
    EXPECT_EQ(music->volume(), 0.6f);
    EXPECT_EQ(fadesOf(music), 1u);
    tick(1.0f / 60);
    // The next frame writes the target and ends the fade.
    EXPECT_EQ(music->volume(), 0.2f);
    EXPECT_EQ(fadesOf(music), 0u);
}

// The manager's music and effects engine die with it; their fades must let go and touch nothing.
TEST_F(CDXPropertyModifierActionTest, FadesEndWithTheAudioManager) {
    CDXPropertyModifierAction::fadeBackgroundMusic(1.0f, 0.0f, kLinear, true);
    CDXPropertyModifierAction::fadeSoundEffects(1.0f, 0.0f, kLinear, true);
    // Kept as a bare pointer only to look up its handle after the manager ends.
    const void* engine = manager->soundEngine();
    tick(0);
    tick(0.25f);
    audio::CDAudioManager::end();
    // The fades must drop out in this frame without writing to the music or engine that are now
    // gone.
    tick(0.25f);
    pool_.drain();
    EXPECT_EQ(CDXAudioHandle::existingHandle(music), nullptr);
    EXPECT_EQ(CDXAudioHandle::existingHandle(engine), nullptr);
}

}  // namespace
}  // namespace glimward::test
