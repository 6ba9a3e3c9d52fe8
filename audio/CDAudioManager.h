#pragma once
// The audio subsystem's top object: owns the sound-effect engine and two long-audio channels,
// plays the background music on channel 0 and decides from the audio mode whether music plays.
// There is no system audio session here: other audio is never playing.
#include "audio/CDAudioInterruptTarget.h"
#include "audio/CDLongAudioSource.h"

#include <functional>
#include <memory>
#include <string>

namespace audio {

class CDSoundEngine;

enum CDAudioManagerMode {
    kCDAudioModeFxOnly = 0,
    kCDAudioModeFxPlusMusic = 1,
    kCDAudioModeFxPlusMusicIfNoOtherAudio = 2,
    kCDAudioModeMediaPlayback = 3,
    kCDAudioModePlayAndRecord = 4,
};

enum CDAudioManagerResignBehavior { kCDResignDoNothing = 0, kCDResignStopPlay = 1, kCDResignStop = 2 };

enum CDAudioManagerState { kCDManagerUninitialised = 0, kCDManagerInitialising = 1, kCDManagerInitialised = 2 };

constexpr int kCDChannelCount = 2;

class CDAudioManager : public CDAudioInterruptTarget, public CDLongAudioSourceDelegate {
public:
    // Creates the manager on first use with the configured mode (2 when none was configured).
    static CDAudioManager* sharedManager();
    // The manager if it exists, without creating it.
    static CDAudioManager* existingManager();
    static int sharedManagerState();
    // Creates the shared manager on a worker thread; only the first call does anything.
    static void initAsynchronously(int mode);
    static void configure(int mode);
    static void end();

    explicit CDAudioManager(int mode);
    ~CDAudioManager() override;

    void setMode(int mode);
    int mode() const { return mode_; }
    bool isOtherAudioPlaying() const { return false; }
    bool isDeviceMuted() const { return false; }
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(const std::string& category);
    const std::string& audioSessionCategory() const { return audioSessionCategory_; }

    CDLongAudioSource* audioSourceForChannel(int channel);
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    CDSoundEngine* soundEngine() const { return soundEngine_.get(); }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    void setBackgroundMusicTime(double seconds);
    bool isBackgroundMusicPlaying() const;
    // Called on the main thread (from audio::tick) when the music ends.
    void setBackgroundMusicCompletionListener(std::function<void()> listener);

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    // The engine calls the application handlers itself; there are no system notifications here.
    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    void beginInterruption() { audioSessionInterrupted(); }
    void endInterruption() { audioSessionResumed(); }
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();

    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override;

private:
    std::unique_ptr<CDSoundEngine> soundEngine_;
    std::unique_ptr<CDLongAudioSource> channels_[kCDChannelCount];
    CDLongAudioSource* backgroundMusic_ = nullptr;
    int mode_ = kCDAudioModeFxPlusMusicIfNoOtherAudio;
    std::string audioSessionCategory_;
    bool willPlayBackgroundMusic_ = false;
    std::function<void()> completionListener_;
    bool mute_ = false;
    bool enabled_ = true;
    bool resigned_ = false;
    bool interrupted_ = false;
    bool audioSessionActive_ = false;
    int resignBehavior_ = kCDResignDoNothing;
};

}  // namespace audio
