#include "AudioTestSupport.h"
#include "audio/CDAudioManager.h"
#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDStreamingPlayer.h"
#include "audio/SimpleAudioEngine.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdio>

using namespace audio;
using namespace audiotest;

namespace {

class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeTone(scratchFile("click.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 0.2));
        ASSERT_TRUE(writeTone(scratchFile("loop.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.15, 2));
        std::remove(scratchFile("late.caf").c_str());
        engine_ = SimpleAudioEngine::sharedEngine();
        ASSERT_TRUE(engine_->audioManager()->soundEngine()->functioning());
    }
    void TearDown() override { SimpleAudioEngine::end(); }

    ScratchResolver resolver_;
    LogCapture log_;
    SimpleAudioEngine* engine_ = nullptr;
};

}  // namespace

TEST_F(Facade, VolumesAreClamped) {
    struct Case { float in, out; };
    for (const Case& c : {Case{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}}) {
        engine_->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(engine_->effectsVolume(), c.out) << "in=" << c.in;
        engine_->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(engine_->backgroundMusicVolume(), c.out) << "in=" << c.in;
    }
}

TEST_F(Facade, MissingEffectIsRefusedAndRetriedNextTime) {
    EXPECT_EQ(engine_->playEffect("late.caf"), kCDMuteResult);
    EXPECT_EQ(engine_->playEffect("late.caf"), kCDMuteResult);
    ASSERT_TRUE(writeTone(scratchFile("late.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 0.1));
    unsigned id = engine_->playEffect("late.caf");
    EXPECT_NE(id, kCDMuteResult);
    EXPECT_NE(id, kCDNoSourceResult);
}

TEST_F(Facade, EffectLoadsOnceAndPlays) {
    unsigned first = engine_->playEffect("click.caf", 1.0f, 0.0f, 0.8f);
    unsigned second = engine_->playEffect("click.caf", 1.0f, 0.0f, 0.8f);
    ASSERT_NE(first, kCDMuteResult);
    EXPECT_NE(second, first);  // round-robin over the default group
    // The first load is kept: with the file gone the effect still plays.
    std::remove(scratchFile("click.caf").c_str());
    EXPECT_NE(engine_->playEffect("click.caf"), kCDMuteResult);
}

TEST_F(Facade, MuteReachesEffectsAndMusicOnlyOnAChange) {
    engine_->setBackgroundMusicVolume(0.7f);
    engine_->playBackgroundMusic("loop.wav", true);
    unsigned effect = engine_->playEffect("click.caf", 1.0f, 0.0f, 0.8f);
    ASSERT_NE(effect, kCDMuteResult);
    CDAudioManager* manager = engine_->audioManager();
    engine_->setMute(true);
    EXPECT_TRUE(manager->mute());
    EXPECT_TRUE(manager->soundEngine()->mute());
    EXPECT_FLOAT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 0.0f);
    ALfloat gain = -1;
    alGetSourcef(effect, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);

    // A repeated value never reaches the manager: the manager's own change survives it.
    manager->setMute(false);
    engine_->setMute(true);
    EXPECT_FALSE(manager->mute());

    engine_->setMute(false);
    manager->setMute(false);
    engine_->setMute(true);
    engine_->setMute(false);
    EXPECT_FALSE(manager->soundEngine()->mute());
    EXPECT_FLOAT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 0.7f);
    alGetSourcef(effect, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.8f);
}

// Music and effects share one OpenAL context: silencing the effects must leave the music audible.
TEST_F(Facade, SilentEffectsLeaveTheMusicAudible) {
    engine_->setEffectsVolume(0.0f);
    engine_->playBackgroundMusic("loop.wav", true);
    ASSERT_TRUE(recordedSound(0.4));
    SimpleAudioEngine::end();  // closing the device completes the wave file
    EXPECT_GT(peakOf(waveOutputPath()), 0.1);
}

TEST_F(Facade, MusicPlaysPausesResumesAndRewinds) {
    engine_->playBackgroundMusic("loop.wav", true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->pauseBackgroundMusic();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->resumeBackgroundMusic();
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->stopBackgroundMusic();
    engine_->resumeBackgroundMusic();  // stopped, not paused: stays off
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->rewindBackgroundMusic();
    EXPECT_NEAR(engine_->audioManager()->backgroundMusic()->audioSourcePlayer()->currentTime(), 0.0, 1e-9);
}

// Stopped, paused or still playing when the engine ends (a game quitting), the music fades out over
// one mix update: where it ends the output never steps further between two samples than the music
// itself does.
TEST_F(Facade, StoppedMusicFadesOutWithoutAClick) {
    // A low tone: a cut anywhere but near a zero crossing steps far more than the tone does.
    ASSERT_TRUE(writeTone(scratchFile("low.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.2, 2, 22050, 0.5, 110));
    struct Case {
        const char* name;
        void (SimpleAudioEngine::*stop)();  // none: the engine ends with the music playing
    };
    for (const Case& c : {Case{"stop", &SimpleAudioEngine::stopBackgroundMusic},
                          Case{"pause", &SimpleAudioEngine::pauseBackgroundMusic}, Case{"end", nullptr}}) {
        SimpleAudioEngine::end();
        engine_ = SimpleAudioEngine::sharedEngine();  // a new device starts a new recording
        engine_->playBackgroundMusic("low.wav", true);
        ASSERT_TRUE(recordedSound(0.4)) << c.name;
        if (c.stop) {
            (engine_->*c.stop)();
            EXPECT_FALSE(engine_->isBackgroundMusicPlaying()) << c.name;
            sleepMixed(0.4);
        }
        SimpleAudioEngine::end();  // closing the device completes the wave file
        const StopSteps steps = stopStepsOf(firstChannelOf(waveOutputPath()));
        EXPECT_GT(steps.own, 0.005) << c.name << ": the music was recorded";
        EXPECT_LE(steps.atStop, steps.own * 1.02) << c.name;
        // Where the recording ends the device has closed: the music must have reached silence by then.
        EXPECT_LE(steps.intoSilence, steps.own * 1.02) << c.name;
    }
}

TEST_F(Facade, LoopingMusicOutlastsItsFile) {
    bool finished = false;
    engine_->audioManager()->setBackgroundMusicCompletionListener([&] { finished = true; });
    engine_->playBackgroundMusic("loop.wav", true);
    // Four times the file's length recorded, and any notice of its end handed to the main thread.
    ASSERT_TRUE(recordedSound(0.6));
    tick(1.0f / 60);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
}

TEST_F(Facade, MusicOnceFinishesOnTheMainThreadTick) {
    bool finished = false;
    engine_->audioManager()->setBackgroundMusicCompletionListener([&] { finished = true; });
    engine_->playBackgroundMusic("loop.wav", false);
    // Without ticks the notice waits in the queue, still when the music ended long ago.
    ASSERT_TRUE(recordedSound(0.6));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(tickUntil([&] { return finished; }, 30));
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
}

TEST_F(Facade, SameMusicFileKeepsItsPlayer) {
    // Preloaded by one name and played by another (the game resolves the path for its preload).
    ASSERT_TRUE(writeTone(scratchFile("other.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.15));
    struct Case {
        std::string preloaded, played;
    };
    const std::string full = scratchFile("loop.wav");
    for (const Case& c : {Case{"loop.wav", "loop.wav"}, {full, "loop.wav"}, {"loop.wav", full}}) {
        engine_->playBackgroundMusic("other.wav", true);
        engine_->preloadBackgroundMusic(c.preloaded);
        CDStreamingPlayer* player = engine_->audioManager()->backgroundMusic()->audioSourcePlayer();
        ASSERT_TRUE(player) << c.preloaded;
        engine_->playBackgroundMusic(c.played, true);
        EXPECT_EQ(engine_->audioManager()->backgroundMusic()->audioSourcePlayer(), player)
            << c.preloaded << " then " << c.played;
        EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    }
}

TEST_F(Facade, UndecodableMusicFallsBackToOggThenWav) {
    std::FILE* junk = std::fopen(scratchFile("VXMusic.mp3").c_str(), "wb");
    ASSERT_TRUE(junk);
    std::fputs("not audio", junk);
    std::fclose(junk);
    ASSERT_TRUE(writeTone(scratchFile("VXMusic.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.2));
    engine_->playBackgroundMusic("VXMusic.mp3", true);
    EXPECT_TRUE(engine_->audioManager()->backgroundMusic()->audioSourcePlayer());
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    EXPECT_EQ(log_.count("using " + scratchFile("VXMusic.wav")), 1);
}

TEST_F(Facade, MissingMusicPlaysNothingAndDoesNotFail) {
    engine_->playBackgroundMusic("nothing-here.mp3", true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    EXPECT_EQ(log_.count("cannot open sound file"), 1);
}
