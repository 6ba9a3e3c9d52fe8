#pragma once
// Anything that can be muted and switched off as one: the sound engine, its sources, the long
// audio sources and the audio manager. Target groups reach them all through this.

namespace audio {

class CDAudioInterruptTarget {
public:
    virtual ~CDAudioInterruptTarget() = default;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

}  // namespace audio
