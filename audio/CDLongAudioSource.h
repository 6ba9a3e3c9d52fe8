#pragma once
// One long sound (music) played by a streaming player, with its volume, loops, mute and pause.
#include "audio/CDAudioInterruptTarget.h"

#include <memory>
#include <string>

namespace audio {

class CDLongAudioSource;
class CDSoundEngine;
class CDStreamingPlayer;

class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) {}
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* source) {}
};

enum CDLongAudioSourceState { kLASNothingLoaded = 0, kLASLoaded = 1 };

class CDLongAudioSource : public CDAudioInterruptTarget {
public:
    // Plays through the device of `output`; without a functioning engine nothing can be loaded.
    explicit CDLongAudioSource(CDSoundEngine* output);
    ~CDLongAudioSource() override;
    CDLongAudioSource(const CDLongAudioSource&) = delete;
    CDLongAudioSource& operator=(const CDLongAudioSource&) = delete;

    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void resume();
    void rewind();
    void setCurrentTime(double seconds);
    bool isPlaying() const;

    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int loops);
    bool paused() const { return paused_; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool systemPaused) { systemPaused_ = systemPaused; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    CDStreamingPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    int state() const { return state_; }
    // Expires when this source is destroyed; for holders that must not outlive it.
    std::weak_ptr<CDLongAudioSource*> weakHandle() const { return self_; }

    // Player callbacks; the finished one arrives on the main thread through audio::tick().
    void audioPlayerDidFinishPlaying(bool successfully);
    void audioPlayerBeginInterruption() {}
    void audioPlayerEndInterruption();

private:
    CDSoundEngine* output_;
    std::unique_ptr<CDStreamingPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    int state_ = kLASNothingLoaded;
    float volume_ = 1.0f;
    int numberOfLoops_ = 0;
    bool mute_ = false;
    bool enabled_ = true;
    bool paused_ = false;
    bool systemPaused_ = false;
    bool backgroundMusic_ = false;
    CDLongAudioSourceDelegate* delegate_ = nullptr;
    // Lets a queued "finished" notice find out whether this source and its player still exist.
    std::shared_ptr<CDLongAudioSource*> self_;
    int playerGeneration_ = 0;
};

}  // namespace audio
