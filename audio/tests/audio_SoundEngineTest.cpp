/*
 * Exercises CDSoundEngine directly, each test on a fresh engine whose buffer 0 already holds a
 * 0.3-second tone from the scratch folder, so any test can play sound 0 at once. Results are read
 * back through OpenAL source queries or through the wave file the device renders into. That file
 * is only complete once the engine is destroyed, so tests that measure the output reset engine_
 * before reading it. Source groups, reserved sources, buffer ids, gain and mute, asynchronous
 * loading and the fade on stop each get their own case.
 */
#include "AudioTestSupport.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "audio/CDUtilities.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace audio;
using namespace audiotest;

namespace {

// The fixture writes the tone first, so a failed write stops the test before any engine exists.
class SoundEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeTone(scratchFile("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.3));
        engine_ = std::make_unique<CDSoundEngine>();
        ASSERT_TRUE(engine_->functioning());
        ASSERT_TRUE(engine_->loadBuffer(0, scratchFile("tone.wav")));
    }
    // Declared before engine_, so it is destroyed after the engine.
    ScratchResolver resolver_;
    std::unique_ptr<CDSoundEngine> engine_;
};

}  // namespace

// Plays buffer 0 in group 0 at gain 1 without looping, then lets 0.4 seconds be mixed, longer than
// the tone.
TEST_F(SoundEngine, PlayedEffectReachesTheOutput) {
    unsigned id = engine_->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    ASSERT_NE(id, kCDMuteResult);
    ASSERT_NE(id, kCDNoSourceResult);
    sleepMixed(0.4);
    engine_.reset();  // closing the device completes the wave file
    EXPECT_GT(peakOf(waveOutputPath()), 0.1);
}

// A muted engine still hands out a source (the id is not kCDMuteResult), but the recording stays
// below 0.001 in peak.
TEST_F(SoundEngine, MutedEngineOutputsSilence) {
    engine_->setMute(true);
    EXPECT_NE(engine_->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), kCDMuteResult);
    sleepMixed(0.3);
    engine_.reset();
    double peak = peakOf(waveOutputPath());
    EXPECT_GE(peak, 0.0);
    EXPECT_LT(peak, 0.001);
}

// Every source loops, so all kCDMaxSources stay busy; the next play must reuse the one taken
// first, and the set check proves the earlier plays each got a distinct source.
TEST_F(SoundEngine, ThirtyThirdEffectTakesTheOldestSource) {
    ASSERT_EQ(engine_->sourceTotal(), kCDMaxSources);
    std::vector<unsigned> ids;
    for (int i = 0; i < kCDMaxSources; ++i) ids.push_back(engine_->playSound(0, 0, 1, 0, 1, true));
    unsigned stolen = engine_->playSound(0, 0, 1, 0, 1, true);
    EXPECT_EQ(stolen, ids[0]);
    EXPECT_EQ(std::set<unsigned>(ids.begin(), ids.end()).size(), size_t(kCDMaxSources));
}

// Group 0 gets two sources and group 1 thirty; with group 0 non-interruptible, a third play there
// is refused with kCDNoSourceResult instead of stealing, and stopping a frees exactly that source
// for the next play.
TEST_F(SoundEngine, NonInterruptibleGroupRefusesWhenAllPlay) {
    engine_->defineSourceGroups(std::vector<int>{2, 30});
    engine_->setSourceGroupNonInterruptible(0, true);
    unsigned a = engine_->playSound(0, 0, 1, 0, 1, true);
    unsigned b = engine_->playSound(0, 0, 1, 0, 1, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(engine_->playSound(0, 0, 1, 0, 1, true), kCDNoSourceResult);
    engine_->stopSound(a);
    EXPECT_EQ(engine_->playSound(0, 0, 1, 0, 1, true), a);
    // The other group is untouched by the first group's sources.
    unsigned other = engine_->playSound(0, 1, 1, 0, 1, true);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
}

// Group 0 has two sources and one is reserved, so the four plays all land on the other; once the
// last shared_ptr is dropped, two plays cover both sources again.
TEST_F(SoundEngine, ReservedSourceIsNotHandedOutUntilReleased) {
    engine_->defineSourceGroups(std::vector<int>{2});
    std::shared_ptr<CDSoundSource> reserved = engine_->soundSourceForSound(0, 0);
    ASSERT_TRUE(reserved);
    EXPECT_EQ(reserved->soundId(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NE(engine_->playSound(0, 0, 1, 0, 1, false), reserved->sourceId());
    unsigned reservedId = reserved->sourceId();
    reserved.reset();
    std::set<unsigned> seen;
    for (int i = 0; i < 2; ++i) seen.insert(engine_->playSound(0, 0, 1, 0, 1, false));
    EXPECT_TRUE(seen.count(reservedId));
}

// The table starts at 64 entries and grows by 16 when an id equal to its size is loaded: 64 → 80,
// then 80 → 96. Id 81 lies inside the table but was never loaded, so it does not validate; a
// negative id is refused.
TEST_F(SoundEngine, BufferTableGrowsInStepsOfSixteen) {
    CDAudioData tone;
    ASSERT_TRUE(CDReadAudioFileForOpenAL(scratchFile("tone.wav"), tone));
    auto load = [&](int id) {
        return engine_->loadBufferFromData(id, tone.bytes.data(), tone.format, int(tone.bytes.size()),
                                           tone.sampleRate);
    };
    EXPECT_EQ(engine_->bufferTotal(), 64);
    EXPECT_TRUE(load(64));
    EXPECT_EQ(engine_->bufferTotal(), 80);
    EXPECT_TRUE(load(80));
    EXPECT_EQ(engine_->bufferTotal(), 96);
    EXPECT_TRUE(engine_->validateBufferId(80));
    EXPECT_FALSE(engine_->validateBufferId(81));
    EXPECT_FALSE(load(-1));
}

// 176400 bytes of 16-bit stereo at 44100 Hz is 44100 frames × 4 bytes, exactly one second; buffer
// 4 was never loaded, so its queries answer -1.
TEST_F(SoundEngine, BufferFactsAndDuration) {
    std::vector<unsigned char> second(176400, 0);
    ASSERT_TRUE(engine_->loadBufferFromData(3, second.data(), kCDFormatStereo16, 176400, 44100));
    EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(3), 1.0f);
    EXPECT_EQ(engine_->bufferSizeInBytes(3), 176400);
    EXPECT_EQ(engine_->bufferFrequencyInHertz(3), 44100);
    EXPECT_FLOAT_EQ(engine_->bufferDurationInSeconds(4), -1.0f);
    EXPECT_EQ(engine_->bufferSizeInBytes(4), -1);
}

// Looping keeps the source playing until the reload; loading over a buffer in use must stop it.
TEST_F(SoundEngine, ReloadingABufferStopsSourcesPlayingIt) {
    unsigned id = engine_->playSound(0, 0, 1, 0, 1, true);
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    ASSERT_TRUE(engine_->loadBuffer(0, scratchFile("tone.wav")));
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
}

// Buffer 7 lies within the table but is empty, and 500 lies beyond it; both are refused as
// kCDMuteResult, as are plays into a disabled group or on a disabled engine.
TEST_F(SoundEngine, RefusesWhenDisabledOrNotLoadedOrGroupOff) {
    EXPECT_EQ(engine_->playSound(7, 0, 1, 0, 1, false), kCDMuteResult);
    EXPECT_EQ(engine_->playSound(500, 0, 1, 0, 1, false), kCDMuteResult);
    engine_->setSourceGroupEnabled(0, false);
    EXPECT_FALSE(engine_->sourceGroupEnabled(0));
    EXPECT_EQ(engine_->playSound(0, 0, 1, 0, 1, false), kCDMuteResult);
    engine_->setSourceGroupEnabled(0, true);
    EXPECT_NE(engine_->playSound(0, 0, 1, 0, 1, false), kCDMuteResult);
    engine_->setEnabled(false);
    EXPECT_EQ(engine_->playSound(0, 0, 1, 0, 1, false), kCDMuteResult);
}

// The master gain multiplies each source's own gain: 0.5 × 0.6 = 0.3, and after the change made
// while muted, 0.5 × 0.4 = 0.2. The listener gain stays at 1 because the music plays through the
// same listener.
TEST_F(SoundEngine, MasterGainScalesEachSourceAndMuteKeepsIt) {
    unsigned id = engine_->playSound(0, 0, 1.0f, 0.0f, 0.5f, true);
    ASSERT_NE(id, kCDMuteResult);
    auto sourceGain = [id] {
        ALfloat gain = -1;
        alGetSourcef(id, AL_GAIN, &gain);
        return gain;
    };
    engine_->setMasterGain(0.6f);
    EXPECT_FLOAT_EQ(sourceGain(), 0.3f);
    engine_->setMute(true);
    EXPECT_EQ(sourceGain(), 0.0f);
    EXPECT_FLOAT_EQ(engine_->masterGain(), 0.6f);
    engine_->setMasterGain(0.4f);  // only remembered while muted
    EXPECT_EQ(sourceGain(), 0.0f);
    engine_->setMute(false);
    EXPECT_FLOAT_EQ(sourceGain(), 0.2f);
    ALfloat listener = -1;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 1.0f);  // the listener is the music's too

    // A reserved source's own gain is scaled the same way and read back unscaled.
    std::shared_ptr<CDSoundSource> source = engine_->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    source->setGain(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.5f);
    ALfloat reserved = -1;
    alGetSourcef(source->sourceId(), AL_GAIN, &reserved);
    EXPECT_FLOAT_EQ(reserved, 0.2f);
    source->setMute(true);
    engine_->setMasterGain(1.0f);  // a muted source stays silent
    alGetSourcef(source->sourceId(), AL_GAIN, &reserved);
    EXPECT_EQ(reserved, 0.0f);
}

// While muted, setGain only stores the value, and unmuting applies the stored 0.25. A disabled
// source stops and refuses play(); the duration matches the 0.3-second tone from SetUp.
TEST_F(SoundEngine, SoundSourceMuteRemembersGain) {
    std::shared_ptr<CDSoundSource> source = engine_->soundSourceForSound(0, 0);
    ASSERT_TRUE(source);
    source->setGain(0.5f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(source->gain(), 0.5f);
    source->setGain(0.25f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->gain(), 0.25f);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->play());
    EXPECT_NEAR(source->durationInSeconds(), 0.3f, 0.001f);
}

// With false the manager only looks up and answers -1 for an unloaded file; with true it loads.
// The failed load of missing.caf gives up id 1, so b.caf takes 1, and after releasing a.caf its id
// 0 is handed to the next new file.
TEST_F(SoundEngine, BufferManagerReusesFreedAndFailedIds) {
    CDBufferManager manager(engine_.get());
    ASSERT_TRUE(writeTone(scratchFile("a.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 0.05));
    ASSERT_TRUE(writeTone(scratchFile("b.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 0.05));
    EXPECT_EQ(manager.bufferForFile("a.caf", false), -1);
    EXPECT_EQ(manager.bufferForFile("a.caf", true), 0);
    EXPECT_EQ(manager.bufferForFile("a.caf", true), 0);
    EXPECT_EQ(manager.bufferForFile("missing.caf", true), -1);  // id 1 kept for reuse
    EXPECT_EQ(manager.bufferForFile("b.caf", true), 1);
    manager.releaseBufferForFile("a.caf");
    EXPECT_FALSE(engine_->validateBufferId(0));
    EXPECT_EQ(manager.bufferForFile("b.caf", false), 1);
    EXPECT_EQ(manager.bufferForFile("tone.wav", true), 0);
}

// Four buffers loaded in the background produce a single completion notice, delivered only while
// ticking; the observer is removed before the lambda's captured counter leaves scope.
TEST_F(SoundEngine, AsynchronousLoadEndsAtOneAndNotifiesOnTheTick) {
    std::vector<CDBufferLoadRequest> requests;
    for (int id = 10; id < 14; ++id) requests.emplace_back(id, "tone.wav");
    int completions = 0;
    addNotificationObserver(this, [&](const std::string& name) {
        completions += name == kCDN_AsynchLoadComplete;
    });
    engine_->loadBuffersAsynchronously(requests);
    EXPECT_TRUE(tickUntil([&] { return completions == 1; }, 30));
    removeNotificationObservers(this);
    EXPECT_EQ(engine_->asynchLoadProgress(), 1.0f);
    for (int id = 10; id < 14; ++id) EXPECT_TRUE(engine_->validateBufferId(id)) << id;
}

// A stopped effect fades out over one mix update: where it ends the output never steps further
// between two samples than the tone itself does. From the stop on the source counts as stopped,
// and once the fade is mixed it is stopped for OpenAL too, with its gain back.
TEST_F(SoundEngine, StoppedEffectsFadeOutWithoutAClick) {
    // A low tone: a cut anywhere but near a zero crossing steps far more than the tone does.
    ASSERT_TRUE(writeTone(scratchFile("low.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.2, 1, 22050, 0.5, 110));
    // Each case stops a looping effect at gain 0.8 in its own way and checks the recording for a
    // click.
    struct Case {
        const char* name;
        bool reserved;  // played and stopped through a reserved source
        std::function<void(CDSoundEngine&, CDSoundSource*, unsigned)> stop;
    };
    const Case cases[] = {
        {"stopSound", false, [](CDSoundEngine& engine, CDSoundSource*, unsigned id) { engine.stopSound(id); }},
        {"stopAllSounds", false, [](CDSoundEngine& engine, CDSoundSource*, unsigned) { engine.stopAllSounds(); }},
        {"CDSoundSource::stop", true, [](CDSoundEngine&, CDSoundSource* source, unsigned) { source->stop(); }},
    };
    for (const Case& c : cases) {
        // The old engine is destroyed, completing its recording, before the new engine opens its
        // device.
        engine_.reset();
        engine_ = std::make_unique<CDSoundEngine>();  // a new device starts a new recording
        ASSERT_TRUE(engine_->loadBuffer(1, scratchFile("low.wav")));
        std::shared_ptr<CDSoundSource> source;
        unsigned id = 0;
        if (c.reserved) {
            source = engine_->soundSourceForSound(1, 0);
            ASSERT_TRUE(source);
            source->setLooping(true);
            source->setGain(0.8f);
            ASSERT_TRUE(source->play());
            id = source->sourceId();
        } else {
            id = engine_->playSound(1, 0, 1.0f, 0.0f, 0.8f, true);
            ASSERT_NE(id, kCDNoSourceResult);
        }
        // 0.3 seconds of the tone are recorded before the stop, so the tone's own sample steps can
        // be measured.
        sleepMixed(0.3);
        c.stop(*engine_, source.get(), id);
        // A reserved source reports not playing from the moment of the stop, before the fade is
        // mixed.
        if (source) EXPECT_FALSE(source->isPlaying()) << c.name;
        ALint state = AL_PLAYING;
        // The comma expression queries the state first, then compares; up to 30 ticks are allowed
        // for the fade to finish.
        ASSERT_TRUE(tickUntil([&] { return alGetSourcei(id, AL_SOURCE_STATE, &state), state == AL_STOPPED; }, 30))
            << c.name;
        ALfloat gain = -1;
        alGetSourcef(id, AL_GAIN, &gain);
        // After the fade the source's gain is restored to 0.8, ready for its next play.
        EXPECT_FLOAT_EQ(gain, 0.8f) << c.name;
        // Silence after the fade is recorded too, so the stop lies inside the file rather than at
        // its end.
        sleepMixed(0.15);
        // The reserved source is released while the engine still exists.
        source.reset();
        engine_.reset();  // closing the device completes the wave file
        const StopSteps steps = stopStepsOf(firstChannelOf(waveOutputPath()));
        EXPECT_GT(steps.own, 0.005) << c.name << ": the tone was recorded";
        // The 2% margin allows for rounding in the measured steps; a hard cut would step far
        // beyond it.
        EXPECT_LE(steps.atStop, steps.own * 1.02) << c.name;
    }
}
