#pragma once
// One OpenAL source reserved from the sound engine for a caller that controls it directly.
#include "audio/CDAudioInterruptTarget.h"

#include <memory>

namespace audio {

class CDSoundEngine;

class CDSoundSource : public CDAudioInterruptTarget {
public:
    ~CDSoundSource() override;
    CDSoundSource(const CDSoundSource&) = delete;
    CDSoundSource& operator=(const CDSoundSource&) = delete;

    void setPitch(float pitch);
    float pitch() const;
    void setGain(float gain);
    float gain() const;
    void setPan(float pan);
    float pan() const;
    void setLooping(bool looping);
    bool looping() const;
    bool isPlaying() const;

    // Each answers true when OpenAL reported no error. A stop fades the sound out over one mix
    // update first; from the call on the source counts as stopped.
    bool play();
    bool stop();
    bool pause();
    bool rewind();

    bool setSoundId(int soundId);
    int soundId() const { return soundId_; }
    float durationInSeconds() const;

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    int lastError() const { return lastError_; }
    unsigned sourceId() const { return sourceId_; }

private:
    friend class CDSoundEngine;
    CDSoundSource(unsigned sourceId, int sourceIndex, std::weak_ptr<CDSoundEngine*> engine);
    bool check() const;
    void applyGain(float gain);
    void endFadeOut();
    CDSoundEngine* engine() const;

    unsigned sourceId_;
    int sourceIndex_;
    std::weak_ptr<CDSoundEngine*> engine_;
    int soundId_ = -1;
    float preMuteGain_ = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
    mutable int lastError_ = 0;
};

}  // namespace audio
