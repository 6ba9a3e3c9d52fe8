/*
 * Drives a GameSoundManager on the null audio back end, covering engine startup, looped sounds
 * kept under an id, music fades and saved volumes. The action clock moves only when a test calls
 * tick(), so timed fades land on known frames. SetUp points file lookups at the bundle, where the
 * sounds live. TearDown stops loops, releases the manager, clears the static loaded query and ends
 * the shared SimpleAudioEngine, so each test starts with no engine. ready() runs init and then
 * setup and expects a ready engine; tests that need another startup order build the manager
 * themselves.
 */
#include "GameSoundManager.h"

#include <chrono>
#include <thread>

#include "support/CCFileUtils.h"
#include "EngineTest.h"
#include "GameManager.h"
#include "platform/LogCapture.h"
#include "audio/CDAudioManager.h"
#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "audio/SimpleAudioEngine.h"
#include "support/ccMainQueue.h"

namespace glimward {
namespace {

// On OpenAL Soft's null back end (the unit tests' environment), with the bundle's sounds and a
// fixed-step action clock.
class GameSoundManagerTest : public test::EngineTest {
protected:
    void SetUp() override { CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR); }
    void TearDown() override {
        // manager_ stays null in tests that never built one, so nothing is stopped or released for
        // them.
        if (manager_) {
            manager_->stopAllLoopedSounds();
            manager_->release();
        }
        test::EngineTest::TearDown();
        // The query is static and would otherwise carry the saved-volumes test's lambda into later
        // tests.
        GameSoundManager::setGameManagerLoadedQuery(nullptr);
        audio::SimpleAudioEngine::end();
        CCFileUtils::setBundlePath("");
    }
    GameSoundManager* ready() {
        manager_ = new GameSoundManager();
        manager_->init();
        manager_->setup();
        EXPECT_NE(manager_->soundEngine(), nullptr);
        EXPECT_EQ(manager_->state(), GameSoundManager::kStateReady);
        // A zero-length frame starts any action scheduled during setup without moving time
        // forward.
        tick(0);
        return manager_;
    }
    // Frames of 1/60 s; an action's first frame counts no time, as on the device.
    void run(float seconds) {
        // The frame count rounds to the nearest whole frame: run(1.95f) gives 117.5, which
        // truncates to 117 frames, and run(0.15f) gives 9 frames.
        for (int frame = 0; frame < int(seconds * 60 + 0.5f); ++frame) tick(1.0f / 60);
    }
    // Counts the sound engine's buffer ids that validate, scanning every id below bufferTotal().
    static int loadedBuffers(audio::SimpleAudioEngine* engine) {
        audio::CDSoundEngine* sounds = engine->audioManager()->soundEngine();
        int loaded = 0;
        for (int id = 0; id < sounds->bufferTotal(); ++id) loaded += sounds->validateBufferId(id) ? 1 : 0;
        return loaded;
    }

    GameSoundManager* manager_ = nullptr;
};

TEST_F(GameSoundManagerTest, ALoopedSoundOfAnIdReplacesTheFormerOne) {
    GameSoundManager* sound = ready();
    sound->playLoopedSound("gem01.caf", "ambient", 0, 1, false, false, false);
    std::shared_ptr<audio::CDSoundSource> first = sound->activeSound("ambient");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaying());
    sound->playLoopedSound("switch_on.caf", "ambient", 0, 1, false, false, false);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_NE(sound->activeSound("ambient"), first);
    EXPECT_TRUE(sound->activeSound("ambient")->looping());
    run(10);
    EXPECT_TRUE(sound->isLoopedSoundPlaying("ambient"));  // duration 0 loops on
    // A file that cannot be read still takes the id: the former loop stops and nothing plays in
    // its place.
    sound->playLoopedSound("no-such-file.caf", "ambient", 0, 1, false, false, false);
    EXPECT_FALSE(sound->isLoopedSoundPlaying("ambient"));
}

// Traced in frames: 117 frames (1.95 s) leave the gain untouched; at 150 frames (2.5 s) it is
// partly faded; at 174 (2.9 s) the id is still tracked; at 183 (3.05 s) both the id and the source
// are gone.
TEST_F(GameSoundManagerTest, ATimedLoopFadesOutAfterItsDurationAndIsForgottenASecondLater) {
    GameSoundManager* sound = ready();
    sound->playLoopedSound("gem01.caf", "wind", 2, 0.8f, false, true, false);
    std::shared_ptr<audio::CDSoundSource> source = sound->activeSound("wind");
    run(1.95f);
    EXPECT_FLOAT_EQ(source->gain(), 0.8f);
    run(0.55f);
    EXPECT_LT(source->gain(), 0.8f);
    EXPECT_GT(source->gain(), 0.0f);
    run(0.4f);
    EXPECT_TRUE(sound->isLoopedSoundPlaying("wind"));
    run(0.15f);
    EXPECT_FALSE(sound->isLoopedSoundPlaying("wind"));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(GameSoundManagerTest, BackgroundLoopsScaleTheirGainByTheMusicVolume) {
    GameSoundManager* sound = ready();
    sound->setBGMusicVolume(0.4f);
    // A background loop's gain is its own gain times the music volume: 0.5 × 0.4 = 0.2.
    sound->playLoopedSound("gem01.caf", "stream", 0, 0.5f, false, false, true);
    EXPECT_FLOAT_EQ(sound->activeSound("stream")->gain(), 0.2f);
    // The fade-in flag starts the source at zero, and it reaches the scaled 0.2 after about one
    // second (63 frames).
    sound->playLoopedSound("gem01.caf", "rain", 0, 0.5f, true, false, true);
    EXPECT_FLOAT_EQ(sound->activeSound("rain")->gain(), 0.0f);
    run(1.05f);
    EXPECT_NEAR(sound->activeSound("rain")->gain(), 0.2f, 1e-4);
    // updateLoopedVolume sets the gain as given, without scaling it by the music volume.
    sound->updateLoopedVolume("rain", 0.7f);
    EXPECT_FLOAT_EQ(sound->activeSound("rain")->gain(), 0.7f);
}

TEST_F(GameSoundManagerTest, FadingTheMusicBackInCancelsThePendingPause) {
    GameSoundManager* sound = ready();
    audio::SimpleAudioEngine* engine = sound->soundEngine();
    platform::LogCapture log;
    engine->playBackgroundMusic(GameSoundManager::kMusicFile, true);
    // If the music fails to start, the captured log is printed with the failure.
    ASSERT_TRUE(engine->isBackgroundMusicPlaying()) << log.all();
    sound->setBGMusicVolume(0.8f);
    sound->fadeOutMusic(false);
    run(0.5f);
    EXPECT_LT(engine->backgroundMusicVolume(), 0.8f);
    sound->fadeInMusic(false);
    run(2);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(engine->backgroundMusicVolume(), 0.8f);

    // Setting the music volume during a fade-out also ends the fade, and the music keeps playing
    // at the new volume.
    sound->fadeOutMusic(false);
    run(0.25f);
    sound->setBGMusicVolume(0.6f);
    run(2);
    EXPECT_FLOAT_EQ(engine->backgroundMusicVolume(), 0.6f);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());

    // Passing true stops the music at once rather than after a fade.
    sound->fadeOutMusic(true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

TEST_F(GameSoundManagerTest, EffectsArePreloadedOnlyOnceTheEngineIsReady) {
    manager_ = new GameSoundManager();
    manager_->init();
    // Before setup there is no engine, so this call leaves effectsLoaded false.
    manager_->preloadEffects();
    EXPECT_FALSE(manager_->effectsLoaded());
    manager_->setup();
    audio::SimpleAudioEngine* engine = manager_->soundEngine();
    ASSERT_NE(engine, nullptr);
    manager_->preloadEffects();
    EXPECT_TRUE(manager_->effectsLoaded());
    // The bundle's effects fill 18 buffers once preloaded.
    EXPECT_EQ(loadedBuffers(engine), 18);
}

TEST_F(GameSoundManagerTest, AnAudioManagerThatNeverGetsReadyFailsAfterTheBound) {
    platform::LogCapture log;
    GameSoundManager::AudioStartup neverReady;
    neverReady.start = [] {};
    neverReady.managerState = [] { return int(audio::kCDManagerInitialising); };
    // Polls long enough that a call still waiting them out (two seconds) stands far above one that
    // returns at once on a loaded machine.
    neverReady.poll = std::chrono::milliseconds(200);
    // Ten polls of 200 ms set the bound at two seconds.
    neverReady.maxPolls = 10;
    manager_ = new GameSoundManager(neverReady);
    manager_->init();
    // setup returns without waiting for the audio manager, so the engine is still null here.
    manager_->setup();
    EXPECT_EQ(manager_->soundEngine(), nullptr);
    // Sixty seconds only caps the wait on a slow machine; the state should turn to kStateFailed
    // after about two.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (manager_->state() != GameSoundManager::kStateFailed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(manager_->state(), GameSoundManager::kStateFailed);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(manager_->soundEngine(), nullptr);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5)
        << "seconds: the failed engine is waited for";
    // The failure is logged once, and a failed manager turns looped sounds into no-ops.
    EXPECT_EQ(log.lines.size(), 1u);
    manager_->playLoopedSound("gem01.caf", "x", 0, 1, false, false, false);
    EXPECT_FALSE(manager_->isLoopedSoundPlaying("x"));
}

TEST_F(GameSoundManagerTest, SavedVolumesReachTheEngineOnTheMainThreadOnceItIsReady) {
    GameManager* game = GameManager::sharedState();
    game->setShouldLoadVolume(true);
    game->setBgMusicVolume(0.3f);
    game->setEffectsVolume(0.5f);
    // The saved volumes are applied only when this query reports the GameManager loaded.
    GameSoundManager::setGameManagerLoadedQuery([] { return true; });
    GameSoundManager* shared = GameSoundManager::sharedManager();
    shared->setup();
    audio::SimpleAudioEngine* engine = shared->soundEngine();
    ASSERT_NE(engine, nullptr);
    // Volumes are posted to the main queue, so until it drains the manager still reports zero.
    EXPECT_FLOAT_EQ(shared->BGMusicVolume(), 0.0f);
    ccMainQueue().drain();
    EXPECT_FLOAT_EQ(shared->BGMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine->backgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine->effectsVolume(), 0.5f);
}

}  // namespace
}  // namespace glimward
